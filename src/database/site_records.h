#pragma once

#include <string>
#include <vector>

#include "database/column_mapping.h"
#include "database/sql_database.h"
#include "project/import/add_database_site.h"

// "Build Input" of the database import: the distinct rows of the mapped
// columns, read into site records in the project's units.

namespace ruvola {

// The most distinct rows one import reads: far more sites than a project
// holds, and a bound on the memory a table can ask for.
inline constexpr size_t kMaxDatabaseSites = 20000;

struct SiteRecords {
    std::vector<DatabaseSiteRecord> records;  // in the order the rows came
    std::string error;                        // empty on success; then no records
};

// The statement that reads the mapped columns: "select " the name column,
// then the description, W, B, SDF, specific yield, transmissivity and X
// columns that are mapped, " from " the table. Every name is quoted as an
// identifier of the connected driver, so a table or column name from the
// catalogue cannot change the statement.
std::string SiteRecordsStatement(const CSQLDatabase& database, const ColumnMapping& mapping);

// Reads the distinct rows (rows equal in every mapped column count once, as
// "select distinct" would give them; the Access driver cannot run that) and
// builds a record of each: the name and description as text, W, B and X in
// feet (times 3.2808399 when the distances are in meters), SDF and specific
// yield as read, the transmissivity times 1000; -1 for a column not mapped
// and for an empty (NULL or blank) number.
//
// All or nothing: a missing table or column, a row without a site name, a
// value that is no number where a number belongs, or a failing driver call
// gives the error (naming the table and column where there is one) and no
// records.
SiteRecords ReadSiteRecords(CSQLDatabase& database, const ColumnMapping& mapping);

}  // namespace ruvola
