/*
 * Checks the lookups behind the table of pumping records: whether a kind of record is laid out by
 * day or by month, and which title, caption, item and series belong to it. The same kind number
 * means different things for irrigation and recharge sites, so the cases pair the two types. Plain
 * Site objects are enough; no application is started.
 */
#include "pages/record_kinds.h"

#include <gtest/gtest.h>

#include "project/site.h"

namespace quarnet {
namespace {

using ruvola::PumpingType;
using ruvola::TimeUnits;

TEST(RecordKinds, LayoutByScaleTypeAndKind) {
    struct Case {
        TimeUnits units;
        PumpingType type;
        int kind;
        bool daily;
    };
    // A daily layout needs both a scale of days and a kind kept by day; with months even kind 0 is
    // monthly.
    const Case cases[] = {
        {TimeUnits::Days, PumpingType::Irrigation, 0, true},
        {TimeUnits::Days, PumpingType::Irrigation, 1, true},
        {TimeUnits::Days, PumpingType::Irrigation, 2, false},  // App Eff is monthly
        {TimeUnits::Days, PumpingType::Irrigation, 3, true},
        {TimeUnits::Days, PumpingType::Recharge, 0, true},
        {TimeUnits::Days, PumpingType::Recharge, 1, false},  // inflows by month
        {TimeUnits::Days, PumpingType::Recharge, 6, false},
        {TimeUnits::Months, PumpingType::Irrigation, 0, false},
        {TimeUnits::Months, PumpingType::Recharge, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDailyLayout(c.units, c.type, c.kind), c.daily) << c.kind;
}

TEST(RecordKinds, TitlesBySiteTypeAndKind) {
    ruvola::Site well;
    well.name = "North";
    ruvola::Site pond;
    pond.name = "Pond";
    pond.pumpingType = PumpingType::Recharge;
    EXPECT_EQ(RecordsTitle(nullptr, 0, 0), "Table of pumping records");
    EXPECT_EQ(RecordsTitle(&well, 0, 0), "Consumptive Use for North (acre-feet)");
    EXPECT_EQ(RecordsTitle(&well, 1, 1), "Q for North (GPM)");
    // A kind without a unit keeps the space after the name.
    EXPECT_EQ(RecordsTitle(&well, 3, 0), "Days On for North ");
    EXPECT_EQ(RecordsTitle(&pond, 0, 0), "Recharge for Pond (acre-feet)");
    EXPECT_EQ(RecordsTitle(&pond, 1, 0), "Inflows for Pond (CFS)");
    EXPECT_EQ(RecordsTitle(&pond, 3, 0), "EOM storage for Pond ");
    // The unit argument, here 2, has no effect on a kind without a unit.
    EXPECT_EQ(RecordsTitle(&pond, 6, 2), "Days evap for Pond ");
    EXPECT_EQ(RecordKindCaption(PumpingType::Irrigation, 4), "");
    EXPECT_EQ(RecordItem(PumpingType::Recharge, 4), ruvola::RechargeTD::kAcres);
    EXPECT_EQ(RecordSeries(well, 2), &well.wellRecords);
    // An unknown kind gives null, so callers must check before use.
    EXPECT_EQ(RecordSeries(well, 5), nullptr);
}

}  // namespace
}  // namespace quarnet
