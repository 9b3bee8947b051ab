// The changes of a well's pumping schedule, read as one flat list of
// records: on the one-year list of an Original project file, and on a site
// brought over from the Modified mode whose records span several years.
#include "project/schedule_edits.h"

#include <gtest/gtest.h>

#include "project/project.h"

namespace ruvola {
namespace {

// The flat values of every item of the three record series, in order.
std::vector<std::vector<float>> Lists(const Site& site) {
    std::vector<std::vector<float>> lists;
    for (const TimeData* series : {static_cast<const TimeData*>(&site.pumpingRecords),
                                   static_cast<const TimeData*>(&site.recordMeta),
                                   static_cast<const TimeData*>(&site.wellRecords)}) {
        for (int k = 0; k < series->ItemCount(); ++k) {
            std::vector<float> flat;
            for (const std::vector<float>& year : series->Item(k).years)
                flat.insert(flat.end(), year.begin(), year.end());
            lists.push_back(flat);
        }
    }
    return lists;
}

// A monthly Modified site over 2001-2002: q of month m of year y is
// 100 * (y - 2000) + m, its length m.
Project MonthlyScheduleProject() {
    Project p;
    p.displayMode = DisplayMode::Modified;
    p.startYear = 2001;
    p.endYear = 2002;
    p.SetTimeUnits(TimeUnits::Months);
    p.AddSite("W", "");
    Site& s = p.sites[0];
    for (int i = 0; i < 24; ++i) {
        s.pumpingRecords.SetValueAt(PumpingRecTD::kQ, i, 100 * (i / 12 + 1) + i % 12);
        s.pumpingRecords.SetValueAt(PumpingRecTD::kDelt, i, i % 12);
    }
    return p;
}

TEST(ScheduleEditsTest, RecordsAcrossYearsAreRemovedAndPutBackByFlatPosition) {
    Project p = MonthlyScheduleProject();
    const auto before = Lists(p.sites[0]);
    // 11 and 12 lie on both sides of the year's end; 30 is no record.
    auto change = RemoveScheduleRecords(p, 0, {12, 3, 11, 30, 12});
    ASSERT_NE(change, nullptr);
    const Site& s = p.sites[0];
    EXPECT_EQ(ScheduleRecordCount(s), 21);
    EXPECT_EQ(ScheduleValue(s, PumpingRecTD::kQ, 3), 104);
    EXPECT_EQ(ScheduleValue(s, PumpingRecTD::kQ, 10), 201);  // 103, 111 and 200 went
    EXPECT_EQ(s.recordMeta.TotalValueCount(0), 21);
    EXPECT_EQ(s.wellRecords.TotalValueCount(0), 21);
    const auto after = Lists(s);

    change->Undo(p);
    EXPECT_EQ(Lists(p.sites[0]), before);
    change->Redo(p);
    EXPECT_EQ(Lists(p.sites[0]), after);

    EXPECT_EQ(RemoveScheduleRecords(p, 0, {99}), nullptr);
    EXPECT_EQ(Lists(p.sites[0]), after);
}

TEST(ScheduleEditsTest, ANewRecordGoesAfterTheLastAndAnEmptyListGetsAYear) {
    Project p = MonthlyScheduleProject();
    const auto before = Lists(p.sites[0]);
    auto change = AddScheduleRecord(p, 0, 1.0);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(ScheduleRecordCount(p.sites[0]), 25);
    EXPECT_EQ(ScheduleValue(p.sites[0], PumpingRecTD::kQ, 24), 1.0);
    EXPECT_EQ(ScheduleValue(p.sites[0], PumpingRecTD::kDelt, 24), kMissingValue);
    change->Undo(p);
    EXPECT_EQ(Lists(p.sites[0]), before);

    // A well without records: the list is made, and undone.
    Project empty;
    empty.displayMode = DisplayMode::Original;
    empty.sites.emplace_back();
    auto first = AddScheduleRecord(empty, 0, 5.0);
    EXPECT_EQ(ScheduleRecordCount(empty.sites[0]), 1);
    first->Undo(empty);
    EXPECT_EQ(empty.sites[0].pumpingRecords.YearCount(), 0);
    EXPECT_EQ(empty.sites[0].wellRecords.YearCount(), 0);
    first->Redo(empty);
    EXPECT_EQ(ScheduleValue(empty.sites[0], PumpingRecTD::kQ, 0), 5.0);
}

TEST(ScheduleEditsTest, AValueIsWrittenAtItsFlatPosition) {
    Project p = MonthlyScheduleProject();
    auto change = ChangeScheduleValue(p, 0, PumpingRecTD::kDelt, 13, 7);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(p.sites[0].pumpingRecords.GetValueByPosition(PumpingRecTD::kDelt, 1, 1), 7);
    change->Undo(p);
    EXPECT_EQ(ScheduleValue(p.sites[0], PumpingRecTD::kDelt, 13), 1);
    EXPECT_EQ(ChangeScheduleValue(p, 0, PumpingRecTD::kDelt, 13, 1), nullptr);  // as it is
    EXPECT_EQ(ChangeScheduleValue(p, 0, PumpingRecTD::kQ, 24, 1), nullptr);     // no record
    EXPECT_EQ(ScheduleValue(p.sites[0], PumpingRecTD::kQ, 24), kMissingValue);
}

TEST(ScheduleEditsTest, ANewWellsRecordsAreListsWithoutATimeScale) {
    Project p;
    p.displayMode = DisplayMode::Original;
    p.SetTimeUnits(TimeUnits::Days);  // as a project toggled from Modified has
    auto change = AddScheduleSite(p, "<new site>", "");
    ASSERT_EQ(p.sites.size(), 1u);
    EXPECT_EQ(p.sites[0].pumpingRecords.GetTimeType(PumpingRecTD::kQ), TimeType::Unset);
    EXPECT_EQ(p.sites[0].showInOutput, std::vector<bool>{true});
    change->Undo(p);
    EXPECT_TRUE(p.sites.empty());
}

}  // namespace
}  // namespace ruvola
