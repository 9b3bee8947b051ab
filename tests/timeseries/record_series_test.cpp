/*
 * Checks the record series, above all the values they calculate from stored items: the volume of
 * pumping, the consumptive use of a well and net recharge. Small builders make a one-year monthly
 * series, each test sets a few months, and the calculated item is read back through the same
 * GetValue as a stored one. Missing input is followed through each calculation, because it may
 * give missing or zero depending on the item.
 */
#include <gtest/gtest.h>

#include "common/test_shorthands.h"

#include "common/well_units.h"
#include "project/well_units_guard.h"
#include "timeseries/pumping_rec_td.h"
#include "timeseries/recharge_td.h"
#include "timeseries/stored_series.h"
#include "timeseries/well_pumping_td.h"

namespace ruvola {
namespace {

using test::WellUnitsGuard;

// The counts cover stored items only: volume, consumptive use and net recharge are read by item
// number too but are not counted.
TEST(RecordSeries, ItemCountsAndMissingValue) {
    EXPECT_EQ(PumpingRecTD().ItemCount(), 2);
    EXPECT_EQ(WellPumpingTD().ItemCount(), 3);
    EXPECT_EQ(RechargeTD().ItemCount(), 6);
    EXPECT_EQ(MetaDataTD().ItemCount(), 1);
    EXPECT_EQ(OutputDataTD().ItemCount(), 2);
    EXPECT_EQ(SummaryOutputDataTD().ItemCount(), 7);
    EXPECT_EQ(SummaryCustomOutputDataTD().ItemCount(), 2);
    EXPECT_EQ(RechargeTD().initialStorage, 0.0);
    EXPECT_EQ(MetaDataTD().MissingValue(), -999.0);
}

PumpingRecTD MonthlyPumping() {
    PumpingRecTD p;
    p.SetTimeTypes({TimeType::Monthly, TimeType::Monthly},
                   {Aggregation::Average, Aggregation::EndOfPeriod});
    p.SetYears(1, 2000);
    return p;
}

TEST(PumpingRecTD, VolumeReadsAndWritesQAsAcreFeet) {
    PumpingRecTD p = MonthlyPumping();
    p.SetValueDate(kCal, PumpingRecTD::kQ, 100.0, 2000, 0);
    // Gallons per minute x days x minutes a day / gallons in an acre-foot. The month is the mean
    // 30.41667 days, not January's 31, which would give about 13.70.
    const double monthVolume = 100 * 30.41667 * 1440 / 325851;
    EXPECT_NEAR(p.GetValue(kCal, ValueKind::Month, PumpingRecTD::kVolume, 2000, 0), monthVolume,
                1e-9);
    EXPECT_NEAR(monthVolume, 13.4417, 1e-4);

    // Writing a volume changes q: the conversion runs backwards, and 13.4417 acre-feet becomes 100
    // again.
    p.SetValueDate(kCal, PumpingRecTD::kVolume, 13.4417, 2000, 1);
    EXPECT_NEAR(p.GetValue(kCal, ValueKind::Month, PumpingRecTD::kQ, 2000, 1), 100.0, 1e-3);
    // The missing marker must pass through unconverted, or it would turn into an ordinary-looking
    // rate.
    p.SetValueDate(kCal, PumpingRecTD::kVolume, kMissing, 2000, 2);
    EXPECT_EQ(p.GetValue(kCal, ValueKind::Month, PumpingRecTD::kQ, 2000, 2), kMissing);
    EXPECT_EQ(p.GetValue(kCal, ValueKind::Month, PumpingRecTD::kVolume, 2000, 2), kMissing);

    // By position: q x delt, a delt below 1 counting as 1 both ways.
    p.SetValueAt(PumpingRecTD::kQ, 3, 50.0);
    p.SetValueAt(PumpingRecTD::kDelt, 3, 0.0);
    EXPECT_EQ(p.GetValueAt(PumpingRecTD::kVolume, 3), 50.0);
    // The delt is set before the volume, because writing the volume divides by it: 20 / 4 leaves a
    // q of 5.
    p.SetValueAt(PumpingRecTD::kDelt, 4, 4.0);
    p.SetValueAt(PumpingRecTD::kVolume, 4, 20.0);
    EXPECT_EQ(p.GetValueAt(PumpingRecTD::kQ, 4), 5.0);
    EXPECT_EQ(p.GetValueByPosition(PumpingRecTD::kVolume, 0, 4), 20.0);
    // Position 3 still has a delt of 0, counted as 1, so a volume of 30 gives a q of 30.
    EXPECT_EQ(p.SetValueByPosition(PumpingRecTD::kVolume, 2000, 3, 30.0), 1);
    EXPECT_EQ(p.GetValueAt(PumpingRecTD::kQ, 3), 30.0);
    p.SetValueAt(PumpingRecTD::kVolume, 5, kMissing);
    EXPECT_EQ(p.GetValueAt(PumpingRecTD::kQ, 5), kMissing);
    EXPECT_THROW(p.GetValueAt(2, 0), ItemError);  // no item 2

    // A day of a daily series: the acre-feet of one day.
    PumpingRecTD daily;
    daily.SetTimeTypes({TimeType::Daily, TimeType::Daily},
                       {Aggregation::Average, Aggregation::EndOfPeriod});
    daily.SetYears(1, 2000);
    // The volume is that of 10 gallons per minute over one day, about 0.0442 acre-feet; no month
    // length enters.
    daily.SetValueDate(kCal, PumpingRecTD::kVolume, 1440.0 / 325851 * 10, 2000, 0, 0);
    EXPECT_NEAR(daily.GetValue(kCal, ValueKind::Day, PumpingRecTD::kQ, 2000, 0, 0), 10.0, 1e-4);
}

TEST(PumpingRecTD, MonthlyVolumesAndRatesRoundTrip) {
    PumpingRecTD p = MonthlyPumping();
    p.SetValueDate(kCal, PumpingRecTD::kQ, 100.0, 2000, 0);
    // The conversion overwrites q itself, so q holds acre-feet until ToMonthlyRates turns it back.
    // A month without a value stays missing.
    p.ToMonthlyVolumes();
    EXPECT_NEAR(p.GetValue(kCal, ValueKind::Month, PumpingRecTD::kQ, 2000, 0), 13.4417, 1e-4);
    EXPECT_EQ(p.GetValue(kCal, ValueKind::Month, PumpingRecTD::kQ, 2000, 1), kMissing);
    p.ToMonthlyRates();
    EXPECT_NEAR(p.GetValue(kCal, ValueKind::Month, PumpingRecTD::kQ, 2000, 0), 100.0, 1e-3);

    PumpingRecTD daily;
    daily.SetTimeTypes({TimeType::Daily, TimeType::Daily},
                       {Aggregation::Average, Aggregation::EndOfPeriod});
    daily.SetYears(1, 2000);
    daily.FillYears(PumpingRecTD::kQ, 7.0);
    daily.ToMonthlyVolumes();  // not monthly: unchanged
    EXPECT_EQ(daily.GetValueAt(PumpingRecTD::kQ, 0), 7.0);
}

// Gives all twelve months of 2000 the same values, so a case differs between months only by their
// length.
WellPumpingTD MonthlyWell(double q, double efficiency, double isOn) {
    WellPumpingTD w;
    w.SetTimeTypes({TimeType::Monthly, TimeType::Monthly, TimeType::Monthly},
                   {Aggregation::Sum, Aggregation::Average, Aggregation::Sum});
    w.SetYears(1, 2000);
    w.FillYears(WellPumpingTD::kQ, q);
    w.FillYears(WellPumpingTD::kAppEfficiency, efficiency);
    w.FillYears(WellPumpingTD::kIsOn, isOn);
    return w;
}

TEST(WellPumpingTD, ConsumptiveUseByWellUnits) {
    struct Case {
        WellUnit units;
        double q, efficiency, isOn;
        int month;
        double expected;
    };
    // In Cfs and Gpm the use is q x efficiency x days x acre-feet a day x is on, with real month
    // lengths: 2 x 0.5 x 30 x 1.9835 x 3 = 178.515 for April. In Ac-Ft, q is already a volume, so
    // 10 x 0.6 = 6. An unusable efficiency gives 0, but missing pumping gives missing.
    const Case cases[] = {
        {WellUnit::AcFt, 10, 0.6, 5, 0, 6.0},  // is on ignored in Ac-Ft
        {WellUnit::AcFt, 10, 0.6, 0, 0, 6.0},
        {WellUnit::Cfs, 1, 1, 1, 1, 29 * 1.9835},  // February 2000
        {WellUnit::Cfs, 1, 1, 0, 0, 31 * 1.9835},  // is on 0 counts as 1
        {WellUnit::Cfs, 2, 0.5, 3, 3, 30 * 1.9835 * 3},
        {WellUnit::Gpm, 100, 1, 1, 0, 31 * 100 * 1440.0 / 325851},
        {WellUnit::Cfs, 1, -0.5, 1, 0, 0.0},  // negative efficiency
        {WellUnit::Cfs, 1, kMissing, 1, 0, 0.0},
        {WellUnit::Cfs, kMissing, 1, 1, 0, kMissing},  // missing pumping stays missing
    };
    for (const Case& c : cases) {
        // The units reach the calculation only through this guard, so it stands before the series
        // is made and read.
        WellUnitsGuard guard(c.units);
        const WellPumpingTD w = MonthlyWell(c.q, c.efficiency, c.isOn);
        EXPECT_NEAR(
            w.GetValue(kCal, ValueKind::Month, WellPumpingTD::kConsumptiveUse, 2000, c.month),
            c.expected, 1e-5)  // values are stored as floats
            << static_cast<int>(c.units) << " q " << c.q << " eff " << c.efficiency;
    }
    WellUnitsGuard guard(WellUnit::AcFt);
    const WellPumpingTD w = MonthlyWell(10, 0.5, 1);
    // The year is the sum of its months: 12 x 10 x 0.5 = 60.
    EXPECT_DOUBLE_EQ(w.GetValue(kCal, ValueKind::Year, WellPumpingTD::kConsumptiveUse, 2000), 60.0);
}

RechargeTD MonthlyRecharge() {
    RechargeTD r;
    std::vector<TimeType> types(6, TimeType::Monthly);
    std::vector<Aggregation> aggregations = {Aggregation::Sum,     Aggregation::Sum,
                                             Aggregation::Average, Aggregation::Average,
                                             Aggregation::Average, Aggregation::Average};
    r.SetTimeTypes(types, aggregations);
    r.SetYears(1, 2001);
    // Items start at 0 rather than missing, since one missing input can make the whole balance
    // missing.
    for (int item = 0; item < 6; ++item)
        r.FillYears(item, 0.0);
    return r;
}

// Net recharge is inflows - outflows - the rise in storage - evaporation. The first month gives
// 100 - 20 - 30 = 50.
TEST(RechargeTD, NetRechargeBalancesFlowsStorageAndEvaporation) {
    auto net = [](const RechargeTD& r, int m) {
        return r.GetValue(kCal, ValueKind::Month, RechargeTD::kNetRecharge, 2001, m);
    };
    RechargeTD r = MonthlyRecharge();
    r.SetValueDate(kCal, RechargeTD::kInflows, 100, 2001, 0);
    r.SetValueDate(kCal, RechargeTD::kOutflows, 20, 2001, 0);
    r.SetValueDate(kCal, RechargeTD::kEomStorage, 30, 2001,
                   0);  // month 0 against the initial storage
    EXPECT_DOUBLE_EQ(net(r, 0), 50.0);
    // Starting from 10, storage rises by 20 instead of 30, so the result grows to 60.
    r.initialStorage = 10;
    EXPECT_DOUBLE_EQ(net(r, 0), 60.0);

    // Month 1 compares with the storage at the end of month 0.
    r.SetValueDate(kCal, RechargeTD::kInflows, 40, 2001, 1);
    // Storage rises from 30 to 35, which leaves 40 - 5 = 35.
    r.SetValueDate(kCal, RechargeTD::kEomStorage, 35, 2001, 1);
    EXPECT_DOUBLE_EQ(net(r, 1), 35.0);

    // Evaporation: acres x inches / 12 x days of evaporation / days of the month.
    r.SetValueDate(kCal, RechargeTD::kAcres, 12, 2001, 1);
    r.SetValueDate(kCal, RechargeTD::kPondEvap, 2, 2001, 1);
    r.SetValueDate(kCal, RechargeTD::kDaysEvap, 14, 2001, 1);
    // 12 acres x 2 inches / 12 is 2 acre-feet; 14 of February's 28 days halve it to 1, so 34
    // remains.
    EXPECT_DOUBLE_EQ(net(r, 1), 35.0 - 12 * 2 / 12.0 * 14 / 28);

    // Outflows above inflows with unchanged storage: missing.
    r.SetValueDate(kCal, RechargeTD::kOutflows, 5, 2001, 2);
    // Storage must be repeated here: left at 0 it would count as a fall of 35, and the balance
    // would be 30 instead of negative.
    r.SetValueDate(kCal, RechargeTD::kEomStorage, 35, 2001, 2);
    EXPECT_EQ(net(r, 2), kMissing);
    // A negative prior storage and a missing input are missing too.
    r.initialStorage = -1;
    EXPECT_EQ(net(r, 0), kMissing);
    // Back to a valid storage, so that the missing outflow alone causes the next result.
    r.initialStorage = 0;
    r.SetValueDate(kCal, RechargeTD::kOutflows, kMissing, 2001, 0);
    EXPECT_EQ(net(r, 0), kMissing);
}

}  // namespace
}  // namespace ruvola
