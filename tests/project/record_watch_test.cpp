// An edit of records that the record series make themselves: the change kept
// is the values that differ, undo puts back even what the store would
// refuse, and a value that is no number is put back whole.
#include "project/record_watch.h"

#include <gtest/gtest.h>

#include <limits>

#include "project/project.h"

namespace ruvola {
namespace {

// A monthly Modified project over 2001-2002 with one site; its pumping
// volume of month i (counted from January 2001) is i + 1.
Project MonthlyProject() {
    Project p;
    p.displayMode = DisplayMode::Modified;
    p.startYear = 2001;
    p.endYear = 2002;
    p.SetTimeUnits(TimeUnits::Months);
    p.AddSite("W", "");
    for (int i = 0; i < 24; ++i)
        p.sites[0].pumpingRecords.SetValueAt(PumpingRecTD::kQ, i, i + 1);
    return p;
}

float Stored(const TimeData& series, int item, int yearIndex, int position) {
    return series.Item(item).years[static_cast<size_t>(yearIndex)][static_cast<size_t>(position)];
}

TEST(RecordWatch, KeepsOnlyTheValuesThatChangedAndTakesThemBackAndForth) {
    Project p = MonthlyProject();
    TimeData& volumes = p.sites[0].pumpingRecords;
    TimeData& well = p.sites[0].wellRecords;
    well.SetValueAt(0, 2, kMissingValue);
    well.SetWriteOnlyIfMissing(0, true);

    RecordWatch watch(p, 0);
    watch.Watch(RecordSeriesId::Pumping, PumpingRecTD::kQ, 2002);
    watch.Watch(RecordSeriesId::Pumping, PumpingRecTD::kQ, 2002);  // once is enough
    watch.Watch(RecordSeriesId::Well, 0, 2001);
    watch.Watch(RecordSeriesId::Well, 0, 1990);      // a year not stored: nothing
    volumes.SetValueAt(PumpingRecTD::kQ, 14, 99.0);  // March 2002
    volumes.SetValueAt(PumpingRecTD::kQ, 15, 16.0);  // as it was
    well.SetValueAt(0, 2, 5.0);                      // March 2001, missing until now
    EXPECT_FALSE(watch.WroteNonFinite());
    auto change = watch.Finish();
    ASSERT_NE(change, nullptr);

    change->Undo(p);
    EXPECT_EQ(Stored(volumes, PumpingRecTD::kQ, 1, 2), 15.0f);
    // Back to missing, although the item takes only values where one is
    // missing.
    EXPECT_EQ(Stored(well, 0, 0, 2), kMissingValue);
    change->Redo(p);
    EXPECT_EQ(Stored(volumes, PumpingRecTD::kQ, 1, 2), 99.0f);
    EXPECT_EQ(Stored(well, 0, 0, 2), 5.0f);
    for (int i = 0; i < 24; ++i) {
        if (i == 14) continue;
        EXPECT_EQ(Stored(volumes, PumpingRecTD::kQ, i / 12, i % 12), i + 1) << i;
    }

    // Undone on a project that lost the site, it changes nothing.
    Project other = MonthlyProject();
    other.sites.clear();
    change->Undo(other);

    RecordWatch unchanged(p, 0);
    unchanged.Watch(RecordSeriesId::Pumping, PumpingRecTD::kQ, 2001);
    EXPECT_EQ(unchanged.Finish(), nullptr);
}

TEST(RecordWatch, AValueThatIsNoNumberIsSeenAndPutBack) {
    Project p = MonthlyProject();
    TimeData& volumes = p.sites[0].pumpingRecords;
    RecordWatch watch(p, 0);
    watch.Watch(RecordSeriesId::Pumping, PumpingRecTD::kQ, 2001);
    volumes.SetValueAt(PumpingRecTD::kQ, 4, 7.0);
    volumes.SetValueAt(PumpingRecTD::kQ, 5, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(watch.WroteNonFinite());
    watch.Restore();
    EXPECT_FALSE(watch.WroteNonFinite());
    EXPECT_EQ(Stored(volumes, PumpingRecTD::kQ, 0, 4), 5.0f);
    EXPECT_EQ(Stored(volumes, PumpingRecTD::kQ, 0, 5), 6.0f);
    EXPECT_EQ(watch.Finish(), nullptr);
}

}  // namespace
}  // namespace ruvola
