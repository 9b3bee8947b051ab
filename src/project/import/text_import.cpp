#include "project/import/text_import.h"

#include <cmath>
#include <sstream>
#include <string_view>
#include <vector>

#include "common/boundary_conditions.h"
#include "common/user_interface.h"
#include "project/change_period.h"
#include "project/file_text.h"
#include "project/forecast_label.h"
#include "project/import/find_site.h"
#include "project/import/text_fields.h"
#include "project/import/year_type_question.h"
#include "project/project_file_format.h"
#include "project/site_parameter_field.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

namespace {

constexpr const char* kExistingProjectOnly =
    "Error: this dataset can only be imported into an existing project.";

// A year as the header writes it: 4 characters, an integer above 1900.
bool IsHeaderYear(const std::string& field) {
    return field.size() == 4 && IsDigits(field) && std::stoi(field) > 1900;
}

// A year field (trimmed digits, at most five of them).
bool ParseYear(const std::string& field, int& year) {
    const std::string text = Trim(field);
    if (!IsDigits(text) || text.size() > 5) return false;
    year = std::stoi(text);
    return true;
}

// A whole field holding an integer (an optional sign and digits).
bool ParseInt(const std::string& field, int& value) {
    const std::string text = Trim(field);
    std::istringstream in(text);
    long long v = 0;
    if (!(in >> v) || in.peek() != std::char_traits<char>::eof()) return false;
    if (v < -2147483647LL || v > 2147483647LL) return false;
    value = static_cast<int>(v);
    return true;
}

bool ForecastModeOfWord(const std::string& word, ForecastMode& mode) {
    if (word == "none") {
        mode = ForecastMode::None;
    } else if (word == "average") {
        mode = ForecastMode::Average;
    } else if (word == "single year") {
        mode = ForecastMode::SingleYear;
    } else if (word == "cycle") {
        mode = ForecastMode::Cycle;
    } else {
        return false;
    }
    return true;
}

// "streambed conductance (lambda)", or "a, b and c".
std::string ParameterList(const std::vector<SiteParameter>& parameters) {
    std::string text;
    for (std::size_t k = 0; k < parameters.size(); ++k) {
        if (k > 0) text += k + 1 == parameters.size() ? " and " : ", ";
        text += SiteParameterName(parameters[k]);
    }
    return text;
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The text after the n-th tab of the line (empty when the line has fewer).
std::string AfterTabs(const std::string& line, int n) {
    size_t at = 0;
    for (int k = 0; k < n; ++k) {
        at = line.find('\t', at);
        if (at == std::string::npos) return {};
        ++at;
    }
    return line.substr(at);
}

class TextImporter {
  public:
    TextImporter(Project& project, std::istream& in, const std::string& path, bool sitesOnly)
        : p_(project), in_(in), path_(path), sitesOnly_(sitesOnly) {}

    // The header line of a full project file; a message when its years make
    // no period of record.
    std::string ReadHeader(const std::string& line);
    // The site lines and their data up to the end of the file; a message
    // when a site line cannot be taken.
    std::string ReadSites(bool fullFile, const std::string& firstLine);

  private:
    void ReadForecastLine(ForecastMode& mode, std::vector<int>& years, std::string& label);
    std::string ReadParameters(Site& site, const std::string& line, bool added);
    std::string ReadBoundary(Site& site, const std::string& field);
    // False when a data line's year is not the expected one (the import
    // stops there).
    bool ReadData(Site& site, const std::string& firstLine);

    Project& p_;
    std::istream& in_;
    const std::string& path_;
    bool sitesOnly_;
    bool fullFile_ = false;
    int dataYears_ = 1;
};

std::string TextImporter::ReadHeader(const std::string& line) {
    const std::vector<std::string> fields = SplitTabs(line);
    const auto field = [&](size_t k) {
        return k < fields.size() ? Trim(fields[k]) : std::string();
    };

    // The full form has the historical end year in its fourth field; the
    // short form (start, end, historical end, scale) has the scale there.
    int start = 0;
    int end = 0;
    int historicalStart = 0;
    int historicalEnd = 0;
    std::string scale;
    std::string yearTypeWord;
    size_t firstColumn = 0;
    bool yearsRead = ParseYear(field(0), start) && ParseYear(field(1), end);
    if (ParseYear(field(3), historicalEnd)) {
        yearsRead = yearsRead && ParseYear(field(2), historicalStart);
        scale = field(4);
        yearTypeWord = Lower(field(5));
        firstColumn = 6;
    } else {
        yearsRead = yearsRead && ParseYear(field(2), historicalEnd);
        historicalStart = start;
        scale = field(3);
        yearTypeWord = "calendar";
        firstColumn = 4;
    }

    YearType yearType = p_.viewYearMode;
    if (yearTypeWord == "calendar") {
        yearType = YearType::Calendar;
    } else if (yearTypeWord == "irrigation") {
        yearType = YearType::Irrigation;
    } else if (yearTypeWord == "usgs") {
        yearType = YearType::USGS;
    }
    if (!IsKnownYearType(yearType)) yearType = YearType::Calendar;
    // Water years are labelled by the year they end in; the start years are
    // stored as the calendar year their first months fall in.
    if (yearType != YearType::Calendar) {
        --start;
        --historicalStart;
    }
    if (!yearsRead || start > historicalStart || historicalStart > historicalEnd ||
        historicalEnd > end || end - start >= kMaxPeriodYears) {
        return "Error: the header of " + path_ +
               " gives no valid period of record (start year, end year, historical start year "
               "and historical end year in order, at most " +
               std::to_string(kMaxPeriodYears) + " years).";
    }

    p_.viewYearMode = yearType;
    p_.startYear = start;
    p_.endYear = end;
    p_.historicalStartYear = historicalStart;
    p_.historicalEndYear = historicalEnd;
    dataYears_ = yearType == YearType::Calendar ? end - start + 1 : end - start;
    p_.displayMode = DisplayMode::Modified;
    p_.SetTimeUnits(Lower(scale) == "monthly" ? TimeUnits::Months : TimeUnits::Days);

    // The output columns are the header's further fields, up to the first
    // empty one; the comment field is not a column.
    CustomOutputList& columns = p_.customOutputs;
    columns.Resize(0);
    for (size_t k = firstColumn; k < fields.size() && !fields[k].empty(); ++k) {
        const std::string label = Trim(fields[k]);
        if (label.empty() || Contains(label, "Format")) continue;
        const int n = columns.Count();
        columns.Resize(n + 1);
        columns.SetLabel(n, label);
        columns.SetActive(n, true);
    }

    if (p_.historicalStartYear != p_.startYear) {
        ReadForecastLine(p_.presynthMode, p_.presynthYears, p_.presynthLabel);
    }
    if (p_.historicalEndYear != p_.endYear) {
        ReadForecastLine(p_.synthMode, p_.synthYears, p_.synthLabel);
    }
    ChangePeriod(p_, p_.startYear, p_.endYear);
    return {};
}

void TextImporter::ReadForecastLine(ForecastMode& mode, std::vector<int>& years,
                                    std::string& label) {
    std::string line;
    ReadImportLine(in_, line);
    const std::vector<std::string> fields = SplitTabs(line);
    ForecastModeOfWord(Lower(Trim(fields[0])), mode);
    years.clear();
    for (size_t k = 1; k < fields.size(); ++k) {
        int year = 0;
        if (!ParseInt(fields[k], year)) break;
        years.push_back(year);
    }
    label = ForecastLabel(mode, years);
}

std::string TextImporter::ReadSites(bool fullFile, const std::string& firstLine) {
    fullFile_ = fullFile;
    int siteLines = 0;
    std::string line;
    bool pending = !fullFile;  // a data-only file's first line is already read
    if (pending) line = firstLine;
    while (pending || ReadImportLine(in_, line)) {
        pending = false;
        if (Trim(line).empty() || Contains(line, "Diversions/Recharge (ac-ft)")) continue;
        if (Contains(line, "Depletions/Accretions (ac-ft)")) break;

        const std::vector<std::string> fields = SplitTabs(line);
        const std::string name = Unquote(Trim(fields[0]));
        int index = -1;
        if (sitesOnly_) {
            if (siteLines < static_cast<int>(p_.sites.size())) index = siteLines;
        } else {
            index = FindSiteByName(p_, name);
        }
        ++siteLines;
        const bool added = index < 0;
        if (added) {
            const std::string description = fields.size() > 1 ? Unquote(Trim(fields[1])) : "";
            index = p_.AddSite(name, description);
        }
        Site& site = p_.sites[static_cast<size_t>(index)];
        if (p_.timeUnits == TimeUnits::Days || p_.timeUnits == TimeUnits::Months) {
            site.SetTimeUnits(p_.timeUnits);
        }
        if (fullFile_) {
            std::string message = ReadParameters(site, line, added);
            if (!message.empty()) return message;
        }
        if (!ReadData(site, line)) return {};
    }
    if (fullFile_) {
        const size_t columns = static_cast<size_t>(p_.customOutputs.Count());
        for (Site& site : p_.sites)
            site.showInOutput.resize(columns, false);
    }
    return {};
}

std::string TextImporter::ReadParameters(Site& site, const std::string& line, bool added) {
    // A site already in the project keeps its parameters and flags unless
    // the line leaves its description empty.
    const std::vector<std::string> fields = SplitTabs(line);
    const bool keep = !added && fields.size() > 1 && !Trim(fields[1]).empty();
    if (!keep) {
        std::istringstream s(AfterTabs(line, 2));
        double value = 0.0;
        if (s >> value) site.effectiveSdf = value;
        std::string type;
        if (s >> type) {
            // A keyword like the others: "well" and "WELL" are wells too.
            site.SetPumpingType(Lower(type) == "well" ? PumpingType::Irrigation
                                                      : PumpingType::Recharge);
        }
        if (s >> value) site.distanceToParallelBoundary = value;
        if (s >> value) site.distanceToPerpendicularBoundary = value;
        if (s >> value) site.transmissivity = value;
        if (s >> value) site.specificYield = value;
        if (s >> value) site.distanceToStream = value;
        bool segment = false;
        if (s >> segment) site.useStreamSegment = segment;
        if (s >> value) site.segmentStart = value;
        if (s >> value) site.segmentEnd = value;

        // The rest are tab fields: the boundary condition, then the flags.
        while (s && s.peek() == ' ')
            s.get();
        if (s && s.peek() == '\t') s.get();
        std::string field;
        if (s && std::getline(s, field, '\t')) {
            std::string message = ReadBoundary(site, field);
            if (!message.empty()) return message;
            site.showInOutput.clear();
            bool more = static_cast<bool>(std::getline(s, field, '\t'));
            if (more && Contains(field, "Partial Segments")) {
                for (int k = 0; k < 4 && more; ++k)
                    more = static_cast<bool>(std::getline(s, field, '\t'));
            }
            while (more && !Contains(Trim(field), "format")) {
                site.showInOutput.push_back(Trim(field) == "1");
                more = static_cast<bool>(std::getline(s, field, '\t'));
            }
        }
    }
    const int years = p_.endYear - p_.startYear + 1;
    site.pumpingRecords.SetYears(years, p_.startYear);
    site.recordMeta.SetYears(years, p_.startYear);
    return {};
}

std::string TextImporter::ReadBoundary(Site& site, const std::string& field) {
    const std::string word = Lower(Trim(field));
    if (word.compare(0, 3, "urf") != 0) {
        // A condition's word, and after it the numbers of the parameters
        // the line has no column for, all of them and nothing else; a word
        // no condition has leaves the site's condition as it was.
        for (const BoundaryConditionInfo& info : BoundaryConditions()) {
            const std::vector<SiteParameter> numbers = ParametersAfterExchangeWord(info.condition);
            const std::string_view name = info.exchangeWord;
            if (numbers.empty() || word.compare(0, name.size(), name) != 0) continue;
            if (word.size() > name.size() && word[name.size()] != ' ') continue;
            std::istringstream values(word.substr(name.size()));
            std::vector<double> read;
            double v = 0.0;
            while (read.size() < numbers.size() && values >> v)
                read.push_back(v);
            std::string rest;
            if (read.size() < numbers.size() || (values.clear(), values >> rest)) {
                return "Error: site " + site.name + " in " + path_ + " has \"" + std::string(name) +
                       "\" without its " + ParameterList(numbers) + ".";
            }
            site.boundaryCondition = info.condition;
            for (std::size_t k = 0; k < numbers.size(); ++k)
                site.*SiteParameterField(numbers[k]) = read[k];
            return {};
        }
        if (const BoundaryConditionInfo* info = FindBoundaryConditionByExchangeWord(word))
            site.boundaryCondition = info->condition;
    } else {
        site.boundaryCondition = BoundaryCondition::Urf;
        // "URF", the monthly count and values, the daily count and values.
        std::istringstream u(word.substr(3));
        const auto readList = [&](std::vector<double>& list) {
            list.clear();
            long long n = 0;
            if (!(u >> n) || n < 0 || n > static_cast<long long>(word.size())) {
                u.setstate(std::ios::failbit);
                return;
            }
            for (long long k = 0; k < n; ++k) {
                double v = 0.0;
                if (!(u >> v)) return;
                list.push_back(v);
            }
        };
        readList(site.monthlyUrf);
        readList(site.dailyUrf);
    }
    return {};
}

bool TextImporter::ReadData(Site& site, const std::string& firstLine) {
    const bool monthly = p_.timeUnits == TimeUnits::Months;
    const int linesPerYear = monthly ? 1 : 12;
    const int years = fullFile_ ? dataYears_ : 1;
    const YearType yearType = p_.viewYearMode;
    const int displayStart = p_.DisplayStartYear();
    // Water taken from the aquifer is written negative by the exports; a
    // well's volumes are pumping whatever their sign.
    const bool well = site.pumpingType == PumpingType::Irrigation;

    for (int y = 0; y < years; ++y) {
        for (int j = 0; j < linesPerYear; ++j) {
            std::string line;
            if (!fullFile_ && y == 0 && j == 0) {
                line = firstLine;
            } else {
                ReadImportLine(in_, line);
            }
            // A data-only line begins with the site's name.
            std::istringstream s(fullFile_ ? line : AfterTabs(line, 1));
            int year = 0;
            if (!(s >> year)) year = 0;
            // The month field is read past: the line's place in the year
            // is its month.
            int month = 0;
            if (!monthly) s >> month;

            int label = year;
            if (fullFile_) {
                label = displayStart + y;
                // Daily exports carry the calendar year of each month.
                const bool accepted =
                    year == label || (!monthly && year == CalendarYearOfMonth(j, label, yearType));
                if (!accepted) {
                    Ui().ShowMessage("Read pump year " + std::to_string(year) + " for well " +
                                     site.name + "; should be year " + std::to_string(label));
                    return false;
                }
            } else if (label <= 1000 || label < displayStart || label > p_.endYear) {
                continue;  // a year outside the project holds no values
            }

            const int count =
                monthly ? 12 : DaysInMonth(j, CalendarYearOfMonth(j, label, yearType), yearType);
            for (int i = 0; i < count; ++i) {
                double v = 0.0;
                if (!(s >> v)) break;
                if (well) v = std::fabs(v);
                double q = v * kGallonsPerAcreFoot / kMinutesPerDay;
                if (monthly) q /= kDaysPerAverageMonth;
                const int m = monthly ? i : j;
                const int d = monthly ? -1 : i;
                try {
                    site.pumpingRecords.SetValueDate(yearType, PumpingRecTD::kDelt, 1.0, label, m,
                                                     d);
                    site.pumpingRecords.SetValueDate(yearType, PumpingRecTD::kQ, q, label, m, d);
                    site.recordMeta.SetValueDate(yearType, MetaDataTD::kMeta, q, label, m, d);
                } catch (const GenericError&) {
                    // A date the series does not hold: the value is dropped.
                }
            }
        }
    }
    return true;
}

std::string ImportTextFrom(Project& project, std::istream& in, const std::string& path,
                           bool sitesOnly, bool askYearType) {
    std::string first;
    ReadImportLine(in, first);
    const std::vector<std::string> fields = SplitTabs(first);
    if (fields.size() == 4) return kConsumptionModelAnswer;

    const bool fullFile = fields.size() >= 3 && IsHeaderYear(fields[0]) &&
                          IsHeaderYear(fields[1]) && IsHeaderYear(fields[2]);
    if (!fullFile && project.startYear == 0) return kExistingProjectOnly;
    if (askYearType || !fullFile) {
        if (const auto chosen = AskImportYearType(project.viewYearMode)) {
            project.viewYearMode = *chosen;
        }
    }
    project.name = ProjectNameFromPath(path);

    TextImporter importer(project, in, path, sitesOnly);
    if (fullFile) {
        const std::string message = importer.ReadHeader(first);
        if (!message.empty()) return message;
    }
    return importer.ReadSites(fullFile, first);
}

}  // namespace

std::string ImportText(Project& project, const std::string& path, bool sitesOnly,
                       bool askYearType) {
    // Read whole: a folder or a pipe of that name is refused at once.
    FileText file;
    if (!file.Load(path)) return UnableToOpenMessage("text file", path, file.Error());
    TextStreamBuffer buffer(file.Text());
    std::istream in(&buffer);
    try {
        return ImportTextFrom(project, in, path, sitesOnly, askYearType);
    } catch (const ImportLineTooLong& e) {
        return LongLineMessage(path, file.Text(), e.start);
    }
}

}  // namespace ruvola
