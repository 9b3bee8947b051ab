/*
 * Builds the item and year lists of the output page and translates list positions back into items.
 * OutputItemNames and LocateItem rely on the same order, sites, then column totals, then
 * summaries, so a change to one must be made in the other.
 */
#include "output/output_items.h"

namespace ruvola {

// Tests the last group first. With 5 sites and 2 columns, position 4 is site 4, position 6 is
// column total 1 and position 7 is summary 0. A site index counts listed sites, so it needs
// ListedSites to reach project.sites.
OutputItem LocateItem(int position, int siteCount, int columnCount) {
    if (position - columnCount - siteCount >= 0) {
        return {ItemCategory::Summary, position - columnCount - siteCount};
    }
    if (position - siteCount >= 0) return {ItemCategory::ColumnTotal, position - siteCount};
    return {ItemCategory::Site, position};
}

std::vector<int> ListedSites(const Project& project) {
    std::vector<int> listed;
    for (int k = 0; k < static_cast<int>(project.sites.size()); ++k) {
        if (project.customOutputs.IsShownInOutput(project.sites[static_cast<size_t>(k)])) {
            listed.push_back(k);
        }
    }
    return listed;
}

std::vector<int> ActiveColumns(const Project& project) {
    std::vector<int> active;
    // Starting from -1 asks for the first active column; a negative result ends the walk.
    for (int c = project.customOutputs.NextActive(-1); c >= 0;
         c = project.customOutputs.NextActive(c)) {
        active.push_back(c);
    }
    return active;
}

std::vector<std::string> OutputItemNames(const Project& project) {
    std::vector<std::string> names;
    for (int site : ListedSites(project))
        names.push_back(project.sites[static_cast<size_t>(site)].name);
    for (int column : ActiveColumns(project))
        names.push_back("Total of " + project.customOutputs.Label(column));
    for (int index = 0; index < kSummaryCount; ++index)
        names.push_back(index == 3 ? SummaryLabel(1, index) : SummaryLabel(0, index));
    return names;
}

std::vector<int> OutputYearLabels(const Project& project) {
    std::vector<int> labels;
    // Both end years are included; a start after the end gives an empty list.
    for (int year = project.DisplayRunStartYear(); year <= project.runEndYear; ++year)
        labels.push_back(year);
    return labels;
}

std::string SectionTitle(int section) {
    switch (section) {
        case 0:
            return "Diversions/Recharge (ac-ft)";
        case 1:
            return "Depletions/Accretions (ac-ft)";
        default:
            return {};
    }
}

std::string SummaryLabel(int section, int index) {
    static const char* const kLabels[2][kSummaryCount] = {
        {"Total of Selection", "Recharge Summary", "CU of Ground Water Summary", ""},
        {"Total of Selection", "Accretion Summary", "Depletion Summary", "Net Impact on Stream"},
    };
    // Guards the table lookup, so a bad section or index yields an empty label.
    if (section < 0 || section > 1 || index < 0 || index >= kSummaryCount) return {};
    return kLabels[section][index];
}

std::string ItemLabelText(const std::string& name, bool trimId) {
    if (!trimId || name.empty()) return name;
    std::size_t start = 0;
    // Skips empty pieces: for ",,A,B" the start moves to 1, then 2, and the result is "A" in
    // quotes. Spaces count as content and are kept.
    while (start <= name.size()) {
        const std::size_t comma = name.find(',', start);
        const std::size_t end = comma == std::string::npos ? name.size() : comma;
        if (end > start) return '"' + name.substr(start, end - start) + '"';
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return '"' + name + '"';
}

}  // namespace ruvola
