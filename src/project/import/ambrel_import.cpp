/*
 * Reads a depletion-program text file into a project, strictly in file order because a line's
 * meaning comes from its position. The first cards fix the year type, the period and the forecast
 * years; after them each well brings a parameter card, a name line and one line of monthly values
 * per year. The public function loads the text and hands a stream to ImportFrom, which checks the
 * first card before it sets the period and stores well values by year index within that period. A
 * failure comes back as message text, and whatever was already set or read by then stays in the
 * project.
 */
#include "project/import/ambrel_import.h"

#include <cstdint>
#include <limits>
#include <sstream>

#include "project/change_period.h"
#include "project/file_text.h"
#include "project/forecast_label.h"
#include "project/import/set_year_type.h"
#include "project/import/text_fields.h"
#include "project/project_file_format.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

namespace {

// Quoted in both first-card messages, so its order has to match the order in which ReadFirstCard
// reads the numbers.
constexpr const char* kFirstCardFields =
    "realInputStart, realInputEnd, numPreSynthesizedYears, numSynthesizedYears, outputStart, "
    "outputEnd, wells, format, preprojection, projectionType, yearMode, unitMode, "
    "useAverageDaysPerMonth, useIgnoreYear, ignoreYear, sdfMode";

// The first data card, in file order.
struct FirstCard {
    // The file's labelled years run from realInputStart less numPreSynthesizedYears to
    // realInputEnd plus numSynthesizedYears.
    int realInputStart = 0;
    int realInputEnd = 0;
    int numPreSynthesizedYears = 0;
    int numSynthesizedYears = 0;
    int outputStart = 0;
    int outputEnd = 0;
    int wells = 0;
    int format = 0;
    int preprojection = 0;
    int projectionType = 0;
    int yearMode = 0;
    int unitMode = 0;
    int useAverageDaysPerMonth = 0;
    int useIgnoreYear = 0;
    int ignoreYear = 0;
    int sdfMode = 0;
};

// Takes all sixteen integers from one line through a list of pointers, so the list order is the
// file format. It fails at the first missing or non-integer word; further words on the line are
// ignored.
bool ReadFirstCard(const std::string& line, FirstCard& card) {
    std::istringstream in(line);
    for (int* value :
         {&card.realInputStart, &card.realInputEnd, &card.numPreSynthesizedYears,
          &card.numSynthesizedYears, &card.outputStart, &card.outputEnd, &card.wells, &card.format,
          &card.preprojection, &card.projectionType, &card.yearMode, &card.unitMode,
          &card.useAverageDaysPerMonth, &card.useIgnoreYear, &card.ignoreYear, &card.sdfMode}) {
        if (!(in >> *value)) return false;
    }
    return true;
}

// Guards the later casts to ForecastMode, which would accept any integer.
bool IsForecastCode(int code) {
    return code >= 0 && code <= 3;
}

// Whether the card describes a period a project can hold: calendar years
// (the series take small numbers as indexes), a known year type and
// forecast modes, and at most kMaxPeriodYears stored years.
bool IsUsable(const FirstCard& card, std::int64_t first, std::int64_t last) {
    // The years arrive as 64-bit values, so absurd card numbers are compared here without
    // overflow. The caller passes the first stored year, already moved back for a water year, so
    // that extra year counts toward the limit.
    return card.yearMode >= 0 && card.yearMode <= 2 && IsForecastCode(card.preprojection) &&
           IsForecastCode(card.projectionType) && card.numPreSynthesizedYears >= 0 &&
           card.numSynthesizedYears >= 0 && card.wells >= 0 &&
           card.realInputStart <= card.realInputEnd && first > 1000 && last <= kMaxYear &&
           last - first < kMaxPeriodYears;
}

// Reads `count` integers (across lines), each plus `base`, then skips the
// rest of the line. Reading stops at the first word that is not an integer.
std::vector<int> ReadYearOffsets(std::istream& in, int count, int base) {
    std::vector<int> years;
    for (int k = 0; k < count; ++k) {
        long long offset = 0;
        if (!(in >> offset)) {
            // Clears the failed state, or the line read below would fail too and the following
            // cards would be read out of step.
            in.clear();
            break;
        }
        const long long year = offset + base;
        // A sum that does not fit an int is left out, so the list can be shorter than count.
        if (year >= std::numeric_limits<int>::min() && year <= std::numeric_limits<int>::max()) {
            years.push_back(static_cast<int>(year));
        }
    }
    // The last number leaves the stream in the middle of its line. With a count of 0 this still
    // consumes one line, so an empty list must occupy a line in the file.
    std::string rest;
    ReadImportLine(in, rest);
    return years;
}

}  // namespace

namespace {

std::string ImportFrom(Project& project, std::istream& in, const std::string& path,
                       bool sitesOnly) {
    project.name = ProjectNameFromPath(path);

    std::string line;
    ReadImportLine(in, line);  // two title lines
    ReadImportLine(in, line);
    ReadImportLine(in, line);
    FirstCard card;
    if (!ReadFirstCard(line, card)) {
        return std::string("Wrong number of values read for first data card.  Expected ") +
               kFirstCardFields + ".  Line is: " + line;
    }
    // Cast before it is checked; IsUsable rejects a mode outside 0 to 2 before the value reaches
    // the project.
    const YearType yearType = static_cast<YearType>(card.yearMode);
    // A water year opens in the calendar year before its label, so one more year is stored in
    // front.
    const int shift = yearType == YearType::Calendar ? 0 : 1;
    const std::int64_t fileFirst =
        static_cast<std::int64_t>(card.realInputStart) - card.numPreSynthesizedYears;
    const std::int64_t fileLast =
        static_cast<std::int64_t>(card.realInputEnd) + card.numSynthesizedYears;
    if (!IsUsable(card, fileFirst - shift, fileLast)) {
        return std::string("Values out of range in first data card.  Expected ") +
               kFirstCardFields + ".  Line is: " + line;
    }

    SetYearType(project, yearType);
    // For a water-year card with input 1950 to 1980, 5 years before and 10 after, the historical
    // years become 1949 to 1980 and the whole period 1944 to 1990.
    project.historicalStartYear = card.realInputStart - shift;
    project.historicalEndYear = card.realInputEnd;
    project.startYear = static_cast<int>(fileFirst) - shift;
    project.runStartYear = project.startYear;
    project.endYear = static_cast<int>(fileLast);
    project.runEndYear = project.endYear;
    project.runIgnoreYear = project.endYear;
    project.displayMode = DisplayMode::Modified;
    project.SetTimeUnits(TimeUnits::Months);
    ChangePeriod(project, project.startYear, project.endYear);

    ReadImportLine(in, line);
    int npreyears = 0;
    int npostyears = 0;
    {
        // The new period is already in place here, so a bad second card leaves the project
        // changed.
        std::istringstream second(line);
        if (!(second >> npreyears >> npostyears)) {
            return "Wrong number of values read for second data card.  Expected npreyears, "
                   "npostyears.  Line is: " +
                   line;
        }
    }

    project.presynthMode = static_cast<ForecastMode>(card.preprojection);
    // Offsets count from the historical start year as stored: with 1949 there, an offset of 3
    // means 1952.
    project.presynthYears = ReadYearOffsets(in, npreyears, project.historicalStartYear);
    // The list had to be read in any case to keep the stream in step; without years before the
    // historical ones it is then discarded.
    if (project.startYear == project.historicalStartYear) {
        project.presynthMode = ForecastMode::None;
        project.presynthYears.clear();
        project.presynthLabel.clear();
    } else {
        project.presynthLabel = ForecastLabel(project.presynthMode, project.presynthYears);
    }
    project.synthMode = static_cast<ForecastMode>(card.projectionType);
    project.synthYears = ReadYearOffsets(in, npostyears, project.historicalStartYear);
    // The same rule for the years after the historical end.
    if (project.endYear == project.historicalEndYear) {
        project.synthMode = ForecastMode::None;
        project.synthYears.clear();
        project.synthLabel.clear();
    } else {
        project.synthLabel = ForecastLabel(project.synthMode, project.synthYears);
    }
    ReadImportLine(in, line);  // one line ignored

    // Counts labelled years, one data line each, without the extra stored year: 1945 to 1990 gives
    // 46 lines even when 47 years are stored.
    const int fileYears = static_cast<int>(fileLast - fileFirst + 1);
    for (int k = 0; k < card.wells; ++k) {
        ReadImportLine(in, line);
        double sdf = 0.0;
        int pumpType = 0;
        int includeInOutput = 0;
        {
            std::istringstream wellCard(line);
            // A card that does not parse ends the import, while the wells before it remain in the
            // project.
            if (!(wellCard >> sdf >> pumpType >> includeInOutput)) {
                return "Wrong number of values read for second data card.  Expected sdf, "
                       "pumpType, includeInOutput.  Line is: " +
                       line;
            }
        }
        // With sitesOnly the wells pair with the project's sites by position, not by name, and
        // wells past the end of the list are added. Otherwise each well becomes a new site.
        const bool existing = sitesOnly && k < static_cast<int>(project.sites.size());
        const int index = existing ? k : project.AddSite("", "");
        Site& site = project.sites[static_cast<size_t>(index)];
        site.boundaryCondition = BoundaryCondition::EffectiveSdf;
        site.effectiveSdf = sdf;
        // Only -1 means irrigation; 0 and every other number mean recharge.
        site.SetPumpingType(pumpType != -1 ? PumpingType::Recharge : PumpingType::Irrigation);
        ReadImportLine(in, line);
        site.name = Trim(line);
        site.description = "Imported from " + path;

        for (int y = 0; y < fileYears; ++y) {
            ReadImportLine(in, line);
            std::istringstream values(line);
            // A water year's first months lie in the stored year before it.
            const int yearIndex = y + shift;
            for (int m = 0; m < 12; ++m) {
                double v = 0.0;
                // A short line, or a word that is no number, leaves the remaining months of that
                // year as they were.
                if (!(values >> v)) break;
                // Turns acre-feet per month into gallons per minute. Each month is given the
                // average length, so 10 acre-feet come to about 74 whichever month it is.
                const double q = v * kGallonsPerAcreFoot / kMinutesPerDay / kDaysPerAverageMonth;
                try {
                    // The year passed is an index into the stored years, not a calendar year: the
                    // first line of a water-year file uses index 1, which leaves index 0 for its
                    // months in the year before. A throw skips the writes after it.
                    site.pumpingRecords.SetValueDate(yearType, PumpingRecTD::kDelt, 1.0, yearIndex,
                                                     m);
                    site.pumpingRecords.SetValueDate(yearType, PumpingRecTD::kQ, q, yearIndex, m);
                    site.recordMeta.SetValueDate(yearType, MetaDataTD::kMeta, 0.0, yearIndex, m);
                } catch (const GenericError&) {
                    // A date the series does not hold: the value is dropped.
                }
            }
        }
    }
    return {};
}

}  // namespace

std::string ImportAmbrel(Project& project, const std::string& path, bool sitesOnly) {
    // Read whole: a folder or a pipe of that name is refused at once.
    FileText file;
    if (!file.Load(path)) return UnableToOpenMessage("Ambrel file", path, file.Error());
    TextStreamBuffer buffer(file.Text());
    std::istream in(&buffer);
    try {
        return ImportFrom(project, in, path, sitesOnly);
    } catch (const ImportLineTooLong& e) {
        // The file text must still be loaded here, since the message is built from it and the
        // position the exception carries.
        return LongLineMessage(path, file.Text(), e.start);
    }
}

}  // namespace ruvola
