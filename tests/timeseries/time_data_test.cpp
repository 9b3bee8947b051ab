/*
 * Exercises the storage and calendar rules of a multi-item time series held in monthly, daily or
 * annual steps. Tests write through dates, year positions or flat indexes and read back through
 * another route, so that the addressing schemes are checked against each other. A year argument
 * may be a calendar year or a small 0-based index, and the index equal to the year count selects
 * an average row kept behind the stored years. Missing values are a state of their own, distinct
 * from 0, and aggregation, conversion and copying each treat them by their own rule.
 */
#include "timeseries/time_data.h"

#include <gtest/gtest.h>

#include "common/test_shorthands.h"

#include <functional>

#include "common/recording_ui.h"
#include "timeseries/unit_constants.h"

namespace ruvola {
namespace {

// A one-item series of the given time type over `count` years from `first`.
TimeData Series(TimeType type, Aggregation aggregation, int count, int first) {
    // SetTimeType must come before SetYears, since an item without a time type gets no values when
    // years are dimensioned.
    TimeData series(1, kMissing);
    series.SetTimeType(0, type, aggregation);
    series.SetYears(count, first);
    return series;
}

// With no years stored, index 0 already equals the year count and so names the average row, which
// is empty; index 1 lies beyond it and throws.
TEST(TimeData, NewSeriesAndDimensions) {
    TimeData fresh(2, kMissing);
    EXPECT_EQ(fresh.ItemCount(), 2);
    EXPECT_EQ(fresh.YearCount(), 0);
    EXPECT_EQ(fresh.FirstYear(), 0);
    EXPECT_EQ(fresh.ValueCount(0, 0), 0);  // the (empty) average row
    try {
        fresh.ValueCount(0, 1);
        FAIL();
    } catch (const GenericError& e) {
        EXPECT_EQ(e.Message(), "Data is uninitialized.");
    }

    TimeData daily = Series(TimeType::Daily, Aggregation::Sum, 2, 2000);
    EXPECT_EQ(daily.ValueCount(0, 0), 366);
    EXPECT_EQ(daily.ValueCount(0, 1), 365);
    EXPECT_EQ(daily.ValueCount(0, 2), 365);  // average row
    // The total is 366 + 365 for the stored years; the 365 days of the average row are not
    // included.
    EXPECT_EQ(daily.TotalValueCount(0), 731);
    EXPECT_EQ(daily.LastYear(), 2001);
    for (int i = 0; i < 731; i += 100)
        EXPECT_EQ(daily.GetValueAt(0, i), kMissing);

    // Existing years keep their values when the series grows; new positions hold 0.
    daily.SetValueDate(kCal, 0, 5.0, 2000, 0, 0);
    // Growing from two to three years leaves 2002 at 0, unlike the missing values of the first
    // dimensioning, so an unwritten day cannot always be recognized by the missing value.
    daily.SetYears(3, 2000);
    EXPECT_EQ(daily.GetValue(kCal, ValueKind::Day, 0, 2000, 0, 0), 5.0);
    EXPECT_EQ(daily.GetValue(kCal, ValueKind::Day, 0, 2002, 0, 0), 0.0);
}

// A sum is divided, 31 / 31 days = 1 per day, whereas an average is repeated as 31 on each day.
// Either way the month reads back as the 31 that was written.
TEST(TimeData, MonthWrittenToDailyItemIsSpreadOverItsDays) {
    struct Case {
        Aggregation aggregation;
        double perDay;
    };
    for (const Case& c : {Case{Aggregation::Sum, 1.0}, Case{Aggregation::Average, 31.0}}) {
        TimeData s = Series(TimeType::Daily, c.aggregation, 1, 2000);
        // Day -1 stands for the whole month.
        s.SetValueDate(kCal, 0, 31.0, 2000, 0, -1);
        for (int d = 0; d < 31; ++d)
            EXPECT_EQ(s.GetValue(kCal, ValueKind::Day, 0, 2000, 0, d), c.perDay);
        EXPECT_EQ(s.GetValue(kCal, ValueKind::Day, 0, 2000, 1, 0), kMissing);  // February untouched
        EXPECT_DOUBLE_EQ(s.GetValue(kCal, ValueKind::Month, 0, 2000, 0), 31.0);
    }
    // A missing month stays missing on every day instead of being shared out.
    TimeData s = Series(TimeType::Daily, Aggregation::Sum, 1, 2000);
    s.SetValueDate(kCal, 0, 31.0, 2000, 0, -1);
    // The month is filled first so that the second write has real values to turn back into missing
    // ones.
    s.SetValueDate(kCal, 0, kMissing, 2000, 0, -1);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Day, 0, 2000, 0, 3), kMissing);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Month, 0, 2000, 0), kMissing);
}

// Months count from the opening month of the year type: month 0 is October for USGS and November
// for Irrigation, both in the calendar year before the one named. Irrigation month 3 of 2001 is
// thus the fourth month after October 2000, February 2001.
TEST(TimeData, WaterYearMonthsShiftIntoThePreviousCalendarYear) {
    TimeData s = Series(TimeType::Monthly, Aggregation::Sum, 2, 2000);
    s.SetValueDate(kCal, 0, 7.0, 2000, 10);                 // November 2000
    s.SetValueDate(YearType::USGS, 0, 9.0, 2001, 0);        // October 2000
    s.SetValueDate(YearType::Irrigation, 0, 2.0, 2001, 3);  // February 2001
    // Year 1 is an index here and means 2001, the same as the full year on the next line.
    EXPECT_EQ(s.GetValue(YearType::Irrigation, ValueKind::Month, 0, 1, 0), 7.0);
    EXPECT_EQ(s.GetValue(YearType::Irrigation, ValueKind::Month, 0, 2001, 0), 7.0);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Month, 0, 2000, 9), 9.0);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Month, 0, 2001, 1), 2.0);
    // Index 0 is water year 2000, whose November falls in 1999, before the first stored year.
    EXPECT_THROW(s.GetValue(YearType::Irrigation, ValueKind::Month, 0, 0, 0), DataError);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Month, 0, -1, 0), kMissing);  // negative index
    // Irrigation year 2001 sums November 2000 .. October 2001.
    EXPECT_EQ(s.GetValue(YearType::Irrigation, ValueKind::Year, 0, 2001), 9.0);
    // USGS year 2001 also takes in October 2000: 9 + 7 + 2 = 18, against 7 + 2 = 9 for Irrigation.
    EXPECT_EQ(s.GetValue(YearType::USGS, ValueKind::Year, 0, 2001), 18.0);
}

// A part given as -1 widens the request to the next longer period, and the stored values are then
// combined by the item's aggregation. Missing values are skipped rather than spoiling the result.
TEST(TimeData, RequestsFallBackToTheLongerPeriodAndAggregate) {
    TimeData daily = Series(TimeType::Daily, Aggregation::Sum, 1, 2001);
    daily.SetValueDate(kCal, 0, 2.0, 2001, 0, 4);
    daily.SetValueDate(kCal, 0, 3.0, 2001, 5, 0);
    EXPECT_EQ(daily.GetValue(kCal, ValueKind::Day, 0, 2001, 0, -1), 2.0);   // the month
    // 2 in January and 3 in June add up to 5, with all other days missing.
    EXPECT_EQ(daily.GetValue(kCal, ValueKind::Day, 0, 2001, -1, -1), 5.0);  // the year

    struct Case {
        Aggregation aggregation;
        double year;
    };
    const Case cases[] = {
        {Aggregation::Average, 1.5}, {Aggregation::Sum, 3.0}, {Aggregation::EndOfPeriod, 8.0}};
    // With January 1 and February 2, the average divides by the two present months, giving 1.5,
    // and the sum gives 3. End of period takes December alone, so that case needs its own value
    // there.
    for (const Case& c : cases) {
        TimeData s = Series(TimeType::Monthly, c.aggregation, 1, 2001);
        s.SetValueDate(kCal, 0, 1.0, 2001, 0);
        s.SetValueDate(kCal, 0, 2.0, 2001, 1);
        if (c.aggregation == Aggregation::EndOfPeriod) s.SetValueDate(kCal, 0, 8.0, 2001, 11);
        EXPECT_EQ(s.GetValue(kCal, ValueKind::Year, 0, 2001), c.year)
            << static_cast<int>(c.aggregation);
    }
    // A year with no values at all stays missing; it does not sum to 0.
    EXPECT_EQ(
        Series(TimeType::Monthly, Aggregation::Sum, 1, 2001).GetValue(kCal, ValueKind::Year, 0, 0),
        kMissing);

    // Daily months: average of the present days, end of period = the last day.
    TimeData avg = Series(TimeType::Daily, Aggregation::Average, 1, 2001);
    avg.SetValueDate(kCal, 0, 4.0, 2001, 1, 0);
    avg.SetValueDate(kCal, 0, 6.0, 2001, 1, 10);
    // (4 + 6) / 2 = 5: the divisor is the two days present, not the 28 days of the month.
    EXPECT_EQ(avg.GetValue(kCal, ValueKind::Month, 0, 2001, 1), 5.0);
    TimeData last = Series(TimeType::Daily, Aggregation::EndOfPeriod, 1, 2001);
    // Day 27 is the last day of February because 2001 is not a leap year.
    last.SetValueDate(kCal, 0, 4.0, 2001, 1, 27);
    EXPECT_EQ(last.GetValue(kCal, ValueKind::Month, 0, 2001, 1), 4.0);
}

// The flag protects a value already present, but lets the first write through. Adding starts a
// missing position from 0, so the marker for missing never enters the arithmetic.
TEST(TimeData, WritesOnlyWhereMissingAndAddsToMissingAsZero) {
    TimeData s = Series(TimeType::Monthly, Aggregation::Sum, 1, 2000);
    s.SetWriteOnlyIfMissing(0, true);
    s.SetValueDate(kCal, 0, 1.0, 2000, 3);
    s.SetValueDate(kCal, 0, 2.0, 2000, 3);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Month, 0, 2000, 3), 1.0);
    // The return value tells how many values were stored: 0 for the occupied April, 1 for the
    // still missing May.
    EXPECT_EQ(s.SetValueByPosition(0, 2000, 3, 9.0), 0);
    EXPECT_EQ(s.SetValueByPosition(0, 2000, 4, 9.0), 1);

    TimeData a = Series(TimeType::Daily, Aggregation::Sum, 1, 2000);
    a.AddValueDate(kCal, 0, 2.5, 2000, 6, 3);
    EXPECT_EQ(a.GetValue(kCal, ValueKind::Day, 0, 2000, 6, 3), 2.5);
    a.AddValueDate(kCal, 0, 1.0, 2000, 6, 3);
    EXPECT_EQ(a.GetValue(kCal, ValueKind::Day, 0, 2000, 6, 3), 3.5);
    // Year 0 and position 0 address 1 January 2000 directly, which was missing until now.
    a.AddValueByPosition(0, 0, 0, 4.0);
    EXPECT_EQ(a.GetValueByPosition(0, 0, 0), 4.0);
}

// Both ends of a range are inclusive, so the same start and end month fills exactly one month: 29
// days of 1 make a February sum of 29.
TEST(TimeData, FillRangeAndFillYears) {
    TimeData s = Series(TimeType::Daily, Aggregation::Sum, 2, 2000);
    s.FillRange(0, 1.0, 2000, 1, 2000, 1);  // February of a leap year
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Day, 0, 2000, 1, 28), 1.0);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Day, 0, 2000, 2, 0), kMissing);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Month, 0, 2000, 1), 29.0);

    // End month -1: through December of the year before the end year.
    s.FillRange(0, 2.0, 2000, 11, 2001, -1);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Day, 0, 2000, 11, 30), 2.0);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Day, 0, 2001, 0, 0), kMissing);

    // The year limits are inclusive too, so 2001 alone is changed and the 2 of December 2000
    // survives.
    s.FillYears(0, 0.0, 2001, 2001, true);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Day, 0, 2001, 0, 0), 0.0);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Day, 0, 2000, 11, 30), 2.0);
    s.FillYears(0, 7.0);  // every year
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Day, 0, 2000, 11, 30), 7.0);

    TimeData annual = Series(TimeType::Annual, Aggregation::Sum, 1, 2000);
    // An annual item has one value per year and cannot take part of one; March to December is
    // refused, while January to December is accepted below.
    EXPECT_THROW(annual.FillRange(0, 1.0, 2000, 2, 2000, 11), ItemError);
    annual.FillRange(0, 1.0, 2000, 0, 2000, 11);
    EXPECT_EQ(annual.GetValue(kCal, ValueKind::Year, 0, 2000), 1.0);
    EXPECT_THROW(annual.FillYears(1, 1.0), GenericError);
}

// Conversion uses the same spreading and combining as ordinary writes and reads. For a sum, 29
// over the leap February becomes 1 per day and adds up to 29 again; a missing March stays missing
// in both directions.
TEST(TimeData, ChangingTheTimeTypeConvertsTheValues) {
    TimeData s = Series(TimeType::Monthly, Aggregation::Sum, 1, 2000);
    s.SetValueDate(kCal, 0, 29.0, 2000, 1);
    s.SetTimeType(0, TimeType::Daily, Aggregation::Sum);
    EXPECT_EQ(s.ValueCount(0, 0), 366);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Day, 0, 2000, 1, 28), 1.0);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Day, 0, 2000, 2, 0), kMissing);
    s.SetTimeType(0, TimeType::Monthly, Aggregation::Sum);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Month, 0, 2000, 1), 29.0);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Month, 0, 2000, 2), kMissing);

    TimeData rate = Series(TimeType::Monthly, Aggregation::Average, 1, 2000);
    rate.SetValueDate(kCal, 0, 12.0, 2000, 3);
    rate.SetTimeType(0, TimeType::Daily, Aggregation::Average);
    // A rate is not divided among the days, so every day of April carries the monthly 12.
    EXPECT_EQ(rate.GetValue(kCal, ValueKind::Day, 0, 2000, 3, 17), 12.0);
    EXPECT_EQ(rate.GetAggregation(0), Aggregation::Average);
    EXPECT_FALSE(rate.IsMonthly(0));
}

// A write after the average was read must make it stale: January is (4 + 8) / 2 = 6 at first, and
// (10 + 8) / 2 = 9 once 2000 has changed. February is (0 + 6) / 2 = 3, unlike yearly aggregation,
// which skips missing values.
TEST(TimeData, AverageRowIsRebuiltLazilyOverAllYears) {
    TimeData s = Series(TimeType::Monthly, Aggregation::Sum, 2, 2000);
    s.SetValueDate(kCal, 0, 4.0, 2000, 0);
    s.SetValueDate(kCal, 0, 8.0, 2001, 0);
    s.SetValueDate(kCal, 0, 6.0, 2001, 1);
    // Year index 2 (the year count) is the average row: missing years count as 0.
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Month, 0, 2, 0), 6.0);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Month, 0, 2, 1), 3.0);
    s.SetValueDate(kCal, 0, 10.0, 2000, 0);
    EXPECT_EQ(s.GetValueByPosition(0, 2, 0), 9.0);
    // The list holds year indexes, not calendar years. With only index 0 the average is simply
    // January 2000, and reading it does not bring the other year back in.
    const std::vector<int> onlyFirst = {0};
    s.RebuildAverage(0, &onlyFirst);
    EXPECT_EQ(s.GetValueByPosition(0, 2, 0), 10.0);

    // A daily average row has 365 days; 29 February never contributes.
    TimeData d = Series(TimeType::Daily, Aggregation::Sum, 2, 2000);
    d.FillYears(0, 2.0);
    EXPECT_EQ(d.GetValue(kCal, ValueKind::Day, 0, 2, 1, 27), 2.0);
    // 1 March must average the same date of both years, although it sits one position later in the
    // leap year 2000.
    EXPECT_EQ(d.GetValue(kCal, ValueKind::Day, 0, 2, 2, 0), 2.0);
    EXPECT_EQ(d.GetValue(kCal, ValueKind::Day, 0, 2, 1, 28), kMissing);  // no such day
}

// The days of 2000 occupy flat indexes 0 to 365, so 366 opens 2001 and 730 is the last valid
// index.
TEST(TimeData, FlatIndexesRunAcrossYearsAndOutOfRangeIsRefused) {
    TimeData s = Series(TimeType::Daily, Aggregation::Sum, 2, 2000);
    s.SetValueAt(0, 366, 3.0);  // 1 January 2001
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Day, 0, 2001, 0, 0), 3.0);
    EXPECT_EQ(s.GetValueByPosition(0, 1, 0), 3.0);
    EXPECT_THROW(s.GetValueAt(0, 731), ItemError);
    EXPECT_THROW(s.GetValueAt(0, -1), ItemError);
    EXPECT_THROW(s.SetValueAt(0, 731, 1.0), ItemError);
    // Index 2 would still be valid as the average row, so 3 is the first year index refused. A bad
    // year position is a DataError, while a bad position within a valid year is an ItemError.
    EXPECT_THROW(s.GetValueByPosition(0, 3, 0), DataError);
    EXPECT_THROW(s.GetValueByPosition(0, -1, 0), DataError);
    EXPECT_THROW(s.SetValueByPosition(0, 5, 0, 1.0), DataError);
    EXPECT_THROW(s.GetValueByPosition(0, 0, 366), ItemError);
}

TEST(TimeData, ExactErrorTexts) {
    test::RecordingUi ui;
    // Messages go to the recorder while this scope lives, which lets the end of the test compare
    // them.
    ScopedUserInterface scope(ui);
    TimeData monthly = Series(TimeType::Monthly, Aggregation::Sum, 1, 2000);
    TimeData daily = Series(TimeType::Daily, Aggregation::Sum, 1, 2000);
    TimeData annual = Series(TimeType::Annual, Aggregation::Sum, 1, 2000);
    TimeData unset(1, kMissing);
    struct Case {
        std::function<void()> call;
        std::string text;
    };
    // The calls run later, in table order, and that order matters to the message list compared at
    // the end. The text "request 31" comes from 1 February being day number 31 of the year,
    // counted from 0, which is too far for an item of 12 months.
    const Case cases[] = {
        {[&] { monthly.GetValue(kCal, ValueKind::Month, 3, 2000, 0); },
         "GetValue item 3 is out of bounds"},
        {[&] { monthly.SetValueDate(kCal, 1, 0, 2000, 0); },
         "SetValueDate item 1 is out of bounds"},
        {[&] { monthly.AddValueDate(kCal, 2, 0, 2000, 0); },
         "AddValueDate item 2 is out of bounds"},
        {[&] { monthly.IsMonthly(4); }, "IsMonthly item 4 is out of bounds"},
        {[&] { monthly.GetValue(YearType::Unset, ValueKind::Month, 0, 2000, 0); },
         "Year type is unset"},
        {[&] { monthly.SetValueDate(YearType::Unset, 0, 1, 2000, 0); }, "Year type is unset"},
        {[&] { monthly.SetValueDate(kCal, 0, 1, 2000, -1); }, "No month specified."},
        {[&] { daily.SetValueDate(kCal, 0, 1, 2000, -1, -1); }, "No month specified."},
        {[&] { annual.SetValueDate(YearType::Irrigation, 0, 1, 0, 0); }, "No month specified."},
        {[&] { daily.SetValueDate(kCal, 0, 1, 2000, 1, 30); }, "Illegal date"},
        {[&] { monthly.SetValueDate(kCal, 0, 1, 2002, 0); }, ""},
        {[&] { daily.GetValue(kCal, ValueKind::Day, 0, 2002, 0, 0); }, ""},
        {[&] { unset.SetValueDate(kCal, 0, 1, 0, 0); }, "No data time scale set."},
        {[&] { monthly.FillYears(1, 0); }, "Invalid item."},
        {[&] { monthly.GetValue(kCal, ValueKind::Day, 0, 2000, 1, 0); },
         "request 31 out of bounds"},
        {[&] { monthly.GetValueByPosition(0, 0, 12); }, "request 12 out of bounds"},
        {[&] { monthly.SetValueByPosition(0, -1, 0, 1); },
         "GetValue request for year -1 out of bounds"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const GenericError& e) {
            EXPECT_EQ(e.Message(), c.text);
        }
    }
    // The two date errors that name a year outside the stored ones are DataErrors.
    EXPECT_THROW(monthly.SetValueDate(kCal, 0, 1, 2002, 0), DataError);
    EXPECT_THROW(daily.SetValueDate(kCal, 0, 1, 2000, 1, 30), DataError);
    // These repeated calls must throw without showing anything, since the list below has room for
    // just the two messages of the table.
    EXPECT_THROW(monthly.GetValue(kCal, ValueKind::Month, 3, 2000, 0), ItemError);
    // Shown messages: the unset year type of the read, the day asked of a monthly item.
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{"Year type is unset", "Illegal time request."}));
}

// Stored years stay contiguous. AddYear uses its argument only to choose the end: 1990 adds 1999
// in front, and 2005 adds 2002 behind.
TEST(TimeData, YearsAddedAndRemovedAtBothEnds) {
    test::RecordingUi ui;
    ScopedUserInterface scope(ui);
    TimeData s = Series(TimeType::Monthly, Aggregation::Sum, 2, 2000);
    s.SetValueDate(kCal, 0, 1.0, 2000, 0);
    s.Item(0).AddYear(1990);  // precedes: one year in front
    EXPECT_EQ(s.FirstYear(), 1999);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Month, 0, 2000, 0), 1.0);
    // A year added this way is missing, not 0.
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Month, 0, 1999, 0), kMissing);
    s.Item(0).AddYear(2005);  // after the last
    EXPECT_EQ(s.LastYear(), 2002);
    EXPECT_TRUE(s.Item(0).RemoveYear(1999));
    EXPECT_EQ(s.FirstYear(), 2000);
    // Removing a year that is not stored changes nothing here but returns false and shows a
    // message.
    EXPECT_FALSE(s.Item(0).RemoveYear(1950));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"TimeData::RemoveYear failed.\n"});

    // Dimensioning an item without a time type is reported and sizes nothing.
    TimeData unset(1, kMissing);
    unset.SetYears(1, 2000);
    EXPECT_EQ(unset.ValueCount(0, 0), 0);
    // Only the newest message is compared, because the failed removal above is still in the list.
    EXPECT_EQ(ui.messages.back(), "Time type is not set.");
}

TEST(TimeData, BlankOutsideYearTypeAndCopyOverlap) {
    TimeData s = Series(TimeType::Monthly, Aggregation::Sum, 2, 2000);
    s.FillYears(0, 1.0);
    // Two calendar years contain one whole irrigation year, November 2000 to October 2001. The
    // months before and after it are blanked.
    s.BlankOutsideYearType(YearType::Irrigation);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Month, 0, 2000, 9), kMissing);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Month, 0, 2000, 10), 1.0);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Month, 0, 2001, 9), 1.0);
    EXPECT_EQ(s.GetValue(kCal, ValueKind::Month, 0, 2001, 10), kMissing);

    // A single calendar year holds no complete USGS year: January to September lacks its opening
    // months and October to December lacks its end, so both parts are blanked.
    TimeData d = Series(TimeType::Daily, Aggregation::Sum, 1, 2000);
    d.FillYears(0, 1.0);
    d.BlankOutsideYearType(YearType::USGS);
    EXPECT_EQ(d.GetValue(kCal, ValueKind::Day, 0, 2000, 8, 29), kMissing);  // 30 September
    EXPECT_EQ(d.GetValue(kCal, ValueKind::Day, 0, 2000, 9, 0), kMissing);   // last year too

    TimeData other = Series(TimeType::Monthly, Aggregation::Sum, 2, 2001);
    other.SetValueDate(kCal, 0, 5.0, 2001, 0);
    other.SetValueDate(kCal, 0, 6.0, 2002, 0);
    TimeData target = Series(TimeType::Monthly, Aggregation::Sum, 2, 2000);
    target.FillYears(0, 1.0);
    // Only 2001 is common to both series. Present source values replace the target's, missing ones
    // leave it alone, and 2002 is not added.
    target.CopyOverlap(other);
    EXPECT_EQ(target.GetValue(kCal, ValueKind::Month, 0, 2001, 0), 5.0);
    EXPECT_EQ(target.GetValue(kCal, ValueKind::Month, 0, 2001, 1), 1.0);  // source missing
    EXPECT_EQ(target.GetValue(kCal, ValueKind::Month, 0, 2000, 0), 1.0);
    EXPECT_EQ(target.YearCount(), 2);
}

// Here the series serves as a plain list of records in one year, without a time type. Inserted
// values go to item 0, and item 1 receives a missing value at the same position, so both items
// keep equal lengths.
TEST(TimeData, RecordListOperationsKeepItemsAligned) {
    TimeData records(2, kMissing);
    records.InsertValue(0, 1.0);  // creates the one stored year
    // A position beyond the end appends, so 99 becomes position 1 until the next insert pushes it
    // to 2.
    records.InsertValue(99, 3.0);
    records.InsertValue(1, 2.0);
    ASSERT_EQ(records.TotalValueCount(0), 3);
    ASSERT_EQ(records.TotalValueCount(1), 3);
    EXPECT_EQ(records.GetValueAt(0, 0), 1.0);
    EXPECT_EQ(records.GetValueAt(0, 1), 2.0);
    EXPECT_EQ(records.GetValueAt(0, 2), 3.0);
    EXPECT_EQ(records.GetValueAt(1, 1), kMissing);

    records.InsertValue(3, 4.0);
    // The list is 1, 2, 3, 4 at this point; dropping positions 3 and 1 leaves 1 and 3.
    records.RemovePositions({3, 1});  // positions of the list before the call
    EXPECT_EQ(records.TotalValueCount(0), 2);
    EXPECT_EQ(records.TotalValueCount(1), 2);
    EXPECT_EQ(records.GetValueAt(0, 0), 1.0);
    EXPECT_EQ(records.GetValueAt(0, 1), 3.0);

    // Lengthening from 2 to 4 keeps the existing records and pads both items with missing values.
    records.SetSingleYearLength(4);
    EXPECT_EQ(records.YearCount(), 1);
    EXPECT_EQ(records.GetValueAt(0, 1), 3.0);
    EXPECT_EQ(records.GetValueAt(1, 3), kMissing);
}

}  // namespace
}  // namespace ruvola
