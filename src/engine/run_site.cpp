#include "engine/run_site.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/original_schedule.h"
#include "engine/responses.h"
#include "engine/responses_fast.h"
#include "engine/site_aquifer.h"
#include "engine/site_limits.h"
#include "engine/superposition_fast.h"
#include "engine/urf_convolution.h"
#include "engine/urf_convolution_fast.h"
#include "project/item_values.h"
#include "project/step_count.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

const std::vector<double>& SelectUrf(const Site& site) {
    return site.timeUnits == TimeUnits::Days ? site.dailyUrf : site.monthlyUrf;
}

namespace {

void CheckSizes(const Site& site, const StepGrid& grid) {
    const long long stored = site.pumpingRecords.TotalValueCount(PumpingRecTD::kQ);
    const long long cycles = std::max(site.cycleCount, 0);
    CheckScheduleSize(stored * cycles, kMaxScheduleRecords, "pumping records (records x cycles)");
    CheckScheduleSize(grid.stepCount, kMaxSiteSteps, "time steps");
}

}  // namespace

void CheckScheduleSize(const Site& site) {
    CheckSizes(site, StepCount(site));
}

void RunSite(Site& site, bool useAverage, ErfcPair kernel, DisplayMode mode,
             Superposition superpose) {
    const StepGrid grid = StepCount(site);
    CheckSizes(site, grid);
    const StepDays stepDays(site, useAverage, mode);
    const DaysPerStep days = stepDays.View();
    const double sign = site.pumpingType == PumpingType::Recharge ? -1.0 : 1.0;
    const PumpingSchedule records = ExpandSchedule(site);
    const int stepLength = grid.stepLength;
    const std::size_t n = static_cast<std::size_t>(grid.stepCount);
    const std::size_t recordCount = records.rates.size();

    // The schedule: volumes pumped in acre-feet and the whole time at the end
    // of every record, which places its switch-off.
    site.schedule.clear();
    site.schedule.reserve(recordCount);
    std::vector<long long> endSteps(recordCount);
    double cumulativeVolume = 0.0;
    long long cumulativeTime = 0;
    for (std::size_t r = 0; r < recordCount; ++r) {
        const double q = records.rates[r];
        const double length = records.lengths[r];
        const double volume = days(r) * q * length * kAcreFeetPerDayPerGpm;
        cumulativeVolume += volume;
        cumulativeTime = WholeUnits(length + static_cast<double>(cumulativeTime));
        site.schedule.push_back(
            {q, length, static_cast<double>(cumulativeTime), volume, cumulativeVolume});
        endSteps[r] = cumulativeTime / stepLength;
    }

    // Depletion rate D (gallons per minute) and cumulative depletion V (gallons
    // per minute x days) at the end of every step.
    std::vector<double> rate(n, 0.0);
    std::vector<double> volume(n, 0.0);
    // The fast superposition brings the fast forms of the other steps with it;
    // any other superposition runs on the literal arithmetic.
    const bool fast = superpose == &SuperposeFast;
    if (site.boundaryCondition == BoundaryCondition::Urf) {
        if (fast) {
            ConvolveUrfFast(SelectUrf(site), records.rates, stepLength, sign, days, volume);
        } else {
            ConvolveUrf(SelectUrf(site), records.rates, stepLength, sign, days, volume);
        }
    } else {
        std::vector<double> rateResponse(n), volumeResponse(n);
        StepTiming timing;
        timing.stepLength = stepLength;
        timing.days = days;
        timing.firstPumpingRecord = FirstPumpingRecord(records.rates);
        if (fast) {
            ComputeResponsesFast(AquiferInputsOf(site), timing, kernel, rateResponse,
                                 volumeResponse);
        } else {
            ComputeResponses(AquiferInputsOf(site), timing, kernel, rateResponse, volumeResponse);
        }
        SuperpositionInputs in;
        in.rates = records.rates;
        in.endSteps = endSteps;
        in.rateResponse = rateResponse;
        in.volumeResponse = volumeResponse;
        in.stepLength = stepLength;
        in.sign = sign;
        in.days = days;
        superpose(in, rate, volume);
    }

    if (mode == DisplayMode::Original) site.output.SetSingleYearLength(grid.stepCount);
    site.volumeUnits = "acre-feet";
    site.depletion.clear();
    if (site.printoutInterval < 1 || n == 0) return;

    // With a single record the depletion is also a share of what is pumped. A
    // record that pumps nothing has no share (rather than 0/0).
    const bool single = recordCount == 1 && records.rates[0] != 0;
    const double q0 = single ? records.rates[0] : 0.0;
    site.depletion.reserve(n);
    // Step i's rate and volume are read before anything is written at i, so
    // the two arrays take the output items' values in their place.
    std::vector<double>& pumped = rate;
    std::vector<double>& depleted = volume;
    double previous = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double cumulative = kAcreFeetPerDayPerGpm * volume[i];
        DepletionStep row;
        row.time = static_cast<double>(i + 1) * stepLength;
        row.rate = rate[i];
        row.volume = cumulative;
        row.volumeThisStep = cumulative - previous;
        if (single) {
            row.ratePercent = sign * rate[i] * 100 / q0;
            row.volumePercent =
                100 * volume[i] / (days(i) * sign * q0 * stepLength * static_cast<double>(i + 1));
        }
        site.depletion.push_back(row);
        pumped[i] = i < recordCount ? site.schedule[i].volumePumped : 0.0;
        depleted[i] = row.volumeThisStep;
        previous = cumulative;
    }
    WriteItemValues(site.output, OutputDataTD::kVolumePumped, pumped);
    WriteItemValues(site.output, OutputDataTD::kDepletionVolume, depleted);
}

}  // namespace ruvola
