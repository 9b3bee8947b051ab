#include "project/import/add_to_project.h"

#include <sstream>

#include "common/user_interface.h"
#include "project/file_text.h"
#include "project/import/find_site.h"
#include "project/import/merge_period.h"
#include "project/import/merge_site.h"
#include "project/import/set_year_type.h"
#include "project/import/text_fields.h"
#include "project/project_file_reader.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsHeaderYear(const std::string& field) {
    return field.size() == 4 && IsDigits(field) && std::stoi(field) > 1900;
}

// Whether a field starts with an integer above 1900, as stream extraction
// reads one (leading white space skipped, anything after the digits left).
bool ReadsAsYear(const std::string& field) {
    std::istringstream in(field);
    int value = 0;
    return static_cast<bool>(in >> value) && value > 1900;
}

// Whether a text file starts with the header of a full project file: more
// than three fields, the first three of them years, and a year (the
// historical end year) in the fourth. A consumptive-use model file has its
// data scale word there, and a data-only file starts with a site name.
bool HasProjectHeader(const std::string& path) {
    FileText file;
    if (!file.Load(path)) return false;  // the import says why
    TextStreamBuffer buffer(file.Text());
    std::istream in(&buffer);
    std::string line;
    try {
        ReadImportLine(in, line);
    } catch (const ImportLineTooLong&) {
        return false;  // the import that follows says so
    }
    const std::vector<std::string> fields = SplitTabs(line);
    return fields.size() > 3 && IsHeaderYear(fields[0]) && IsHeaderYear(fields[1]) &&
           IsHeaderYear(fields[2]) && ReadsAsYear(fields[3]);
}

// The months of the first stored year before the first water year carry no
// imported data: they must not overwrite the open project's values.
void BlankBeforeFirstWaterYear(Project& imported) {
    int lastOutside = 0;
    if (imported.viewYearMode == YearType::Irrigation) {
        lastOutside = 9;
    } else if (imported.viewYearMode == YearType::USGS) {
        lastOutside = 8;
    } else {
        return;
    }
    for (Site& site : imported.sites) {
        PumpingRecTD& records = site.pumpingRecords;
        const int first = records.FirstYear();
        try {
            records.FillRange(PumpingRecTD::kQ, kMissingValue, first, 0, first, lastOutside);
            records.FillRange(PumpingRecTD::kDelt, 1.0, first, 0, first, lastOutside);
        } catch (const GenericError&) {
            // A series without a calendar scale has no months.
        }
    }
}

}  // namespace

bool AddToProject(Project& project, const std::string& path, std::string* failure) {
    std::string ignored;
    std::string& failed = failure ? *failure : ignored;
    failed.clear();
    auto refuse = [&](const std::string& message) {
        Ui().ShowMessage(message);
        failed = message;
    };
    if (EndsWith(path, "txt") && !HasProjectHeader(path)) {
        if (project.startYear == 0) {
            refuse("Error: this dataset can only be imported into an existing project.");
            return false;
        }
        const std::string answer = ReadProject(project, path, true, true, false);
        if (!answer.empty()) refuse(answer);
        return true;
    }

    Project imported;
    std::string answer;
    try {
        answer = ReadProject(imported, path, true, true, false);
    } catch (const GenericError&) {
        // What was read before the series refused a value is merged.
    }
    if (!answer.empty()) {
        refuse(answer);
        return false;
    }
    if (imported.displayMode == DisplayMode::Original) {
        refuse("Can't import Dravlin (original) mode datasaets.");
        return false;
    }
    BlankBeforeFirstWaterYear(imported);
    SetYearType(imported, project.viewYearMode);
    OfferPeriodExpansion(project, imported);
    AlignTimeUnits(imported, project);
    UnmergedSeries unmerged;
    for (const Site& site : imported.sites) {
        int index = FindSiteByName(project, site.name);
        if (index < 0) index = project.AddSite(site.name, site.description);
        Site& into = project.sites[static_cast<size_t>(index)];
        unmerged.Add(into.name, MergeSite(into, site));
    }
    if (!unmerged.Empty()) Ui().ShowMessage(unmerged.Message());
    return true;
}

}  // namespace ruvola
