/*
 * Answers questions about boundary conditions from one constant table, whose rows hold a code, two
 * spellings and a bit mask of the parameters used. The finders scan the rows and return a pointer
 * into the table, valid for the whole run, or nullptr. UsesParameter tests the mask of the row
 * found, and ParametersAfterExchangeWord asks it about one parameter after another.
 */
#include "common/boundary_conditions.h"

#include <array>

namespace ruvola {

namespace {

// The enumerator's value is the bit's position: X is 4, so its mask is 16. Values must stay below
// the width of unsigned.
constexpr unsigned Bit(SiteParameter parameter) {
    return 1u << static_cast<int>(parameter);
}

constexpr unsigned kTSX = Bit(SiteParameter::T) | Bit(SiteParameter::S) | Bit(SiteParameter::X);

constexpr unsigned kAquitard = Bit(SiteParameter::KPrime) | Bit(SiteParameter::BPrime) |
                               Bit(SiteParameter::BDoublePrime) | Bit(SiteParameter::Sigma) |
                               Bit(SiteParameter::StreamWidth);

// BoundaryConditions passes this row order on to its callers; the finders do not depend on it.
constexpr std::array<BoundaryConditionInfo, 7> kConditions = {{
    {BoundaryCondition::InfiniteAquifer, "Infinite Aquifer", "infinite aquifer", kTSX},
    {BoundaryCondition::AlluvialAquifer, "Alluvial Aquifer", "alluvial aquifer",
     kTSX | Bit(SiteParameter::W)},
    {BoundaryCondition::NoFlow, "No Flow", "no flow", kTSX | Bit(SiteParameter::B)},
    {BoundaryCondition::EffectiveSdf, "Effective SDF", "effective sdf", Bit(SiteParameter::Sdf)},
    // The unit response functions take the place of every parameter.
    {BoundaryCondition::Urf, "URF", "urf", 0u},
    {BoundaryCondition::StreambedResistance, "Streambed Resistance", "streambed resistance",
     kTSX | Bit(SiteParameter::Lambda)},
    // The streambed's conductance follows from the aquitard's K' w / B''.
    {BoundaryCondition::LeakyAquitard, "Leaky Aquitard", "leaky aquitard", kTSX | kAquitard},
}};

}  // namespace

std::span<const BoundaryConditionInfo> BoundaryConditions() {
    return kConditions;
}

const BoundaryConditionInfo* FindBoundaryCondition(BoundaryCondition condition) {
    for (const BoundaryConditionInfo& info : kConditions)
        if (info.condition == condition) return &info;
    return nullptr;
}

const BoundaryConditionInfo* FindBoundaryConditionByName(std::string_view name) {
    for (const BoundaryConditionInfo& info : kConditions)
        if (info.name == name) return &info;
    return nullptr;
}

const BoundaryConditionInfo* FindBoundaryConditionByExchangeWord(std::string_view word) {
    for (const BoundaryConditionInfo& info : kConditions)
        if (info.exchangeWord == word) return &info;
    return nullptr;
}

bool UsesParameter(BoundaryCondition condition, SiteParameter parameter) {
    const BoundaryConditionInfo* info = FindBoundaryCondition(condition);
    // A code outside the table uses no parameter.
    return info != nullptr && (info->parameters & Bit(parameter)) != 0;
}

std::vector<SiteParameter> ParametersAfterExchangeWord(BoundaryCondition condition) {
    std::vector<SiteParameter> parameters;
    // Starts at Lambda, right after Sdf, so W to Sdf are passed over. The leaky aquitard yields
    // KPrime to StreamWidth; the infinite aquifer yields an empty list.
    for (int k = static_cast<int>(SiteParameter::Sdf) + 1; k < kSiteParameterCount; ++k) {
        const auto parameter = static_cast<SiteParameter>(k);
        if (UsesParameter(condition, parameter)) parameters.push_back(parameter);
    }
    return parameters;
}

}  // namespace ruvola
