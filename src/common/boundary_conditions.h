#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "common/enums.h"
#include "common/site_parameters.h"

// Every boundary condition in one table: the words the wells tables and the
// text exchange use for it, and which aquifer parameters its computation
// reads. The tables, the exchange writer and reader and the model run's
// checks all read this table, so a new condition is added here once.

namespace ruvola {

struct BoundaryConditionInfo {
    BoundaryCondition condition;
    std::string_view name;          // as the wells tables show it: "Infinite Aquifer"
    std::string_view exchangeWord;  // as the text exchange writes it: "infinite aquifer"
    unsigned parameters;            // bit (1 << SiteParameter) for each parameter it uses
};

// The conditions in the order of their codes (the order of the tables' lists).
std::span<const BoundaryConditionInfo> BoundaryConditions();

// The row of a condition; nullptr for a code outside the table.
const BoundaryConditionInfo* FindBoundaryCondition(BoundaryCondition condition);

// The row whose table name is `name`; nullptr when none is.
const BoundaryConditionInfo* FindBoundaryConditionByName(std::string_view name);

// The row whose exchange word is `word` (lower case, no spaces around it);
// nullptr when none is.
const BoundaryConditionInfo* FindBoundaryConditionByExchangeWord(std::string_view word);

// Whether the condition uses the parameter: the wells tables show its cell
// white and check what is typed there. (The computation reads the no-flow
// distance B only for a partial stream segment.)
bool UsesParameter(BoundaryCondition condition, SiteParameter parameter);

// The parameters the condition uses beyond W, B, T, S, X and the effective
// SDF, in the order of SiteParameter: the ones the text exchange writes
// after the condition's word ("streambed resistance 0.5"), since its site
// line has no column for them.
std::vector<SiteParameter> ParametersAfterExchangeWord(BoundaryCondition condition);

}  // namespace ruvola
