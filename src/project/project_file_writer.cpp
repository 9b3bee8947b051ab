#include "project/project_file_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <iostream>
#include <limits>
#include <string_view>
#include <vector>

#include "common/well_units.h"
#include "project/atomic_file.h"
#include "project/custom_output_file.h"
#include "project/project_file_format.h"
#include "project/urf_file.h"

namespace ruvola {

namespace {

// A real as the reader can take it back: a stream cannot read "nan" or
// "inf", and one such word would make the whole site unreadable. Not a
// number is written as the missing value; an infinity as the largest double,
// which reads back as the same float infinity.
double Writable(double v) {
    if (std::isnan(v)) return kMissingValue;
    if (std::isinf(v)) {
        return v > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    }
    return v;
}

// A record's meta number, truncated to an integer; values outside the
// integer range are clamped (a float beyond it has no integer), and not a
// number is the missing value.
int TruncatedInt(double v) {
    if (std::isnan(v)) return static_cast<int>(kMissingValue);
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Every stored value of an item, year by year, as one list.
std::vector<float> Flatten(const TimeData& series, int item) {
    std::vector<float> values;
    if (item >= series.ItemCount()) return values;
    for (const std::vector<float>& row : series.Item(item).years)
        values.insert(values.end(), row.begin(), row.end());
    return values;
}

// The i-th value of a flattened item, or the missing value past its end.
double At(const std::vector<float>& values, size_t i) {
    return i < values.size() ? static_cast<double>(values[i]) : kMissingValue;
}

// Whether a site's condition reads what only a version 3.0 file holds.
bool NeedsVersion3(const Project& p) {
    return std::any_of(p.sites.begin(), p.sites.end(), [](const Site& s) {
        return s.boundaryCondition == BoundaryCondition::StreambedResistance ||
               s.boundaryCondition == BoundaryCondition::LeakyAquitard;
    });
}

class Writer {
  public:
    explicit Writer(std::ostream& out) : out_(out) { out_.precision(6); }

    // A record line: `key`, then the reals as the stream writes them at its
    // precision ("%g" with that many significant digits) separated by blanks,
    // then the integers, and a line end; by the faster conversion and in one
    // write, for a daily project holds millions of them.
    void RecordLine(std::string_view key, std::initializer_list<double> reals,
                    std::initializer_list<int> ints = {}) {
        char text[256];
        char* at = text;
        char* const end = text + sizeof text;
        at = std::copy(key.begin(), key.end(), at);
        const int precision = static_cast<int>(out_.precision());
        bool first = true;
        for (const double v : reals) {
            if (!first) *at++ = ' ';
            first = false;
            at = std::to_chars(at, end, v, std::chars_format::general, precision).ptr;
        }
        for (const int v : ints) {
            if (!first) *at++ = ' ';
            first = false;
            at = std::to_chars(at, end, v).ptr;
        }
        *at++ = '\n';
        out_.write(text, at - text);
    }

    void Line(const char* key, int value) { out_ << key << '=' << value << '\n'; }
    void Line(const char* key, bool value) { Line(key, value ? 1 : 0); }
    void Line(const char* key, double value) { out_ << key << '=' << Writable(value) << '\n'; }
    void Line(const char* key, const std::string& value) { out_ << key << '=' << value << '\n'; }

    void Years(const char* key, const std::vector<int>& years) {
        out_ << key << '=' << years.size() << '\n';
        for (int year : years)
            out_ << year << ' ';
        out_ << '\n';
    }

    void Header(const Project& p) {
        version3_ = NeedsVersion3(p);
        out_ << "version=" << (version3_ ? kNewestVersionText : kClassicVersionText) << '\n';
        Line("start year", p.startYear);
        Line("historical start year", p.historicalStartYear);
        Line("historical end year", p.historicalEndYear);
        Line("end year", p.endYear);
        Line("synth label", p.synthLabel);
        Line("presynth label", p.presynthLabel);
        Line("synth mode", static_cast<int>(p.synthMode));
        Line("presynth mode", static_cast<int>(p.presynthMode));
        Years("number of synth years", p.synthYears);
        Years("number of presynth years", p.presynthYears);
        Line("view year mode", static_cast<int>(p.viewYearMode));
        Line("display mode", static_cast<int>(p.displayMode));
        // A project without a time scale yet (no site read, none chosen; an
        // Original-mode project never gets one) writes Days, the scale its
        // first added site gets. The reader does not apply this line.
        const TimeUnits units = p.timeUnits == TimeUnits::NotSet ? TimeUnits::Days : p.timeUnits;
        Line("time units", static_cast<int>(units));
        Line("use average days per month", p.useAverageDaysPerMonth);
        Line("URF uses monthly values for daily calculation", p.urfUsesMonthlyValues);
        Line("use new error function", p.useNewErrorFunction);
        out_ << "run start=" << p.runStartYear << ' ' << p.runStartMonth << '\n';
        Line("run end", p.runEndYear);
        out_ << "run ignore year=" << p.runIgnoreYear << ' ' << p.runIgnoreMonth << '\n';
        Line("use run ignore year", p.useRunIgnoreYear);
        out_ << "projected data multipliers=";
        for (double m : p.projectedDataMultipliers)
            out_ << Writable(m) << ' ';
        out_ << '\n';
        Line("copy includes header", p.copyIncludesHeader);
        Line("number of sites", static_cast<int>(p.sites.size()));
    }

    void SiteBlock(const Site& s) {
        Line("header1", s.name);
        Line("header2", s.description);
        Line("pumping type",
             std::string(s.pumpingType == PumpingType::Irrigation ? "irrigation" : "recharge"));
        Line("boundary condition", static_cast<int>(s.boundaryCondition));
        Line("compute depletion for segment", s.computeDepletionForSegment);
        Line("transmissivity (tr)", s.transmissivity);
        Line("specific yield (s)", s.specificYield);
        Line("distance from well to stream (dxx)", s.distanceToStream);
        Line("time units", static_cast<int>(s.timeUnits));
        Line("number of time units between printouts (tbp)", s.printoutInterval);
        Line("number of cycles (seasons) to be simulated (nc)", s.cycleCount);
        Line("effective sdf", s.effectiveSdf);
        Line("distance from the stream to the parallel impermeable boundary (w)",
             s.distanceToParallelBoundary);
        Line("distance between well and no flow boundary (b)", s.distanceToPerpendicularBoundary);
        Line("calculate depletion for segment of stream (zzseg)", s.useStreamSegment);
        out_ << "length of stream (z1, z2)=" << Writable(s.segmentStart) << ' '
             << Writable(s.segmentEnd) << '\n';
        if (version3_) {
            Line("streambed conductance (lambda)", s.streambedConductance);
            out_ << "aquitard (kprime, bprime, bdouble, sigma, width)="
                 << Writable(s.aquitardConductivity) << ' ' << Writable(s.aquitardThickness) << ' '
                 << Writable(s.streambedToAquitardBottom) << ' '
                 << Writable(s.aquitardSpecificYield) << ' ' << Writable(s.streamWidth) << '\n';
        }

        const std::vector<float> q = Flatten(s.pumpingRecords, PumpingRecTD::kQ);
        const std::vector<float> delt = Flatten(s.pumpingRecords, PumpingRecTD::kDelt);
        const std::vector<float> meta = Flatten(s.recordMeta, MetaDataTD::kMeta);
        Line("number of pumping records", static_cast<int>(q.size()));
        // From here on every value is a stored series value: written in
        // full so it reads back exactly.
        if (s.pumpingRecords.YearCount() > 0) out_.precision(20);
        for (size_t i = 0; i < q.size(); ++i) {
            RecordLine("delt,q,meta=", {Writable(At(delt, i)), Writable(At(q, i))},
                       {TruncatedInt(At(meta, i))});
        }

        if (s.pumpingType == PumpingType::Irrigation) {
            WellBlock(s.wellRecords);
        } else {
            RechargeBlock(s.rechargeRecords);
        }

        Line("Number of output values", static_cast<int>(s.showInOutput.size()));
        for (bool shown : s.showInOutput)
            Line("Output value", std::string(shown ? "yes" : "no"));
    }

    void WellBlock(const WellPumpingTD& w) {
        Line("well pumping units", WellUnits());
        const std::vector<float> q = Flatten(w, WellPumpingTD::kQ);
        const std::vector<float> isOn = Flatten(w, WellPumpingTD::kIsOn);
        const std::vector<float> efficiency = Flatten(w, WellPumpingTD::kAppEfficiency);
        Line("well pumping recs (daily/monthly)", static_cast<int>(q.size()));
        for (size_t i = 0; i < q.size(); ++i) {
            RecordLine("q, is on=", {Writable(At(q, i)), Writable(At(isOn, i))});
        }
        Line("well pumping recs (monthly)", static_cast<int>(efficiency.size()));
        for (float e : efficiency)
            Line("app efficiency", static_cast<double>(e));
    }

    void RechargeBlock(const RechargeTD& r) {
        const std::vector<float> in = Flatten(r, RechargeTD::kInflows);
        const std::vector<float> out = Flatten(r, RechargeTD::kOutflows);
        Line("recharge recs (daily/monthly)", static_cast<int>(in.size()));
        for (size_t i = 0; i < in.size(); ++i) {
            RecordLine("inflows, outflows=", {Writable(At(in, i)), Writable(At(out, i))});
        }
        const std::vector<float> storage = Flatten(r, RechargeTD::kEomStorage);
        const std::vector<float> acres = Flatten(r, RechargeTD::kAcres);
        const std::vector<float> evap = Flatten(r, RechargeTD::kPondEvap);
        const std::vector<float> days = Flatten(r, RechargeTD::kDaysEvap);
        Line("recharge recs (monthly)", static_cast<int>(storage.size()));
        for (size_t j = 0; j < storage.size(); ++j) {
            out_ << "EOMstorage, acres, pond_evap, days_evap=" << Writable(At(storage, j)) << ' '
                 << Writable(At(acres, j)) << ' ' << Writable(At(evap, j)) << ' '
                 << Writable(At(days, j)) << '\n';
        }
    }

  private:
    std::ostream& out_;
    bool version3_ = false;  // the site blocks carry the streambed and aquitard lines
};

}  // namespace

void WriteProjectText(const Project& project, std::ostream& out) {
    const std::streamsize oldPrecision = out.precision();
    Writer writer(out);
    writer.Header(project);
    for (const Site& site : project.sites)
        writer.SiteBlock(site);
    WriteCustomOutputs(project.customOutputs, out);
    out.precision(oldPrecision);
}

ProjectFileSave::ProjectFileSave(const std::string& path)
    : path_(path), urfPath_(UrfFilePath(path)), file_(path), urf_(urfPath_) {}

std::string ProjectFileSave::Write(const Project& project) {
    if (!file_.IsOpen()) {
        return "Unable to open output save file " + path_ + " (" + file_.Error() + ")\n";
    }
    if (!urf_.IsOpen()) return UrfOpenMessage(urfPath_, urf_.Error());
    WriteProjectText(project, file_.Stream());
    WriteUrfText(project, urf_.Stream());
    if (!file_.Prepare()) return FailureMessage(&file_);
    if (!urf_.Prepare()) return FailureMessage(&urf_);
    return {};
}

std::string ProjectFileSave::FailureMessage(const AtomicFile* failed) const {
    if (failed == &urf_) return UrfWriteMessage(urfPath_, urf_.Error());
    return "Unable to write output save file " + path_ + " (" + file_.Error() + ")\n";
}

std::string ProjectFileSave::Commit() {
    AtomicFile* failed = nullptr;
    if (CommitAll({&urf_, &file_}, failed)) return {};
    return FailureMessage(failed);
}

std::string SaveProjectFiles(Project& project, const std::string& path) {
    ProjectFileSave save(path);
    std::string message = save.Write(project);
    if (message.empty()) message = save.Commit();
    if (message.empty()) project.name = ProjectNameFromPath(path);
    return message;
}

std::string WriteProject(Project& project, const std::string& path) {
    const std::string message = SaveProjectFiles(project, path);
    std::cerr << message;
    return message;
}

}  // namespace ruvola
