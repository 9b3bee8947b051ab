/*
 * Keeps a site's record series in step with its time units, calendar years and pumping type. The
 * type picks whether the recharge or the well series is handled along with the pumping records and
 * the metadata. A change of type goes through the time units first and then gives the chosen
 * series the years of the pumping records. Volume conversion stands apart and scales only the
 * results of the last run.
 */
#include "project/site.h"

#include "timeseries/unit_constants.h"

namespace ruvola {

void Site::SetTimeUnits(TimeUnits units) {
    if (units == TimeUnits::Days || units == TimeUnits::Months) {
        const TimeType t = TimeTypeOfUnits(units);
        const TimeType monthly = TimeType::Monthly;
        pumpingRecords.SetTimeTypes({t, t}, {Aggregation::Average, Aggregation::EndOfPeriod});
        recordMeta.SetTimeTypes({t}, {Aggregation::Sum});
        output.SetTimeTypes({t, t}, {Aggregation::Sum, Aggregation::Sum});
        if (pumpingType == PumpingType::Recharge) {
            // Each list has one entry per item, in item order. The last four recharge items stay
            // monthly even when t is daily.
            rechargeRecords.SetTimeTypes(
                {t, t, monthly, monthly, monthly, monthly},
                {Aggregation::Sum, Aggregation::Sum, Aggregation::Average, Aggregation::Average,
                 Aggregation::Average, Aggregation::Average});
        } else {
            wellRecords.SetTimeTypes({t, monthly, t},
                                     {Aggregation::Sum, Aggregation::Average, Aggregation::Sum});
        }
    }
    // Stored last, so a SetTimeTypes that throws leaves the old units in place.
    timeUnits = units;
}

void Site::SetPeriod(int startYear, int endYear) {
    pumpingRecords.Forecast(YearType::Calendar, startYear, endYear);
    recordMeta.Forecast(YearType::Calendar, startYear, endYear);
    if (pumpingType == PumpingType::Recharge) {
        rechargeRecords.Forecast(YearType::Calendar, startYear, endYear);
    } else {
        wellRecords.Forecast(YearType::Calendar, startYear, endYear);
    }
    pumpingRecords.FillYears(PumpingRecTD::kQ, 0.0);
    wellRecords.FillYears(WellPumpingTD::kQ, 0.0);
    wellRecords.FillYears(WellPumpingTD::kAppEfficiency, 0.0);
    for (int item = RechargeTD::kInflows; item <= RechargeTD::kDaysEvap; ++item) {
        rechargeRecords.FillYears(item, 0.0);
    }
}

void Site::SetPumpingType(PumpingType type) {
    pumpingType = type;
    SetTimeUnits(timeUnits);
    const bool recharge = type == PumpingType::Recharge;
    TimeData& series = recharge ? static_cast<TimeData&>(rechargeRecords) : wellRecords;
    // The same first year and count mean the same span, and the series keeps its values. With
    // pumping records for 2000 to 2002, a series of 2 years from 2000 fails this test and is
    // resized.
    if (series.FirstYear() == pumpingRecords.FirstYear() &&
        series.YearCount() == pumpingRecords.YearCount()) {
        return;
    }
    series.Forecast(YearType::Calendar, pumpingRecords.FirstYear(), pumpingRecords.LastYear());
    const int lastItem = recharge ? static_cast<int>(RechargeTD::kDaysEvap)
                                  : static_cast<int>(WellPumpingTD::kAppEfficiency);
    for (int item = 0; item <= lastItem; ++item)
        series.ReplaceMissing(item, 0.0);
}

void Site::ConvertVolumeUnits(bool toAcreFeet) {
    double factor = 1.0;
    if (volumeUnits == "gallons" && toAcreFeet) {
        factor = kAcreFeetPerGallon;
        volumeUnits = "acre-feet";
    } else if (volumeUnits == "acre-feet" && !toAcreFeet) {
        factor = kGallonsPerAcreFoot;
        volumeUnits = "gallons";
    } else {
        // An empty volumeUnits also ends here, so volumes of no known unit are never scaled.
        return;
    }
    for (PumpingScheduleStep& step : schedule) {
        step.volumePumped *= factor;
        step.cumulativeVolumePumped *= factor;
    }
    for (DepletionStep& step : depletion) {
        step.volume *= factor;
        step.volumeThisStep *= factor;
    }
}

}  // namespace ruvola
