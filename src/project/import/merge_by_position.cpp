/*
 * Pairs sites by index, so names play no part in the matching. A path ending in "dsi" is read into
 * a temporary project, adjusted to the open one and handed site by site to MergeSite; any other
 * path goes through ReadProject straight into the open project. Both routes yield one message,
 * which is shown and passed to the caller.
 */
#include "project/import/merge_by_position.h"

#include "common/user_interface.h"
#include "project/import/merge_period.h"
#include "project/import/merge_site.h"
#include "project/import/set_year_type.h"
#include "project/project_file_reader.h"

namespace ruvola {

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Merges the project file at `path` into `project` site by site. Returns
// the reader's message; the sites it read are merged either way.
std::string MergeByPosition(Project& project, const std::string& path, SiteNaming naming) {
    Project imported;
    std::string answer;
    try {
        answer = ReadProject(imported, path, true, true, false);
    } catch (const GenericError&) {
        // What was read before the series refused a value is merged.
    }
    SetYearType(imported, project.viewYearMode);
    // Must come before the loop, because the series merge copies only years that both sides hold.
    OfferPeriodExpansion(project, imported);
    AlignTimeUnits(imported, project);
    UnmergedSeries unmerged;
    for (size_t i = 0; i < imported.sites.size(); ++i) {
        const Site& source = imported.sites[i];
        if (i >= project.sites.size()) project.AddSite(source.name, source.description);
        Site& site = project.sites[i];
        // MergeSite overwrites both texts, so copies are needed to put them back.
        const std::string name = site.name;
        const std::string description = site.description;
        const std::vector<std::string> series = MergeSite(site, source);
        if (naming == SiteNaming::KeepOriginal) {
            site.name = name;
            site.description = description;
        }
        // Added after the names are restored, so the message uses the name the site ends up with.
        unmerged.Add(site.name, series);
    }
    if (!unmerged.Empty()) Ui().ShowMessage(unmerged.Message());
    return answer;
}

}  // namespace

void AddSpecial(Project& project, const std::string& path, SiteNaming naming,
                std::string* failure) {
    const std::string answer = EndsWith(path, "dsi")
                                   ? MergeByPosition(project, path, naming)
                                   : ReadProject(project, path, false, true, true);
    if (!answer.empty()) Ui().ShowMessage(answer);
    if (failure) *failure = answer;
}

}  // namespace ruvola
