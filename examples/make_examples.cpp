// Writes the example projects of this folder (project files and their unit
// response function files). The data are made up but plausible: alluvial
// aquifers with transmissivities of 40,000 to 200,000 gallons per day per
// foot, specific yields of 0.15 to 0.25, wells a few hundred to a few
// thousand feet from the stream, irrigation pumping in summer and recharge
// in winter, varying from year to year. The numbers come from a fixed seed,
// so every run writes the same files.
//
//   cmake --build build --target make_examples
//   (cd examples && ../build/bin/make_examples)

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "common/well_units.h"
#include "project/change_period.h"
#include "project/forecast_label.h"
#include "project/project.h"
#include "project/project_file_writer.h"
#include "timeseries/calendar.h"
#include "timeseries/unit_constants.h"

using namespace ruvola;

namespace {

// A small fixed-seed generator: the examples must not change between runs.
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

// Share of a season's water in each calendar month.
constexpr double kIrrigationSeason[12] = {0, 0, 0, 0.15, 0.55, 0.85, 1.0, 0.95, 0.6, 0.1, 0, 0};
constexpr double kRechargeSeason[12] = {0.9, 0.8, 0.6, 0.3, 0, 0, 0, 0, 0, 0.2, 0.7, 1.0};

struct Aquifer {
    BoundaryCondition condition;
    double transmissivity;  // gallons per day per foot
    double specificYield;
    double toStream;        // feet
    double toBoundary = 0;  // feet: parallel (alluvial) or perpendicular (no flow)
    double sdfDays = 0;     // effective stream depletion factor
};

Site& NewSite(Project& project, const std::string& name, const std::string& description,
              PumpingType type, const Aquifer& aquifer) {
    Site& site = project.sites[static_cast<size_t>(project.AddSite(name, description))];
    site.SetPumpingType(type);
    site.boundaryCondition = aquifer.condition;
    site.transmissivity = aquifer.transmissivity;
    site.specificYield = aquifer.specificYield;
    site.distanceToStream = aquifer.toStream;
    if (aquifer.condition == BoundaryCondition::AlluvialAquifer)
        site.distanceToParallelBoundary = aquifer.toBoundary;
    if (aquifer.condition == BoundaryCondition::NoFlow)
        site.distanceToPerpendicularBoundary = aquifer.toBoundary;
    site.effectiveSdf = aquifer.sdfDays;
    return site;
}

// ---- A monthly project counted in irrigation years, with a forecast.

// A well pumping `peakGpm` in its peak month, scaled by the year's demand;
// 70 % of it is consumed. The model runs on the consumptive use.
void FillMonthlyWell(Site& site, double peakGpm, Dice& dice, const std::vector<double>& demand,
                     int firstYear, int lastYear) {
    for (int year = firstYear; year <= lastYear; ++year) {
        const double yearDemand = demand[static_cast<size_t>(year - firstYear)];
        for (int m = 0; m < 12; ++m) {
            const bool inWaterYears = year > firstYear || m >= 10;
            const int days = DaysInMonth(m, year, YearType::Calendar);
            const double share = inWaterYears ? kIrrigationSeason[m] * yearDemand : 0.0;
            const double gpm = share > 0 ? peakGpm * share * dice.Between(0.9, 1.1) : 0.0;
            const double grossAcreFeet = gpm * days * kAcreFeetPerDayPerGpm;
            const double efficiency = 0.7;
            site.wellRecords.SetValueDate(YearType::Calendar, WellPumpingTD::kQ, grossAcreFeet,
                                          year, m);
            site.wellRecords.SetValueDate(YearType::Calendar, WellPumpingTD::kAppEfficiency,
                                          efficiency, year, m);
            site.wellRecords.SetValueDate(YearType::Calendar, WellPumpingTD::kIsOn,
                                          gpm > 0 ? days : 0, year, m);
            site.pumpingRecords.SetValueDate(YearType::Calendar, PumpingRecTD::kVolume,
                                             efficiency * grossAcreFeet, year, m);
        }
    }
}

// A pond taking ditch water in winter: inflows less a little seepage back to
// the ditch and less evaporation from its surface is what it recharges.
void FillMonthlyPond(Site& site, double peakAcreFeet, double acres, Dice& dice,
                     const std::vector<double>& supply, int firstYear, int lastYear) {
    constexpr double evaporationInches[12] = {0.8, 1.1, 2.0, 3.2, 4.5, 5.8,
                                              6.4, 5.6, 4.2, 2.8, 1.4, 0.9};
    for (int year = firstYear; year <= lastYear; ++year) {
        const double yearSupply = supply[static_cast<size_t>(year - firstYear)];
        for (int m = 0; m < 12; ++m) {
            const bool inWaterYears = year > firstYear || m >= 10;
            const int days = DaysInMonth(m, year, YearType::Calendar);
            const double inflows = inWaterYears ? peakAcreFeet * kRechargeSeason[m] * yearSupply *
                                                      dice.Between(0.85, 1.15)
                                                : 0.0;
            const double outflows = 0.05 * inflows;
            const double wetDays = inflows > 0 ? days : 0;
            const double evaporation = acres * evaporationInches[m] / 12 * wetDays / days;
            RechargeTD& r = site.rechargeRecords;
            r.SetValueDate(YearType::Calendar, RechargeTD::kInflows, inflows, year, m);
            r.SetValueDate(YearType::Calendar, RechargeTD::kOutflows, outflows, year, m);
            r.SetValueDate(YearType::Calendar, RechargeTD::kEomStorage, 0, year, m);
            r.SetValueDate(YearType::Calendar, RechargeTD::kAcres, acres, year, m);
            r.SetValueDate(YearType::Calendar, RechargeTD::kPondEvap, evaporationInches[m], year,
                           m);
            r.SetValueDate(YearType::Calendar, RechargeTD::kDaysEvap, wetDays, year, m);
            const double net = std::max(0.0, inflows - outflows - evaporation);
            site.pumpingRecords.SetValueDate(YearType::Calendar, PumpingRecTD::kVolume, net, year,
                                             m);
        }
    }
}

Project IrrigationMonthly() {
    // Water years 2006 to 2020 measured, 2021 to 2025 forecast as the average
    // of the last five measured years. A water year runs from November to
    // October and is stored from the calendar year before its label.
    const int first = 2005, historicalEnd = 2020, end = 2025;
    Project project;
    project.displayMode = DisplayMode::Modified;
    project.viewYearMode = YearType::Irrigation;
    project.startYear = project.historicalStartYear = project.runStartYear = first;
    project.endYear = project.historicalEndYear = project.runEndYear = historicalEnd;
    project.runIgnoreYear = historicalEnd;
    project.runStartMonth = 0;               // November
    project.useAverageDaysPerMonth = false;  // run in daily steps
    project.SetTimeUnits(TimeUnits::Months);
    project.customOutputs.Resize(2);
    project.customOutputs.SetLabel(1, "Augmentation Plan");
    project.customOutputs.SetDescription(1, "Wells and ponds of the Smith Farm augmentation plan");
    project.customOutputs.SetActive(1, true);

    Dice dice(20060101u);
    std::vector<double> demand, supply;
    for (int year = first; year <= historicalEnd; ++year) {
        demand.push_back(dice.Between(0.75, 1.25));  // dry years pump more
        supply.push_back(dice.Between(0.5, 1.3));    // wet winters recharge more
    }

    struct WellSpec {
        const char* name;
        const char* description;
        Aquifer aquifer;
        double peakGpm;
        bool inPlan;
    };
    const WellSpec wells[] = {
        {"Smith Farm Well 1",
         "Alluvial well on the north terrace",
         {BoundaryCondition::AlluvialAquifer, 80000, 0.2, 1200, 6000},
         950,
         true},
        {"Smith Farm Well 2",
         "Center pivot supply well",
         {BoundaryCondition::InfiniteAquifer, 45000, 0.15, 2500},
         700,
         true},
        {"River Bend Well",
         "Well near the bluff (no-flow boundary behind it)",
         {BoundaryCondition::NoFlow, 120000, 0.18, 800, 3000},
         1200,
         false},
        {"Mesa Ditch Well",
         "Supplemental well, stream depletion factor from a field study",
         {BoundaryCondition::EffectiveSdf, 60000, 0.2, 1800, 0, 75},
         500,
         false},
    };
    for (const WellSpec& w : wells) {
        Site& site = NewSite(project, w.name, w.description, PumpingType::Irrigation, w.aquifer);
        site.showInOutput = {true, w.inPlan};
        FillMonthlyWell(site, w.peakGpm, dice, demand, first, historicalEnd);
    }

    struct PondSpec {
        const char* name;
        const char* description;
        Aquifer aquifer;
        double peakAcreFeet;
        double acres;
    };
    const PondSpec ponds[] = {
        {"North Recharge Pond",
         "Fed from the Mesa Ditch in winter",
         {BoundaryCondition::InfiniteAquifer, 150000, 0.25, 3000},
         140,
         12},
        {"Lower Recharge Pond",
         "Between the river and the valley wall",
         {BoundaryCondition::AlluvialAquifer, 200000, 0.2, 600, 9000},
         90,
         8},
    };
    for (const PondSpec& p : ponds) {
        Site& site = NewSite(project, p.name, p.description, PumpingType::Recharge, p.aquifer);
        site.showInOutput = {true, true};
        FillMonthlyPond(site, p.peakAcreFeet, p.acres, dice, supply, first, historicalEnd);
    }

    // The post-end forecast, as the properties dialog applies it.
    const std::vector<int> sources = {2016, 2017, 2018, 2019, 2020};
    ChangePeriod(project, first, end, -1, ForecastMode::Average, &sources, 2);
    project.synthMode = ForecastMode::Average;
    project.synthYears = sources;
    project.synthLabel = ForecastLabel(ForecastMode::Average, sources);
    project.historicalEndYear = historicalEnd;
    project.runIgnoreYear = end;
    return project;
}

// ---- A daily project.

Project DailyWells() {
    const int first = 2011, last = 2020;
    Project project;
    project.displayMode = DisplayMode::Modified;
    project.viewYearMode = YearType::Calendar;
    project.startYear = project.historicalStartYear = project.runStartYear = first;
    project.endYear = project.historicalEndYear = project.runEndYear = last;
    project.runIgnoreYear = last;
    project.SetTimeUnits(TimeUnits::Days);

    Dice dice(20110101u);
    struct WellSpec {
        const char* name;
        Aquifer aquifer;
        double gpm;
    };
    const WellSpec wells[] = {
        {"Cottonwood Well A", {BoundaryCondition::InfiniteAquifer, 30000, 0.2, 450}, 600},
        {"Cottonwood Well B", {BoundaryCondition::AlluvialAquifer, 90000, 0.22, 1500, 5200}, 850},
        {"Gravel Pit Well", {BoundaryCondition::EffectiveSdf, 70000, 0.18, 2200, 0, 120}, 400},
    };
    for (const WellSpec& w : wells) {
        Site& site = NewSite(project, w.name, "", PumpingType::Irrigation, w.aquifer);
        for (int year = first; year <= last; ++year) {
            for (int m = 0; m < 12; ++m) {
                site.wellRecords.SetValueDate(YearType::Calendar, WellPumpingTD::kAppEfficiency,
                                              0.75, year, m);
                for (int d = 0; d < DaysInMonth(m, year, YearType::Calendar); ++d) {
                    // Irrigation sets: pumping runs in spells of days during the
                    // season, rarely outside it.
                    const bool on = dice.Between(0, 1) < kIrrigationSeason[m] * 0.85;
                    const double gpm = on ? w.gpm * dice.Between(0.85, 1.05) : 0.0;
                    const double grossAcreFeet = gpm * kAcreFeetPerDayPerGpm;
                    site.wellRecords.SetValueDate(YearType::Calendar, WellPumpingTD::kQ,
                                                  grossAcreFeet, year, m, d);
                    site.wellRecords.SetValueDate(YearType::Calendar, WellPumpingTD::kIsOn,
                                                  on ? 1 : 0, year, m, d);
                    site.pumpingRecords.SetValueDate(YearType::Calendar, PumpingRecTD::kVolume,
                                                     0.75 * grossAcreFeet, year, m, d);
                }
            }
        }
    }

    // A recharge pond whose stream response was fitted from a ground-water
    // model: a daily unit response function, lagged and spread over months.
    Site& pond = NewSite(project, "Bluff Recharge Pond", "Response from the valley model",
                         PumpingType::Recharge, {BoundaryCondition::Urf, 100000, 0.2, 1000});
    double total = 0.0;
    for (int day = 0; day < 240; ++day) {
        const double t = day + 0.5;
        pond.dailyUrf.push_back(t * std::exp(-t / 30.0));
        total += pond.dailyUrf.back();
    }
    for (double& v : pond.dailyUrf)
        v = std::round(v / total * 0.92 * 1e6) / 1e6;  // 92 % reaches the stream in 240 days
    for (int year = first; year <= last; ++year) {
        for (int m = 0; m < 12; ++m) {
            for (int d = 0; d < DaysInMonth(m, year, YearType::Calendar); ++d) {
                const double inflows = kRechargeSeason[m] * 6.0 * dice.Between(0.6, 1.2);
                RechargeTD& r = pond.rechargeRecords;
                r.SetValueDate(YearType::Calendar, RechargeTD::kInflows, inflows, year, m, d);
                r.SetValueDate(YearType::Calendar, RechargeTD::kOutflows, 0, year, m, d);
                pond.pumpingRecords.SetValueDate(YearType::Calendar, PumpingRecTD::kVolume, inflows,
                                                 year, m, d);
            }
            pond.rechargeRecords.SetValueDate(YearType::Calendar, RechargeTD::kEomStorage, 0, year,
                                              m);
            pond.rechargeRecords.SetValueDate(YearType::Calendar, RechargeTD::kAcres, 5, year, m);
        }
    }
    return project;
}

// ---- Three wells alike but for how the stream meets the aquifer.

// The same aquifer and the same pumping for all three: a stream in full
// contact with the aquifer, a stream behind a silted bed, and a stream in a
// clay layer over the aquifer. The charts of the three wells' depletion show
// how much later, and how much less, the last two take from the stream.
Project StreambedWells() {
    const int first = 2016, last = 2020;
    Project project;
    project.displayMode = DisplayMode::Modified;
    project.viewYearMode = YearType::Calendar;
    project.startYear = project.historicalStartYear = project.runStartYear = first;
    project.endYear = project.historicalEndYear = project.runEndYear = last;
    project.runIgnoreYear = last;
    project.useAverageDaysPerMonth = true;  // monthly steps
    project.SetTimeUnits(TimeUnits::Months);

    const Aquifer aquifer{BoundaryCondition::InfiniteAquifer, 60000, 0.2, 1000};
    NewSite(project, "Open Channel Well", "Stream in full contact with the aquifer",
            PumpingType::Irrigation, aquifer);
    NewSite(project, "Silted Bed Well", "Stream behind a silted bed: 2 ft/day of conductance",
            PumpingType::Irrigation, aquifer);
    NewSite(project, "Clay Cap Well", "Stream in a clay layer over the aquifer, the same bed",
            PumpingType::Irrigation, aquifer);
    // References only once every site is in: adding one moves the others.
    Site& open = project.sites[0];
    Site& bed = project.sites[1];
    Site& clay = project.sites[2];
    bed.boundaryCondition = BoundaryCondition::StreambedResistance;
    bed.streambedConductance = 2;  // 0.2 ft/day through 3 ft of silt under a 30 ft wide stream
    clay.boundaryCondition = BoundaryCondition::LeakyAquitard;
    clay.aquitardConductivity = 0.2;     // feet per day, vertical
    clay.aquitardThickness = 20;         // feet
    clay.streambedToAquitardBottom = 3;  // feet: K' w / B'' is the silted bed's 2 ft/day
    clay.aquitardSpecificYield = 0.1;
    clay.streamWidth = 30;  // feet

    Dice dice(20160101u);
    for (int year = first; year <= last; ++year) {
        const double demand = dice.Between(0.8, 1.2);
        for (int m = 0; m < 12; ++m) {
            const int days = DaysInMonth(m, year, YearType::Calendar);
            const double gpm = 800 * kIrrigationSeason[m] * demand;
            const double acreFeet = gpm * days * kAcreFeetPerDayPerGpm;
            for (Site* site : {&open, &bed, &clay}) {
                site->wellRecords.SetValueDate(YearType::Calendar, WellPumpingTD::kQ, acreFeet,
                                               year, m);
                site->wellRecords.SetValueDate(YearType::Calendar, WellPumpingTD::kAppEfficiency,
                                               1.0, year, m);
                site->wellRecords.SetValueDate(YearType::Calendar, WellPumpingTD::kIsOn,
                                               gpm > 0 ? days : 0, year, m);
                site->pumpingRecords.SetValueDate(YearType::Calendar, PumpingRecTD::kVolume,
                                                  acreFeet, year, m);
            }
        }
    }
    return project;
}

// ---- A single well's pumping schedule (Original mode).

Project SingleWellSchedule() {
    Project project;
    project.displayMode = DisplayMode::Original;
    Site& site = project.sites[static_cast<size_t>(
        project.AddSite("Johnson Irrigation Well", "22 weeks on, 30 weeks off, eight seasons"))];
    site.SetTimeUnits(TimeUnits::Weeks);
    site.boundaryCondition = BoundaryCondition::AlluvialAquifer;
    site.transmissivity = 60000;
    site.specificYield = 0.2;
    site.distanceToStream = 1500;
    site.distanceToParallelBoundary = 5000;
    site.printoutInterval = 2;
    site.cycleCount = 8;
    site.pumpingRecords.InsertValue(-1, 800);  // gallons per minute
    site.pumpingRecords.SetValueAt(PumpingRecTD::kDelt, 0, 22);
    site.pumpingRecords.InsertValue(-1, 0);
    site.pumpingRecords.SetValueAt(PumpingRecTD::kDelt, 1, 30);
    for (int i = 0; i < 2; ++i) {
        site.recordMeta.InsertValue(-1, 0);
        site.wellRecords.InsertValue(-1, 0);
        site.wellRecords.SetValueAt(WellPumpingTD::kAppEfficiency, i, 1.0);
        site.wellRecords.SetValueAt(WellPumpingTD::kIsOn, i, 0);
    }
    return project;
}

// ---- A text exchange file, as a spreadsheet would hand one over.

// "valley_exchange.txt": a full project in the tab-delimited exchange format
// that File Open and quarnet_import read: a header (water years 2011 to 2020,
// monthly volumes, irrigation years, two output columns), then per site its
// parameter line and one line of twelve monthly acre-feet per water year,
// November first.
bool WriteValleyExchange(const char* file) {
    std::ofstream out(file, std::ios::binary);
    out << "2011\t2020\t2011\t2020\tMonthly\tIrrigation\tTotal\tUpper Reach\t"
           "Format is <start year>, <end year>, <start year of historical data>, <end year of "
           "historical data> <data scale: either \"Monthly\" or \"Daily\"> <year type: either "
           "\"Calendar\" or \"Irrigation\" or \"USGS\"> <Output Column 1> <Output Column 2>..."
           "\n";
    struct SiteSpec {
        const char* name;
        const char* description;
        bool well;
        const char* condition;
        double sdf, w, b, transmissivity, specificYield, x;
        bool upperReach;
        double peakAcreFeet;
    };
    const SiteSpec sites[] = {
        {"Valley Well 1", "Alluvial well below the canal", true, "alluvial aquifer", 0, 5000, 0,
         85000, 0.2, 900, true, 160},
        {"Valley Well 2", "Pivot well on the bench", true, "infinite aquifer", 0, 0, 0, 50000, 0.16,
         2400, true, 120},
        {"Bluff Well", "Well against the bluff", true, "no flow", 0, 0, 2500, 110000, 0.18, 700,
         false, 210},
        {"Ditch Well", "Stream depletion factor from a pumping test", true, "effective sdf", 90, 0,
         0, 0, 0, 0, false, 80},
        {"Canal Recharge Pond", "Fed from the canal in winter", false, "infinite aquifer", 0, 0, 0,
         140000, 0.24, 2800, true, 70},
    };
    Dice dice(20110301u);
    for (const SiteSpec& site : sites) {
        char line[512];
        std::snprintf(line, sizeof line,
                      "%s\t%s\t%g\t%s\t%g\t%g\t%g\t%g\t%g\t0\t0\t0\t%s\t1\t%d\t"
                      "format is name, description, sdf, type, W, B, T, S, X\n",
                      site.name, site.description, site.sdf, site.well ? "Well" : "Recharge",
                      site.w, site.b, site.transmissivity, site.specificYield, site.x,
                      site.condition, site.upperReach ? 1 : 0);
        out << line;
        for (int label = 2011; label <= 2020; ++label) {
            const double year = dice.Between(0.7, 1.3);
            out << label;
            for (int m = 0; m < 12; ++m) {
                const int calendarMonth = CalendarMonth(m, YearType::Irrigation);
                const double season =
                    site.well ? kIrrigationSeason[calendarMonth] : kRechargeSeason[calendarMonth];
                const double acreFeet =
                    season > 0 ? site.peakAcreFeet * season * year * dice.Between(0.9, 1.1) : 0.0;
                std::snprintf(line, sizeof line, "\t%.2f", acreFeet);
                out << line;
            }
            out << "\n";
        }
    }
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const char* const usage =
        "Usage: make_examples\n"
        "Writes the example projects (irrigation_monthly, daily_wells,\n"
        "single_well_schedule, streambed_wells: .dsi and .dsu files) into the\n"
        "current folder.\n"
        "  -h, --help  show this text\n";
    if (argc > 1) {
        const std::string word = argv[1];
        if (word == "-h" || word == "--help") {
            std::cout << usage;
            return 0;
        }
        std::cerr << "make_examples: unknown argument " << word << "\n" << usage;
        return 2;
    }
    SetWellUnits(static_cast<int>(WellUnit::AcFt));
    struct Example {
        const char* file;
        Project project;
    };
    Example examples[] = {
        {"irrigation_monthly.dsi", IrrigationMonthly()},
        {"daily_wells.dsi", DailyWells()},
        {"single_well_schedule.dsi", SingleWellSchedule()},
        {"streambed_wells.dsi", StreambedWells()},
    };
    int failures = 0;
    for (Example& e : examples) {
        // No record carries metadata in these examples; a daily or monthly
        // record is one time unit long.
        for (Site& site : e.project.sites) {
            site.recordMeta.FillYears(MetaDataTD::kMeta, 0.0);
            if (e.project.displayMode == DisplayMode::Modified)
                site.pumpingRecords.FillYears(PumpingRecTD::kDelt, 1.0);
        }
        const std::string message = WriteProject(e.project, e.file);
        if (!message.empty()) {
            std::cout << message;
            ++failures;
        } else {
            std::cout << "Wrote " << e.file << "\n";
        }
    }
    if (WriteValleyExchange("valley_exchange.txt")) {
        std::cout << "Wrote valley_exchange.txt\n";
    } else {
        std::cout << "Unable to write valley_exchange.txt\n";
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
