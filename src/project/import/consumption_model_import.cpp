/*
 * Reads a tab-separated text file of sites and their pumping into a project in a single pass. The
 * year type is settled first, then the header's years are checked, and a project without a usable
 * period takes the file's. Each site line is then matched to a site by position or name, or added,
 * and is followed by one line of monthly or daily values for each year of the file. A project that
 * has a period keeps it, and values on dates outside it are dropped. A year line out of sequence
 * ends the import, with everything stored so far kept.
 */
#include "project/import/consumption_model_import.h"

#include <cstdlib>
#include <sstream>

#include "common/user_interface.h"
#include "project/change_period.h"
#include "project/file_text.h"
#include "project/import/find_site.h"
#include "project/import/text_fields.h"
#include "project/import/year_type_question.h"
#include "project/project_file_format.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

namespace {

constexpr const char* kBadHeader =
    "This is not a valid import file.  It must start with the project header (start year, end "
    "year, historical end year)";

// The field read as an integer by stream extraction; 0 when it is none.
int IntOf(const std::string& field) {
    // Text after the digits is ignored, so "1950x" gives 1950. The 0 for unreadable text is later
    // refused as a year, because header years must exceed 1000.
    std::istringstream in(field);
    int value = 0;
    if (!(in >> value)) return 0;
    return value;
}

// A site parameter: a 32-bit float read from the field; only a positive one
// replaces the site's value.
void KeepPositive(const std::string& field, double& value) {
    // An empty, unreadable, zero or negative field leaves the value alone. Reading through a float
    // limits the precision: 0.2 is stored as about 0.200000003.
    std::istringstream in(field);
    float v = 0.0f;
    if (in >> v && v > 0.0f) value = v;
}

}  // namespace

namespace {

std::string ImportFrom(Project& project, std::istream& in, const std::string& path,
                       YearType yearType, bool sitesOnly, bool askYearType) {
    project.name = ProjectNameFromPath(path);
    if (askYearType) {
        // Without an answer, the year type passed in is used and the project's own view mode
        // stays.
        if (const auto chosen = AskImportYearType(project.viewYearMode)) {
            yearType = *chosen;
            project.viewYearMode = yearType;
        }
    } else {
        project.viewYearMode = yearType;
    }
    // Replaces only the type used for reading dates; the project's view mode is not touched here.
    if (!IsKnownYearType(yearType)) yearType = YearType::Calendar;

    std::string line;
    ReadImportLine(in, line);
    const std::vector<std::string> header = SplitTabs(line);
    if (header.size() < 4) return kBadHeader;
    const int fileStart = IntOf(header[0]);
    const int fileEnd = IntOf(header[1]);
    // Any other word in the fourth field means daily values.
    const bool monthly = Trim(header[3]) == "monthly";
    // A period no record can have would size every site's series by it.
    // Years are calendar years (the series take small numbers as indexes).
    if (fileStart <= 1000 || fileEnd < fileStart || fileEnd > kMaxYear ||
        fileEnd - fileStart >= kMaxPeriodYears - 1) {
        // The limit is one year tighter than the one for the project's own period below, which
        // leaves room for the extra leading year of a water-year file.
        return kBadHeader;
    }

    // A project whose years make no period a Modified project can hold (an
    // Original-mode project's leftover years) takes the file's period too.
    const bool hasPeriod = project.endYear > 0 && project.startYear > 1000 &&
                           project.endYear >= project.startYear &&
                           project.endYear - project.startYear < kMaxPeriodYears;
    // For a water-year file headed 1950 to 1980, the project ends up with a period from 1949 to
    // 1980.
    if (!hasPeriod) {
        project.endYear = fileEnd;
        project.startYear = fileStart;
        project.SetTimeUnits(monthly ? TimeUnits::Months : TimeUnits::Days);
        project.historicalEndYear = project.endYear;
        // A water year's first months lie in the calendar year before its label.
        const int first = yearType == YearType::Calendar ? fileStart : fileStart - 1;
        ChangePeriod(project, first, fileEnd);
        project.historicalStartYear = first;
    }
    project.displayMode = DisplayMode::Modified;
    const int fileYears = fileEnd - fileStart + 1;

    // Runs parallel to project.sites and marks those this file has already written, to detect two
    // site lines that lead to the same site.
    std::vector<bool> updated(project.sites.size(), false);
    std::vector<std::string> unmatched;
    int siteLines = 0;
    while (ReadImportLine(in, line)) {
        if (Trim(line).empty()) continue;
        const std::vector<std::string> fields = SplitTabs(line);
        // Missing trailing columns read as empty text, so a short site line is accepted.
        const auto field = [&](size_t k) { return k < fields.size() ? fields[k] : std::string(); };
        const std::string name = Trim(fields[0]);

        int index = -1;
        if (sitesOnly) {
            // Blank lines do not count: the third site line updates the third site. Lines past the
            // end of the list add sites.
            if (siteLines < static_cast<int>(project.sites.size())) index = siteLines;
        } else {
            // Sites added earlier in this pass are searched too, so a repeated unknown name finds
            // the site its first line added.
            index = FindSiteByName(project, name);
        }
        ++siteLines;
        const bool added = index < 0;
        if (added) {
            index = project.AddSite(name, "imported from BELTRANE");
            unmatched.push_back(name);
        }
        // Grows along with the site list; a site just added starts unmarked and raises no warning.
        updated.resize(project.sites.size(), false);
        // Only a warning: the later lines still overwrite the earlier values.
        if (updated[static_cast<size_t>(index)]) {
            Ui().ShowMessage("Warning: site " + project.sites[static_cast<size_t>(index)].name +
                             " updated more than once by " + name);
        }
        updated[static_cast<size_t>(index)] = true;

        Site& site = project.sites[static_cast<size_t>(index)];
        if (project.timeUnits == TimeUnits::Days || project.timeUnits == TimeUnits::Months) {
            site.SetTimeUnits(project.timeUnits);
        }
        {
            // Unlike the parameters below, any readable number is taken, 0 and negatives included.
            std::istringstream sdf(field(1));
            double value = 0.0;
            if (sdf >> value) site.effectiveSdf = value;
        }
        const std::string type = Trim(field(2));
        // Only the first character counts: an empty field or "0" gives irrigation, "1" gives
        // recharge.
        site.SetPumpingType(type.empty() || type[0] == '0' ? PumpingType::Irrigation
                                                           : PumpingType::Recharge);
        KeepPositive(field(3), site.distanceToParallelBoundary);
        KeepPositive(field(4), site.distanceToPerpendicularBoundary);
        KeepPositive(field(5), site.transmissivity);
        KeepPositive(field(6), site.specificYield);
        KeepPositive(field(7), site.distanceToStream);
        // A matched site keeps its boundary condition. For a new one the first positive distance
        // in this order decides, so a site with both a parallel boundary and a stream distance
        // becomes Alluvial Aquifer.
        if (added) {
            if (site.distanceToParallelBoundary > 0) {
                site.boundaryCondition = BoundaryCondition::AlluvialAquifer;
            } else if (site.distanceToStream > 0) {
                site.boundaryCondition = BoundaryCondition::InfiniteAquifer;
            } else if (site.distanceToPerpendicularBoundary > 0) {
                site.boundaryCondition = BoundaryCondition::NoFlow;
            } else {
                site.boundaryCondition = BoundaryCondition::EffectiveSdf;
            }
        }
        // The series span the project's years, not the file's, and must be sized before values are
        // stored.
        const int projectYears = project.endYear - project.startYear + 1;
        site.pumpingRecords.SetYears(projectYears, project.startYear);
        site.recordMeta.SetYears(projectYears, project.startYear);

        for (int y = 0; y < fileYears; ++y) {
            std::string data;
            // Skips blank lines before a year line. At the end of the file no year is found, and
            // the check below fails with year 0.
            while (ReadImportLine(in, data) && Trim(data).empty()) {
            }
            std::istringstream words(data);
            std::string word;
            int year = 0;
            if (words >> word) year = std::atoi(word.c_str());
            // The years must follow one another without gaps, because only the count of year lines
            // tells where the next site line is.
            if (year != fileStart + y) {
                Ui().ShowMessage("Read pump year " + std::to_string(year) + " for well " +
                                 site.name + "; should be year " + std::to_string(fileStart + y));
                return {};
            }
            // Monthly values in year-type month order, or the days of the
            // year from the first day of its first month on.
            int m = 0;
            // Stays -1 throughout a monthly file; in a daily one it counts days from 0.
            int d = monthly ? -1 : 0;
            while (m < 12 && words >> word) {
                // A word that is no number counts as 0 but still takes its month or day. Acre-feet
                // become gallons per minute, so 1 acre-foot in a day is about 226; a monthly
                // amount is also divided by the average month length.
                double q =
                    std::strtod(word.c_str(), nullptr) * kGallonsPerAcreFoot / kMinutesPerDay;
                if (monthly) q /= kDaysPerAverageMonth;
                try {
                    // Here the year is passed as a calendar number, which the header check keeps
                    // above 1000 and so apart from an index.
                    site.pumpingRecords.SetValueDate(yearType, PumpingRecTD::kDelt, 1.0, year, m,
                                                     d);
                    site.pumpingRecords.SetValueDate(yearType, PumpingRecTD::kQ, q, year, m, d);
                    site.recordMeta.SetValueDate(yearType, MetaDataTD::kMeta, q, year, m, d);
                } catch (const GenericError&) {
                    // A date the series does not hold: the value is dropped.
                }
                // Advances even when the value was dropped, so later values keep their dates.
                // Month lengths follow the real calendar year: in calendar year 1952 the 60th
                // value is 29 February and the 61st starts March. Words after the twelfth month
                // are ignored.
                if (monthly) {
                    ++m;
                } else if (++d >=
                           DaysInMonth(m, CalendarYearOfMonth(m, year, yearType), yearType)) {
                    d = 0;
                    ++m;
                }
            }
        }
    }

    // These sites were added to the project all the same; the message only names them.
    if (!unmatched.empty()) {
        std::string text = "Sites in import list that were not matched in original project: \r\n";
        for (const std::string& name : unmatched)
            text += name + "\r\n";
        Ui().ShowMessage(text);
    }
    return {};
}

}  // namespace

std::string ImportConsumptionModel(Project& project, const std::string& path, YearType yearType,
                                   bool sitesOnly, bool askYearType) {
    // Read whole: a folder or a pipe of that name is refused at once.
    FileText file;
    if (!file.Load(path)) return UnableToOpenMessage("text file", path, file.Error());
    TextStreamBuffer buffer(file.Text());
    std::istream in(&buffer);
    try {
        return ImportFrom(project, in, path, yearType, sitesOnly, askYearType);
    } catch (const ImportLineTooLong& e) {
        // An overlong line can turn up anywhere in the file, so sites read before it are already
        // in the project.
        return LongLineMessage(path, file.Text(), e.start);
    }
}

}  // namespace ruvola
