/*
 * Turns a project and its sites into lists of cell texts, one list per line, and leaves the
 * writing to the caller. The leading fields have fixed places; after them comes one label or flag
 * per active output column, then the format text. Both lines walk ActiveColumns in the same order,
 * so the nth flag of a site belongs to the nth label of the project line, and a change to one
 * order must be made to the other.
 */
#include "output/exchange_blocks.h"

#include "common/boundary_conditions.h"
#include "output/number_cell.h"
#include "output/output_items.h"
#include "project/site_parameter_field.h"

namespace ruvola {

namespace {

const char* const kProjectFormat =
    "Format is <start year>, <end year>, <start year of historical data>, <end year of "
    "historical data> <data scale: either \"Monthly\" or \"Daily\"> <year type: either "
    "\"Calendar\" or \"Irrigation\" or \"USGS\"> <Output Column 1> <Output Column 2>...";

// The import ends a site's column flags at the first field holding "format".
const char* const kSiteFormat =
    "format: name, description, effective SDF (days), Well or Recharge, W (ft), B (ft), "
    "T (gpd/ft), S, X (ft), partial segment (0 or 1), left limit, right limit, boundary "
    "condition, one flag per output column";

std::string UrfText(const std::vector<double>& values) {
    std::string text = std::to_string(values.size());
    for (double v : values)
        text += ' ' + NumberCellText(v);
    return text;
}

// URF is handled first because its parameters are two lists, not single site fields. A condition
// that FindBoundaryCondition does not find gives an empty text, which still fills its cell and
// keeps the flags after it in place.
std::string BoundaryText(const Site& site) {
    if (site.boundaryCondition == BoundaryCondition::Urf)
        return "URF " + UrfText(site.monthlyUrf) + ' ' + UrfText(site.dailyUrf);
    const BoundaryConditionInfo* info = FindBoundaryCondition(site.boundaryCondition);
    if (info == nullptr) return {};
    // The word, then the parameters the line has no column for.
    std::string text(info->exchangeWord);
    for (const SiteParameter parameter : ParametersAfterExchangeWord(site.boundaryCondition))
        text += ' ' + NumberCellText(site.*SiteParameterField(parameter));
    return text;
}

}  // namespace

std::vector<std::string> ProjectLineCells(const Project& project, int firstYear, int lastYear,
                                          bool daily) {
    std::vector<std::string> cells = {
        std::to_string(firstYear), std::to_string(lastYear),    std::to_string(firstYear),
        std::to_string(lastYear),  daily ? "Daily" : "Monthly", YearTypeName(project.viewYearMode)};
    for (int column : ActiveColumns(project))
        cells.push_back(project.customOutputs.Label(column));
    cells.push_back(kProjectFormat);
    return cells;
}

std::vector<std::string> SiteLineCells(const Project& project, const Site& site,
                                       const std::string& label) {
    std::vector<std::string> cells = {
        label,
        site.description,
        NumberCellText(site.effectiveSdf),
        site.pumpingType == PumpingType::Recharge ? "Recharge" : "Well",
        NumberCellText(site.distanceToParallelBoundary),
        NumberCellText(site.distanceToPerpendicularBoundary),
        NumberCellText(site.transmissivity),
        NumberCellText(site.specificYield),
        NumberCellText(site.distanceToStream),
        site.useStreamSegment ? "1" : "0",
        NumberCellText(site.segmentStart),
        NumberCellText(site.segmentEnd),
        BoundaryText(site),
    };
    for (int column : ActiveColumns(project)) {
        const std::size_t flag = static_cast<std::size_t>(column);
        // A column number past the end of showInOutput is written as "0" instead of being read out
        // of bounds.
        const bool counted = flag < site.showInOutput.size() && site.showInOutput[flag];
        cells.push_back(counted ? "1" : "0");
    }
    cells.push_back(kSiteFormat);
    return cells;
}

}  // namespace ruvola
