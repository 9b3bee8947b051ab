#include "project/project_file_reader.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <thread>
#include <vector>

#include "common/user_interface.h"
#include "common/well_units.h"
#include "project/custom_output_file.h"
#include "project/file_text.h"
#include "project/import/ambrel_import.h"
#include "project/import/consumption_model_import.h"
#include "project/import/text_import.h"
#include "project/keyed_reader.h"
#include "project/model_output_reader.h"
#include "project/project_file_format.h"
#include "project/urf_file.h"
#include "timeseries/errors.h"

namespace ruvola {

namespace {

constexpr const char* kNewerVersion =
    "Error: the input file has a version number that is newer than the program version.  "
    "Please update the software by clicking \"Check for Updates\" in the help menu.";

bool EndsWith(const std::string& text, const char* tail) {
    const std::string t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

// A header or site-block key that could not be read. Carries the key named
// in the message.
struct KeyFailure {
    const char* key;
};

// Writes the values of one stored item of a series in flat order: year by
// year, position by position (a record's value goes where SetValueByPosition
// would put it, without looking the item up again for each one).
class FlatCursor {
  public:
    FlatCursor(TimeData& series, int item) : item_(series.Item(item)) {}

    void Put(double value) {
        const auto& years = item_.years;
        while (year_ < static_cast<int>(years.size()) &&
               position_ >= static_cast<int>(years[static_cast<size_t>(year_)].size())) {
            ++year_;
            position_ = 0;
        }
        // Past the last value this raises an error; callers check the
        // capacity first.
        item_.WriteRaw(year_, position_, value);
        ++position_;
    }

  private:
    TimeDataItem& item_;
    int year_ = 0;
    int position_ = 0;
};

int Capacity(const TimeData& series, std::initializer_list<int> items) {
    int capacity = -1;
    for (int item : items) {
        const int n = series.TotalValueCount(item);
        if (capacity < 0 || n < capacity) capacity = n;
    }
    return capacity < 0 ? 0 : capacity;
}

// Whether a span of years first..last can be held (empty spans can).
bool SpanFits(int first, int last) {
    return static_cast<std::int64_t>(last) - first < kMaxPeriodYears;
}

bool IsNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// A record line in the form this program writes it, parsed in place: up to
// two line-end or blank characters, the key, "=", then `values.size()`
// numbers, each after blanks and followed by a blank or a line end; an
// integer as optional "-" and digits, a real as from_chars takes it whole.
// Such a line reads to the same numbers, and leaves the text at the same
// place, as the stream's key and number extraction would. Returns the
// characters taken, or 0 for any other line (nothing taken: the caller reads
// it through the stream, which decides what it means).
std::size_t QuickRecordLine(std::string_view text, std::string_view key,
                            std::initializer_list<bool> real, double* values) {
    std::size_t at = 0;
    while (at < 2 && at < text.size() && (text[at] == '\n' || text[at] == '\r' || text[at] == ' '))
        ++at;
    if (text.substr(at, key.size()) != key || text.substr(at + key.size(), 1) != "=") return 0;
    at += key.size() + 1;
    for (const bool isReal : real) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        std::size_t end = at;
        while (end < text.size() && IsNumberCharacter(text[end]))
            ++end;
        if (end == at || end == text.size()) return 0;
        const char after = text[end];
        if (after != ' ' && after != '\t' && after != '\r' && after != '\n') return 0;
        const char* first = text.data() + at;
        const char* last = text.data() + end;
        if (isReal) {
            const std::from_chars_result r = std::from_chars(first, last, *values);
            if (r.ec != std::errc() || r.ptr != last) return 0;
        } else {
            int n = 0;
            const std::from_chars_result r = std::from_chars(first, last, n);
            if (r.ec != std::errc() || r.ptr != last || *first == '+') return 0;
            *values = n;
        }
        ++values;
        at = end;
    }
    return at;
}

class ProjectFileReader {
  public:
    ProjectFileReader(Project& project, std::istream& in, const std::string& path)
        : p_(project), in_(in), path_(path) {}

    // With the whole text of the file in memory (`in` reading it through a
    // TextStreamBuffer), the site blocks may be read on `threads` threads.
    void AllowParallelSites(std::string_view text, TextStreamBuffer& buffer, int threads,
                            const std::function<void(std::size_t, std::size_t)>& done) {
        text_ = text;
        buffer_ = &buffer;
        threads_ = threads;
        done_ = done;
    }

    std::string Read(bool sitesOnly, ProjectFileInfo* info);

  private:
    std::string ParseError(const char* key) const {
        return "Parse error looking for '" + std::string(key) + "=' header in file " + path_ + "\n";
    }
    bool Since(float version) const { return version_ >= version; }

    // Each reads one "key=value" line into `value` or throws KeyFailure.
    void Int(const char* key, int& value) {
        if (!ReadKey(in_, key) || !ExtractInt(in_, value)) throw KeyFailure{key};
    }
    void Flag(const char* key, bool& value) {
        int n = 0;
        Int(key, n);
        value = n != 0;
    }
    // 0 or 1 only, as a stream reads a boolean.
    void StreamBool(const char* key, bool& value) {
        if (!ReadKey(in_, key) || !(in_ >> value)) throw KeyFailure{key};
    }
    void Real(const char* key, double& value) {
        if (!ReadKey(in_, key) || !ExtractReal(in_, value)) throw KeyFailure{key};
    }
    void Text(const char* key, std::string& value) {
        if (!ReadKey(in_, key) || !ReadRestOfLine(in_, value)) throw KeyFailure{key};
    }
    template <typename Enum>
    void Code(const char* key, Enum& value) {
        int n = 0;
        Int(key, n);
        value = static_cast<Enum>(n);
    }
    void Years(const char* key, std::vector<int>& years) {
        int n = 0;
        if (!ReadKey(in_, key) || !ReadCount(in_, n)) throw KeyFailure{key};
        std::vector<int> read(static_cast<size_t>(n));
        for (int& year : read) {
            if (!ExtractInt(in_, year)) throw KeyFailure{key};
        }
        years = std::move(read);
    }

    // QuickRecordLine on the text not read yet, stepping over the line when
    // it is taken. False without the text in memory.
    bool QuickLine(std::string_view key, std::initializer_list<bool> real, double* values) {
        if (buffer_ == nullptr || !in_.good()) return false;
        const std::size_t taken = QuickRecordLine(buffer_->Rest(), key, real, values);
        if (taken == 0) return false;
        buffer_->Skip(taken);
        return true;
    }

    void Header();
    void SkipToSites();
    void CheckModifiedPeriod() const;
    // Reads one site block into `site`; KeyFailure for the site's keys,
    // InputError from the record blocks.
    void ReadSite(Site& site, int k);
    void ReadRecords(Site& site);
    void ReadWellRecords(Site& site);
    void ReadRechargeRecords(Site& site);
    void ReadOutputFlags(Site& site);
    void FitFlagsToColumns();
    bool ReadSitesInParallel(int siteCount);

    Project& p_;
    std::istream& in_;
    const std::string& path_;
    float version_ = 0.0f;
    TimeUnits headerUnits_ = TimeUnits::NotSet;
    bool showFlag_ = true;  // a 2.2/2.3 site's "show in output" word
    bool dropped_ = false;  // a part of the file was skipped without an error

    // Reading a site block apart from the others: what would change the
    // process or tell the user is held back (the well units a site names)
    // or makes the parallel read give up (a message).
    bool apart_ = false;
    std::vector<int> wellUnitCodes_;
    bool wouldShowMessage_ = false;

    std::string_view text_;
    TextStreamBuffer* buffer_ = nullptr;
    int threads_ = 1;
    // Told of each stretch of site blocks read (see ReadProjectMemory).
    std::function<void(std::size_t, std::size_t)> done_;
};

void ProjectFileReader::Header() {
    p_.viewYearMode = YearType::Calendar;
    if (Since(1.1f)) {
        Int("start year", p_.startYear);
        if (Since(1.7f)) Int("historical start year", p_.historicalStartYear);
        if (Since(1.6f)) Int("historical end year", p_.historicalEndYear);
        Int("end year", p_.endYear);
        if (Since(1.7f)) {
            Text("synth label", p_.synthLabel);
            Text("presynth label", p_.presynthLabel);
            Code("synth mode", p_.synthMode);
            Code("presynth mode", p_.presynthMode);
            Years("number of synth years", p_.synthYears);
            Years("number of presynth years", p_.presynthYears);
        }
        if (!Since(1.6f)) p_.historicalEndYear = p_.endYear;
        if (!Since(1.7f)) p_.historicalStartYear = p_.startYear;
        if (Since(1.3f)) {
            if (!Since(1.5f)) {
                int dropped = 0;
                Int("native year mode", dropped);
            }
            Code("view year mode", p_.viewYearMode);
        }
        if (Since(1.4f)) Code("display", p_.displayMode);
        if (Since(1.7f)) Code("time units", headerUnits_);
        if (Since(1.8f)) Flag("use average days per month", p_.useAverageDaysPerMonth);
        if (Since(2.9f)) {
            Flag("URF uses monthly values for daily calculation", p_.urfUsesMonthlyValues);
        }
        if (Since(2.6f)) Flag("use new error function", p_.useNewErrorFunction);
    }
    if (Since(1.9f)) {
        Int("run start", p_.runStartYear);
        if (Since(2.0f) && !ExtractInt(in_, p_.runStartMonth)) throw KeyFailure{"run start"};
        Int("run end", p_.runEndYear);
        Int("run ignore year", p_.runIgnoreYear);
        if (Since(2.0f) && !ExtractInt(in_, p_.runIgnoreMonth)) throw KeyFailure{"run ignore year"};
        Flag("use run ignore year", p_.useRunIgnoreYear);
    } else {
        p_.runStartYear = p_.startYear;
        p_.runEndYear = p_.endYear;
        p_.runIgnoreYear = p_.endYear;
    }
    if (Since(2.1f)) {
        if (!ReadKey(in_, "projected data multipliers"))
            throw KeyFailure{"projected data multipliers"};
        for (double& m : p_.projectedDataMultipliers) {
            if (!ExtractReal(in_, m)) throw KeyFailure{"projected data multipliers"};
        }
    }
    if (Since(2.5f)) StreamBool("copy includes header", p_.copyIncludesHeader);
}

// Merging sites into a project keeps its settings: skip whole lines up to
// the last header line. Files older than 2.5 have no such line; the end of
// the input ends the search, and "number of sites" is then reported.
void ProjectFileReader::SkipToSites() {
    std::string line;
    while (std::getline(in_, line)) {
        if (line.find("copy includes header") != std::string::npos) return;
    }
    throw KeyFailure{"number of sites"};
}

// A Modified project's sites hold values for the whole period and its
// totals for the whole run window; refuse years that no record can have
// before they size any series.
void ProjectFileReader::CheckModifiedPeriod() const {
    if (p_.displayMode != DisplayMode::Modified) return;
    const auto inRange = [](int year) { return year >= 0 && year <= kMaxYear; };
    if (!inRange(p_.startYear) || !inRange(p_.endYear) || !SpanFits(p_.startYear, p_.endYear)) {
        throw KeyFailure{"end year"};
    }
    // The window as the first time scale completes it (zero years filled).
    const int runStart = p_.runStartYear == 0 ? p_.startYear : p_.runStartYear;
    const int runEnd = p_.runEndYear == 0 ? p_.endYear : p_.runEndYear;
    if (runStart > 0 && (!inRange(runStart) || !inRange(runEnd) || !SpanFits(runStart, runEnd))) {
        throw KeyFailure{"run end"};
    }
}

void ProjectFileReader::ReadSite(Site& site, int k) {
    Text("header1", site.name);
    Text("header2", site.description);
    if (Since(1.2f)) {
        std::string type;
        Text("pumping type", type);
        site.pumpingType = type == "irrigation" ? PumpingType::Irrigation : PumpingType::Recharge;
    }
    Code("boundary condition", site.boundaryCondition);
    int segment = 0;
    Int("compute depletion for segment", segment);
    site.computeDepletionForSegment = segment == 1;
    Real("transmissivity (tr)", site.transmissivity);
    Real("specific yield (s)", site.specificYield);
    Real("distance from well to stream (dxx)", site.distanceToStream);

    int units = 0;
    Int("time units", units);
    if (p_.displayMode == DisplayMode::Modified) {
        // Daily and monthly records are all a Modified project can hold.
        const TimeUnits scale = static_cast<TimeUnits>(units);
        if (scale != TimeUnits::Days && scale != TimeUnits::Months) throw KeyFailure{"time units"};
        if (k == 0) p_.SetTimeUnits(scale);
        site.SetTimeUnits(scale);
        site.SetPeriod(p_.startYear, p_.endYear);
    } else {
        // An Original-mode schedule is a plain list of records: only the
        // units are kept, the series stay untyped.
        site.timeUnits = static_cast<TimeUnits>(units < 0 || units > 3 ? 0 : units);
    }

    Int("number of time units between printouts (tbp)", site.printoutInterval);
    Int("number of cycles (seasons) to be simulated (nc)", site.cycleCount);
    Real("effective sdf", site.effectiveSdf);
    Real("distance from the stream to the parallel impermeable boundary (w)",
         site.distanceToParallelBoundary);
    Real("distance between well and no flow boundary (b)", site.distanceToPerpendicularBoundary);
    StreamBool("calculate depletion for segment of stream (zzseg)", site.useStreamSegment);
    Real("length of stream (z1, z2)", site.segmentStart);
    if (!ExtractReal(in_, site.segmentEnd)) throw KeyFailure{"length of stream (z1, z2)"};
    if (Since(3.0f)) {
        Real("streambed conductance (lambda)", site.streambedConductance);
        const char* aquitard = "aquitard (kprime, bprime, bdouble, sigma, width)";
        Real(aquitard, site.aquitardConductivity);
        for (double* value : {&site.aquitardThickness, &site.streambedToAquitardBottom,
                              &site.aquitardSpecificYield, &site.streamWidth}) {
            if (!ExtractReal(in_, *value)) throw KeyFailure{aquitard};
        }
    }

    showFlag_ = true;
    if (Since(2.2f) && !Since(2.4f)) {
        std::string word;
        if (!ReadKey(in_, "show in output") || !(in_ >> word)) throw KeyFailure{"show in output"};
        showFlag_ = word == "yes";
    }

    ReadRecords(site);
    if (site.pumpingType == PumpingType::Irrigation) {
        ReadWellRecords(site);
    } else {
        ReadRechargeRecords(site);
    }
    ReadOutputFlags(site);
    site.pumpingRecords.ReplaceMissing(PumpingRecTD::kQ, 0.0);
}

void ProjectFileReader::ReadRecords(Site& site) {
    int n = 0;
    if (!ReadKey(in_, "number of pumping records") || !ReadCount(in_, n)) {
        throw KeyFailure{"number of pumping records"};
    }
    if (p_.displayMode == DisplayMode::Modified) {
        // The period fixed the series; more records than it holds belong to
        // no date.
        if (n > Capacity(site.pumpingRecords, {PumpingRecTD::kQ, PumpingRecTD::kDelt}) ||
            n > Capacity(site.recordMeta, {MetaDataTD::kMeta})) {
            throw KeyFailure{"number of pumping records"};
        }
    } else {
        site.pumpingRecords.SetSingleYearLength(n);
        site.recordMeta.SetSingleYearLength(n);
        if (site.pumpingType == PumpingType::Irrigation) {
            site.wellRecords.SetSingleYearLength(n);
        } else {
            site.rechargeRecords.SetSingleYearLength(n);
        }
    }
    // Files before 2.6 held monthly pumping as the rate of an average month.
    const bool averageMonths = !Since(2.6f) && p_.timeUnits == TimeUnits::Months;
    FlatCursor qCursor(site.pumpingRecords, PumpingRecTD::kQ);
    FlatCursor deltCursor(site.pumpingRecords, PumpingRecTD::kDelt);
    FlatCursor metaCursor(site.recordMeta, MetaDataTD::kMeta);
    for (int i = 0; i < n; ++i) {
        int delt = 0;
        double q = 0.0;
        int meta = 0;
        double quick[3];
        if (QuickLine("delt,q,meta", {false, true, false}, quick)) {
            delt = static_cast<int>(quick[0]);
            q = quick[1];
            meta = static_cast<int>(quick[2]);
        } else {
            if (!ReadKey(in_, "delt,q") || !ExtractInt(in_, delt) || !ExtractReal(in_, q))
                throw KeyFailure{"delt,q"};
            if (!ExtractInt(in_, meta)) throw KeyFailure{"delt,q"};
        }
        if (averageMonths && q != kMissingValue) {
            // Only the leap years matter, and they repeat every 400 years.
            const std::int64_t year = static_cast<std::int64_t>(p_.startYear) + i / 12;
            const int cycleYear = static_cast<int>((year % 400 + 400) % 400) + 2000;
            q = q * DaysInMonth(i % 12, cycleYear, YearType::Calendar) / kDaysPerAverageMonth;
        }
        deltCursor.Put(delt);
        qCursor.Put(q);
        metaCursor.Put(meta);
    }
}

void ProjectFileReader::ReadWellRecords(Site& site) {
    const std::string recs = "Parse error looking for 'well pumping recs (daily/monthly)='";
    const std::string monthly = "Parse error looking for 'well pumping recs (monthly)='";
    WellPumpingTD& w = site.wellRecords;
    std::string key;
    if (!ReadKeyText(in_, key)) throw InputError(recs);
    if (key.find("well pumping units") != std::string::npos) {
        int code = 0;
        if (!ExtractInt(in_, code)) throw InputError(recs);
        if (apart_) {
            wellUnitCodes_.push_back(code);
        } else {
            SetWellUnits(code);
        }
        if (!ReadKeyText(in_, key)) throw InputError(recs);
    }
    if (key.find("well pumping recs (daily/monthly)") == std::string::npos) {
        throw InputError(recs + " header");
    }
    int n = 0;
    if (!ReadCount(in_, n) || n > Capacity(w, {WellPumpingTD::kQ, WellPumpingTD::kIsOn})) {
        throw InputError(recs);
    }
    FlatCursor q(w, WellPumpingTD::kQ);
    FlatCursor isOn(w, WellPumpingTD::kIsOn);
    for (int i = 0; i < n; ++i) {
        double rate = 0.0;
        int on = 0;
        double quick[2];
        if (QuickLine("q, is on", {true, false}, quick)) {
            rate = quick[0];
            on = static_cast<int>(quick[1]);
        } else if (!ReadKey(in_, "q, is on") || !ExtractReal(in_, rate) || !ExtractInt(in_, on)) {
            throw InputError("Parse error looking for 'q, is on='");
        }
        q.Put(rate);
        isOn.Put(on);
    }
    if (!ReadKeyText(in_, key)) throw InputError(monthly);
    if (key.find("well pumping recs (monthly)") == std::string::npos) {
        throw InputError(monthly + " header");
    }
    int m = 0;
    if (!ReadCount(in_, m) || m > Capacity(w, {WellPumpingTD::kAppEfficiency})) {
        throw InputError(monthly);
    }
    FlatCursor efficiency(w, WellPumpingTD::kAppEfficiency);
    for (int j = 0; j < m; ++j) {
        double e = 0.0;
        if (!ReadKey(in_, "app efficiency") || !ExtractReal(in_, e)) {
            throw InputError("Parse error looking for 'app efficiency='");
        }
        efficiency.Put(e);
    }
}

void ProjectFileReader::ReadRechargeRecords(Site& site) {
    const std::string recs = "Parse error looking for 'recharge recs (daily/monthly)='";
    const std::string monthly = "Parse error looking for 'recharge recs (monthly)='";
    RechargeTD& r = site.rechargeRecords;
    std::string key;
    if (!ReadKeyText(in_, key)) throw InputError(recs);
    if (key.find("recharge recs (daily/monthly)") == std::string::npos) {
        throw InputError(recs + " header");
    }
    int n = 0;
    if (!ReadCount(in_, n) || n > Capacity(r, {RechargeTD::kInflows, RechargeTD::kOutflows})) {
        throw InputError(recs);
    }
    FlatCursor inflows(r, RechargeTD::kInflows);
    FlatCursor outflows(r, RechargeTD::kOutflows);
    for (int i = 0; i < n; ++i) {
        double a = 0.0;
        double b = 0.0;
        double quick[2];
        if (QuickLine("inflows, outflows", {true, true}, quick)) {
            a = quick[0];
            b = quick[1];
        } else if (!ReadKey(in_, "inflows, outflows") || !ExtractReal(in_, a) ||
                   !ExtractReal(in_, b)) {
            throw InputError("Parse error looking for 'inflows, outflows='");
        }
        inflows.Put(a);
        outflows.Put(b);
    }
    if (!ReadKeyText(in_, key)) throw InputError(monthly);
    if (key.find("recharge recs (monthly)") == std::string::npos) {
        throw InputError(monthly + " header");
    }
    int m = 0;
    if (!ReadCount(in_, m) || m > Capacity(r, {RechargeTD::kEomStorage, RechargeTD::kAcres,
                                               RechargeTD::kPondEvap, RechargeTD::kDaysEvap})) {
        throw InputError(monthly);
    }
    FlatCursor storage(r, RechargeTD::kEomStorage);
    FlatCursor acres(r, RechargeTD::kAcres);
    FlatCursor evap(r, RechargeTD::kPondEvap);
    FlatCursor days(r, RechargeTD::kDaysEvap);
    for (int j = 0; j < m; ++j) {
        double v[4] = {0.0, 0.0, 0.0, 0.0};
        if (!ReadKey(in_, "EOMstorage, acres, pond_evap, days_evap") || !ExtractReal(in_, v[0]) ||
            !ExtractReal(in_, v[1]) || !ExtractReal(in_, v[2]) || !ExtractReal(in_, v[3])) {
            throw InputError("Parse error looking for 'EOMstorage, acres, pond_evap, days_evap='");
        }
        storage.Put(v[0]);
        acres.Put(v[1]);
        evap.Put(v[2]);
        days.Put(v[3]);
    }
}

// A damaged flag list costs only the flags: the message is shown and the
// site is kept with the flags read so far.
void ProjectFileReader::ReadOutputFlags(Site& site) {
    if (!Since(2.3f)) {
        site.showInOutput.assign(1, showFlag_);
        return;
    }
    try {
        const int m = ReadKeyedInt(in_, "Number of output values", true);
        site.showInOutput.assign(static_cast<size_t>(m), false);
        for (int j = 0; j < m; ++j)
            site.showInOutput[static_cast<size_t>(j)] = ReadKeyedLine(in_, "Output value") == "yes";
    } catch (const ParseInputException& e) {
        dropped_ = true;
        if (apart_) {
            wouldShowMessage_ = true;
        } else {
            Ui().ShowMessage(e.Message() + " in file " + path_);
        }
    }
}

void ProjectFileReader::FitFlagsToColumns() {
    const size_t columns = static_cast<size_t>(p_.customOutputs.Count());
    for (Site& site : p_.sites)
        site.showInOutput.resize(columns, false);
}

// The site blocks of a large file, read at once on several threads. Every
// site block after the first starts on a line that starts with "header1=";
// the text is cut there and each piece read on its own. The pieces are then
// checked to join up as they would one after the other: a block must end
// where the next begins, but for text without an "=" (which the next key's
// read skips). Anything that does not fit (a block that fails, one that
// would show a message, a cut in the wrong place) leaves the project as it
// was and returns false, and the sites are read one after the other. The
// well units that blocks name are applied in file order, as they would be.
// Stands in for the user interface while blocks are read apart: nothing may
// reach the user from another thread or out of order, so whatever would is
// only noted, and the blocks are then read again one after the other.
class NotingUi : public UserInterface {
  public:
    bool Spoke() const { return spoke_.load(); }
    void ShowMessage(const std::string&) override { spoke_.store(true); }
    Answer AskYesNo(const std::string&, bool) override {
        spoke_.store(true);
        return Answer::Yes;
    }
    int AskChoice(const std::string&, const std::string&, const std::vector<std::string>&,
                  int defaultChoice) override {
        spoke_.store(true);
        return defaultChoice;
    }

  private:
    std::atomic<bool> spoke_{false};
};

// Where `key` next starts a line, from `from` on. Looked for by its own first
// letter, which few lines of a project file hold, rather than by the line end
// before it, which ends every one of millions of lines.
std::size_t FindAtLineStart(std::string_view text, std::string_view key, std::size_t from) {
    for (std::size_t at = text.find(key, from); at != std::string_view::npos;
         at = text.find(key, at + 1)) {
        if (at > 0 && text[at - 1] == '\n') return at;
    }
    return std::string_view::npos;
}

bool ProjectFileReader::ReadSitesInParallel(int siteCount) {
    const std::size_t start = buffer_->Offset();
    const std::size_t n = static_cast<std::size_t>(siteCount);
    std::vector<std::size_t> begins{start};
    // The search goes through all the blocks, which are read again below:
    // what it has passed is said to be done as it goes, a few megabytes at
    // a time, so that the whole text is never in memory at once.
    constexpr std::size_t kSearchStretch = std::size_t{8} << 20;
    std::size_t searched = start;
    std::size_t at = text_.find("header1=", start);
    while (begins.size() < n && at != std::string_view::npos) {
        at = FindAtLineStart(text_, "header1=", at + 1);
        if (at != std::string_view::npos) {
            begins.push_back(at);
            if (done_ && at - searched >= kSearchStretch) {
                done_(searched, at);
                searched = at;
            }
        }
    }
    if (done_) done_(searched, text_.size());
    if (begins.size() < n) return false;
    begins.push_back(text_.size());

    std::vector<Site> sites(n);
    std::vector<std::size_t> stops(n, 0);
    std::vector<std::vector<int>> units(n);
    std::vector<char> ok(n, 0);
    auto readBlock = [&](std::size_t k) {
        // The units are taken from a reader of its own, so blocks apart
        // keep theirs apart.
        TextStreamBuffer buffer(text_.substr(begins[k], begins[k + 1] - begins[k]));
        std::istream in(&buffer);
        ProjectFileReader reader(p_, in, path_);
        reader.version_ = version_;
        reader.apart_ = true;
        reader.buffer_ = &buffer;
        try {
            reader.ReadSite(sites[k], static_cast<int>(k));
        } catch (...) {
            if (done_) done_(begins[k], begins[k + 1]);
            return;  // the reader one after the other says what went wrong
        }
        if (done_) done_(begins[k], begins[k + 1]);
        if (reader.wouldShowMessage_ || in.fail()) return;
        // Only the last block may run into the end of the text.
        if (k + 1 < n && in.eof()) return;
        stops[k] = begins[k] + buffer.Offset();
        units[k] = std::move(reader.wellUnitCodes_);
        ok[k] = 1;
    };
    NotingUi noting;
    const ScopedUserInterface scope(noting);
    // The first site sets the project's time scale, which the others read.
    readBlock(0);
    if (!ok[0]) return false;
    std::atomic<std::size_t> next{1};
    std::vector<std::thread> workers;
    const unsigned threads =
        static_cast<unsigned>(std::min<std::size_t>(static_cast<std::size_t>(threads_), n - 1));
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (std::size_t k = next++; k < n; k = next++)
                readBlock(k);
        });
    }
    for (std::thread& worker : workers)
        worker.join();

    if (noting.Spoke()) return false;
    for (std::size_t k = 0; k < n; ++k) {
        if (!ok[k]) return false;
        if (k + 1 < n) {
            // The next key's read would take the text between the two up to
            // the "=" of "header1=": it must hold no other "=" and fit.
            const std::string_view gap = text_.substr(stops[k], begins[k + 1] - stops[k]);
            if (stops[k] > begins[k + 1] || gap.find('=') != std::string_view::npos ||
                gap.size() + 7 > static_cast<std::size_t>(kMaxKeyText)) {
                return false;
            }
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        for (const int code : units[k])
            SetWellUnits(code);
        p_.sites.push_back(std::move(sites[k]));
    }
    in_.clear();
    buffer_->pubseekpos(static_cast<std::streamoff>(stops[n - 1]), std::ios::in);
    return true;
}

std::string ProjectFileReader::Read(bool sitesOnly, ProjectFileInfo* info) {
    p_.name = ProjectNameFromPath(path_);
    if (info) {
        info->whole = false;
        info->siteThreads = 1;
    }
    if (!ReadKey(in_, "version") || !(in_ >> version_)) return ParseError("version");
    if (info) info->version = version_;
    if (version_ > kFormatVersion) return kNewerVersion;

    int siteCount = 0;
    try {
        if (sitesOnly) {
            SkipToSites();
        } else {
            Header();
            if (info) info->headerUnits = headerUnits_;
        }
        if (!ReadKey(in_, "number of sites") || !ReadCount(in_, siteCount)) {
            throw KeyFailure{"number of sites"};
        }
        if (siteCount > 0) CheckModifiedPeriod();
    } catch (const KeyFailure& failure) {
        return ParseError(failure.key);
    }

    p_.sites.clear();
    if (buffer_ != nullptr && threads_ > 1 && siteCount > 1 && ReadSitesInParallel(siteCount)) {
        if (info) info->siteThreads = std::min(threads_, siteCount);
        siteCount = 0;  // all read
    }
    std::size_t read = buffer_ != nullptr ? buffer_->Offset() : 0;  // told of up to here
    for (int k = 0; k < siteCount; ++k) {
        Site site;
        try {
            ReadSite(site, k);
        } catch (const KeyFailure& failure) {
            FitFlagsToColumns();
            return ParseError(failure.key);
        } catch (const InputError& e) {
            FitFlagsToColumns();
            const std::string message = e.Message() + " in file " + path_;
            Ui().ShowMessage(message);
            return message;
        } catch (const GenericError& e) {
            // The series refused a value: the site is as damaged as one
            // with a bad key.
            FitFlagsToColumns();
            return e.Message() + " in file " + path_ + "\n";
        }
        p_.sites.push_back(std::move(site));
        if (done_ && buffer_ != nullptr) {
            const std::size_t offset = buffer_->Offset();
            done_(read, offset);
            read = offset;
        }
    }

    if (Since(2.3f) && !ReadCustomOutputs(p_.customOutputs, in_)) {
        dropped_ = true;
        Ui().ShowMessage("Failed to read custom output.");
    }
    FitFlagsToColumns();
    if (info) info->whole = !dropped_;
    return {};
}

// Months outside the water years of the first and last stored years carry
// no data in a non-calendar year type.
void BlankOutsideYearTypes(Project& project) {
    for (Site& site : project.sites) {
        for (TimeData* series :
             {static_cast<TimeData*>(&site.pumpingRecords),
              static_cast<TimeData*>(&site.recordMeta), static_cast<TimeData*>(&site.wellRecords),
              static_cast<TimeData*>(&site.rechargeRecords)}) {
            try {
                series->BlankOutsideYearType(project.viewYearMode);
            } catch (const GenericError&) {
                // A series without a calendar scale has no months to blank.
            }
        }
    }
}

}  // namespace

std::string ReadProjectText(Project& project, std::istream& in, const std::string& path,
                            bool sitesOnly, ProjectFileInfo* info) {
    ProjectFileReader reader(project, in, path);
    return reader.Read(sitesOnly, info);
}

std::string ReadProjectMemory(Project& project, std::string_view text, const std::string& path,
                              bool sitesOnly, ProjectFileInfo* info, int threads,
                              const std::function<void(std::size_t, std::size_t)>& done) {
    TextStreamBuffer buffer(text);
    std::istream in(&buffer);
    ProjectFileReader reader(project, in, path);
    if (threads == 0) {
        // Below a few megabytes the threads would cost more than they save.
        constexpr std::size_t kParallelBytes = std::size_t{4} << 20;
        threads = text.size() >= kParallelBytes
                      ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))
                      : 1;
    }
    reader.AllowParallelSites(text, buffer, threads, done);
    return reader.Read(sitesOnly, info);
}

std::string ReadProject(Project& project, const std::string& path, bool skipOutput,
                        bool askYearType, bool sitesOnly, ProjectFileInfo* infoOut) {
    ProjectFileInfo local;
    ProjectFileInfo& info = infoOut ? *infoOut : local;
    info.whole = false;
    if (path.size() >= 4 && EndsWith(path, "txt")) {
        std::string answer = ImportText(project, path, sitesOnly, askYearType);
        if (answer == kConsumptionModelAnswer) {
            answer =
                ImportConsumptionModel(project, path, YearType::Calendar, sitesOnly, askYearType);
        }
        info.whole = answer.empty();
        return answer;
    }
    if (path.size() >= 4 && EndsWith(path, "sdf")) {
        std::string answer = ImportAmbrel(project, path, sitesOnly);
        info.whole = answer.empty();
        return answer;
    }
    if (EndsWith(path, "o")) {
        ReadModelOutput(project, path);
        info.whole = true;
        return {};
    }

    FileText file;
    if (!file.Load(path)) return UnableToOpenMessage("project file", path, file.Error());
    // The text of the sites read is given back as the reading goes: a
    // basin-wide daily file takes as much memory again as its sites.
    const std::string message =
        ReadProjectMemory(project, file.Text(), path, sitesOnly, &info, 0,
                          [&](std::size_t from, std::size_t to) { file.Done(from, to); });
    if (!message.empty()) return message;
    // The run goes on without the unit responses it could not read, but a
    // site that uses them then gets no depletion: the user is told.
    UrfReadProblem urf;
    if (!ReadUrfFile(project, path, info.version, info.headerUnits, &urf)) {
        if (const std::string warning = UrfWarning(project, UrfFilePath(path), urf);
            !warning.empty()) {
            Ui().ShowMessage(warning);
        }
    }
    BlankOutsideYearTypes(project);
    if (!skipOutput) ReadModelOutput(project, path);
    return {};
}

}  // namespace ruvola
