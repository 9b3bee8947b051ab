// Writes a basin-wide daily project for the whole-run benchmark: 100 sites
// (wells and recharge ponds over the infinite, alluvial, no-flow and
// effective-SDF conditions, a few with a stream segment and a few with a unit
// response function), 50 calendar years of daily records (1970-2019, 18,262
// days), every site shown in output, the run window the whole period. The
// numbers come from a fixed seed, so every run writes the same files.
//
//   make_basin [--every-site=CONDITION] NAME.dsi [SITES] [YEARS]
//
// writes NAME.dsi and its unit response function file beside it. SITES
// (default 100) and YEARS (default 50) make smaller or larger basins of the
// same mix. --every-site=infinite, streambed or leaky gives every site that
// condition instead (over the whole stream, the same records): the basins
// the streambed conditions are timed against the infinite aquifer with.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "common/well_units.h"
#include "project/project.h"
#include "project/project_file_writer.h"
#include "timeseries/calendar.h"
#include "timeseries/unit_constants.h"

using namespace ruvola;

namespace {

constexpr int kFirstYear = 1970;

// A small fixed-seed generator: the basin must not change between runs.
class Dice {
  public:
    explicit Dice(std::uint32_t seed) : state_(seed) {}
    // Uniform in [low, high).
    double Between(double low, double high) {
        state_ = state_ * 1664525u + 1013904223u;
        return low + (high - low) * (state_ >> 8) / 16777216.0;
    }

  private:
    std::uint32_t state_;
};

enum class Kind {
    Infinite,
    Alluvial,
    NoFlow,
    EffectiveSdf,
    InfiniteSegment,
    NoFlowSegment,
    AlluvialSegment,
    Urf,
};

// The mix of a basin of 100 sites, repeated for larger ones: mostly plain
// analytic sites, a few with a stream segment (the slow kind) and a few
// fitted from a ground-water model (unit response functions).
Kind KindOf(int k) {
    const int i = k % 100;
    if (i < 30) return Kind::Infinite;
    if (i < 48) return Kind::Alluvial;
    if (i < 63) return Kind::NoFlow;
    if (i < 78) return Kind::EffectiveSdf;
    if (i < 84) return i % 2 == 0 ? Kind::InfiniteSegment : Kind::NoFlowSegment;
    if (i < 85) return Kind::AlluvialSegment;
    if (i < 90) return Kind::Urf;
    return i % 2 == 0 ? Kind::Infinite : Kind::EffectiveSdf;
}

// The condition --every-site gives every site, or none.
enum class EverySite { Mix, Infinite, Streambed, Leaky };

// The streambed and aquitard of a site, drawn for every site of an
// --every-site basin whatever the condition, so that such basins all have
// the same records.
void SetStreambed(Site& site, Dice& dice) {
    site.streambedConductance = dice.Between(0.5, 50);  // feet per day
    site.aquitardConductivity = dice.Between(0.01, 0.5);
    site.aquitardThickness = dice.Between(5, 50);
    site.streambedToAquitardBottom = dice.Between(1, 5);
    site.aquitardSpecificYield = dice.Between(0.05, 0.25);
    site.streamWidth = dice.Between(10, 80);
}

void SetAquifer(Site& site, Kind kind, Dice& dice) {
    site.transmissivity = dice.Between(30000, 150000);  // gallons per day per foot
    site.specificYield = dice.Between(0.12, 0.25);
    site.distanceToStream = dice.Between(300, 4000);  // feet
    site.distanceToParallelBoundary = site.distanceToStream + dice.Between(1000, 8000);
    site.distanceToPerpendicularBoundary = dice.Between(1000, 6000);
    site.effectiveSdf = dice.Between(20, 400);  // days
    switch (kind) {
        case Kind::Infinite:
        case Kind::InfiniteSegment:
            site.boundaryCondition = BoundaryCondition::InfiniteAquifer;
            break;
        case Kind::Alluvial:
        case Kind::AlluvialSegment:
            site.boundaryCondition = BoundaryCondition::AlluvialAquifer;
            break;
        case Kind::NoFlow:
        case Kind::NoFlowSegment:
            site.boundaryCondition = BoundaryCondition::NoFlow;
            break;
        case Kind::EffectiveSdf:
            site.boundaryCondition = BoundaryCondition::EffectiveSdf;
            break;
        case Kind::Urf:
            site.boundaryCondition = BoundaryCondition::Urf;
            break;
    }
    if (kind == Kind::InfiniteSegment || kind == Kind::NoFlowSegment) {
        site.useStreamSegment = true;
        site.segmentStart = -dice.Between(500, 3000);  // feet along the stream
        site.segmentEnd = dice.Between(500, 3000);
    } else if (kind == Kind::AlluvialSegment) {
        site.useStreamSegment = true;
        site.segmentStart = -99999;  // open upstream
        site.segmentEnd = dice.Between(500, 3000);
    }
    if (kind == Kind::Urf) {
        // Ten years of daily response, lagged and spread over months, 90 % of
        // the water reaching the stream.
        const double lag = dice.Between(10, 60);
        double total = 0.0;
        site.dailyUrf.resize(3650);
        for (std::size_t j = 0; j < site.dailyUrf.size(); ++j) {
            const double t = static_cast<double>(j) + 0.5;
            site.dailyUrf[j] = t * std::exp(-t / lag);
            total += site.dailyUrf[j];
        }
        for (double& v : site.dailyUrf)
            v = std::round(v / total * 0.9 * 1e9) / 1e9;
    }
}

// An irrigation well: pumping in spells during the growing season, harder in
// dry years and in midsummer, idle in winter. The records hold the
// consumptive use (70 % of what the well pumps).
void FillWell(Site& site, int lastYear, Dice& dice) {
    const double peakGpm = dice.Between(200, 1500);
    const double efficiency = 0.7;
    for (int year = kFirstYear; year <= lastYear; ++year) {
        const double demand = dice.Between(0.7, 1.3);
        int day = 0;
        bool on = false;
        for (int m = 0; m < 12; ++m) {
            site.wellRecords.SetValueDate(YearType::Calendar, WellPumpingTD::kAppEfficiency,
                                          efficiency, year, m);
            for (int d = 0; d < DaysInMonth(m, year, YearType::Calendar); ++d, ++day) {
                const bool season = day >= 105 && day < 275;
                const double phase = (day - 105) / 170.0;
                // A spell of pumping starts or stops now and then.
                if (dice.Between(0, 1) < 0.15) on = !on;
                const double gpm = season && on
                                       ? peakGpm * demand *
                                             (0.4 + 0.6 * std::sin(std::numbers::pi * phase)) *
                                             dice.Between(0.9, 1.1)
                                       : 0.0;
                const double grossAcreFeet = gpm * kAcreFeetPerDayPerGpm;
                site.wellRecords.SetValueDate(YearType::Calendar, WellPumpingTD::kQ, grossAcreFeet,
                                              year, m, d);
                site.wellRecords.SetValueDate(YearType::Calendar, WellPumpingTD::kIsOn,
                                              gpm > 0 ? 1 : 0, year, m, d);
                site.pumpingRecords.SetValueDate(YearType::Calendar, PumpingRecTD::kQ,
                                                 efficiency * gpm, year, m, d);
            }
        }
    }
}

// A recharge pond fed from a ditch in winter and spring.
void FillPond(Site& site, int lastYear, Dice& dice) {
    const double peakAcreFeet = dice.Between(1, 8);  // a day
    const double acres = dice.Between(3, 20);
    constexpr double kSeason[12] = {0.9, 0.8, 0.6, 0.3, 0, 0, 0, 0, 0, 0.2, 0.7, 1.0};
    for (int year = kFirstYear; year <= lastYear; ++year) {
        const double supply = dice.Between(0.5, 1.3);
        for (int m = 0; m < 12; ++m) {
            RechargeTD& r = site.rechargeRecords;
            r.SetValueDate(YearType::Calendar, RechargeTD::kEomStorage, 0, year, m);
            r.SetValueDate(YearType::Calendar, RechargeTD::kAcres, acres, year, m);
            r.SetValueDate(YearType::Calendar, RechargeTD::kPondEvap, 0, year, m);
            r.SetValueDate(YearType::Calendar, RechargeTD::kDaysEvap, 0, year, m);
            for (int d = 0; d < DaysInMonth(m, year, YearType::Calendar); ++d) {
                const double inflows = peakAcreFeet * kSeason[m] * supply * dice.Between(0.6, 1.2);
                const double outflows = 0.05 * inflows;
                r.SetValueDate(YearType::Calendar, RechargeTD::kInflows, inflows, year, m, d);
                r.SetValueDate(YearType::Calendar, RechargeTD::kOutflows, outflows, year, m, d);
                site.pumpingRecords.SetValueDate(YearType::Calendar, PumpingRecTD::kVolume,
                                                 inflows - outflows, year, m, d);
            }
        }
    }
}

Project Basin(int siteCount, int years, EverySite every) {
    const int lastYear = kFirstYear + years - 1;
    Project project;
    project.displayMode = DisplayMode::Modified;
    project.viewYearMode = YearType::Calendar;
    project.startYear = project.historicalStartYear = project.runStartYear = kFirstYear;
    project.endYear = project.historicalEndYear = project.runEndYear = lastYear;
    project.runIgnoreYear = lastYear;
    project.SetTimeUnits(TimeUnits::Days);

    Dice dice(19700101u);
    for (int k = 0; k < siteCount; ++k) {
        const Kind kind = KindOf(k);
        const bool recharge = k % 10 == 9;
        const std::string name = (recharge ? "Pond " : "Well ") + std::to_string(k + 1);
        Site& site = project.sites[static_cast<std::size_t>(project.AddSite(name, ""))];
        site.SetPumpingType(recharge ? PumpingType::Recharge : PumpingType::Irrigation);
        SetAquifer(site, kind, dice);
        if (every != EverySite::Mix) {
            SetStreambed(site, dice);
            site.useStreamSegment = false;
            site.dailyUrf.clear();
            site.boundaryCondition =
                every == EverySite::Infinite    ? BoundaryCondition::InfiniteAquifer
                : every == EverySite::Streambed ? BoundaryCondition::StreambedResistance
                                                : BoundaryCondition::LeakyAquitard;
        }
        if (recharge) {
            FillPond(site, lastYear, dice);
        } else {
            FillWell(site, lastYear, dice);
        }
        // A daily record is one day long and carries no metadata.
        site.pumpingRecords.FillYears(PumpingRecTD::kDelt, 1.0);
        site.recordMeta.FillYears(MetaDataTD::kMeta, 0.0);
    }
    return project;
}

int Count(const char* text, int low, int high, const char* what) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || n < low || n > high) {
        std::cerr << "make_basin: " << what << " must be a whole number from " << low << " to "
                  << high << "\n";
        std::exit(2);
    }
    return static_cast<int>(n);
}

}  // namespace

const char* const kUsage =
    "Usage: make_basin [--every-site=CONDITION] NAME.dsi [SITES] [YEARS]\n"
    "Writes a basin-wide daily project for the whole-run benchmark: NAME.dsi and\n"
    "its unit response function file beside it, SITES wells and recharge ponds\n"
    "(default 100) over YEARS years of daily records (default 50).\n"
    "  --every-site=CONDITION  every site infinite, streambed or leaky (the\n"
    "                          same records; no segments, no unit responses)\n"
    "  -h, --help  show this text\n";

int main(int argc, char** argv) {
    std::vector<std::string> words;
    EverySite every = EverySite::Mix;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "-h" || word == "--help") {
            std::cout << kUsage;
            return 0;
        }
        const std::string option = "--every-site=";
        if (word.compare(0, option.size(), option) == 0) {
            const std::string condition = word.substr(option.size());
            if (condition == "infinite") {
                every = EverySite::Infinite;
            } else if (condition == "streambed") {
                every = EverySite::Streambed;
            } else if (condition == "leaky") {
                every = EverySite::Leaky;
            } else {
                std::cerr << "make_basin: --every-site takes infinite, streambed or leaky, not "
                          << condition << "\n";
                return 2;
            }
            continue;
        }
        // No option is a file name: "--help" misspelt must not become a
        // project of that name.
        if (word.size() > 1 && word[0] == '-') {
            std::cerr << "make_basin: unknown option " << word << "\n" << kUsage;
            return 2;
        }
        words.push_back(word);
    }
    if (words.empty() || words.size() > 3) {
        std::cerr << kUsage;
        return 2;
    }
    const int sites = words.size() > 1 ? Count(words[1].c_str(), 1, 10000, "SITES") : 100;
    const int years = words.size() > 2 ? Count(words[2].c_str(), 1, 200, "YEARS") : 50;
    SetWellUnits(static_cast<int>(WellUnit::AcFt));
    Project project = Basin(sites, years, every);
    const std::string message = WriteProject(project, words[0]);
    if (!message.empty()) {
        std::cerr << message;
        return 1;
    }
    return 0;
}
