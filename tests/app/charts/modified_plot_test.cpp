// The Modified-mode plot command: which charts, how many points, their labels
// and series, "Total of Selection" and the shared value axis, on the daily
// example project and its model results.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

#include "charts/graph_dlg.h"
#include "charts/modified_plot.h"
#include "common/recording_ui.h"
#include "output/output_items.h"
#include "project/import/set_year_type.h"
#include "project/project_file_reader.h"
#include "support/example_projects.h"

namespace quarnet {
namespace {

using ruvola::Project;

// daily_wells: four sites (three wells and a recharge pond), one output
// column, 2011 to 2020 in calendar years. Its item list:
constexpr int kWellA = 0;
// The values are indices into the list from OutputItemNames, so they depend on its order. Indices
// 2 and 6 have no name here because no test selects them.
constexpr int kWellB = 1;
constexpr int kPond = 3;
constexpr int kColumnTotal = 4;
constexpr int kTotalOfSelection = 5;
// One index with two legend texts: "CU of Ground Water Summary" in the diversion chart and
// "Depletion Summary" in the depletion chart.
constexpr int kCuSummary = 7;
constexpr int kNetImpact = 8;

// The example is copied and run once for the whole suite, and each test then reads the stored
// project into its own project_. Tests can therefore change project_ freely, but must not write to
// the file at path_, which they share.
class ModifiedPlotTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Held by a static pointer so that the folder outlives the single tests. Deleting the
        // QTemporaryDir in TearDownTestSuite also removes the copied project from disk.
        folder_ = new QTemporaryDir;
        path_ = test::CopyExample(QStringLiteral("daily_wells"), folder_->path());
        ASSERT_FALSE(path_.isEmpty());
        ASSERT_EQ(test::RunProjectFile(path_), "");
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override {
        ASSERT_EQ(ruvola::ReadProject(project_, QFile::encodeName(path_).toStdString(), false,
                                      false, false),
                  "");
        // Guards the constants above: with nine items the last valid index is 8, which is
        // kNetImpact. If the example gains or loses an item, this fails before a test plots the
        // wrong one.
        ASSERT_EQ(ruvola::OutputItemNames(project_).size(), 9u);
    }

    // Both lists hold indices, not names or calendar years: in the calendar-year project, year 0
    // is 2011 and year 9 is 2020. Fields not set here keep the request's defaults, and tests
    // change them on the returned object.
    static ModifiedPlotRequest Request(std::vector<int> items, std::vector<int> years,
                                       bool daily = true) {
        ModifiedPlotRequest request;
        request.daily = daily;
        request.items = std::move(items);
        request.years = std::move(years);
        return request;
    }

    static QTemporaryDir* folder_;
    static QString path_;
    Project project_;
    ruvola::test::RecordingUi ui_;
    // Must stay declared after ui_, which it is built from: members are destroyed in reverse
    // order, so the guard goes before the object it refers to.
    ruvola::ScopedUserInterface uiGuard_{ui_};
};

QTemporaryDir* ModifiedPlotTest::folder_ = nullptr;
QString ModifiedPlotTest::path_;

// The number of points follows from the calendar: 2011 and 2012 give 365 + 366 = 731 daily points,
// or 2 * 12 = 24 monthly ones. The first and last labels show that the range covers whole years.
TEST_F(ModifiedPlotTest, OnePointPerDayOrMonthOfTheSelectedYears) {
    struct Case {
        bool daily;
        std::vector<int> years;
        int points;
        QString first, last;
    };
    const Case cases[] = {
        {true, {0, 1}, 731, "Jan 1 2011", "Dec 31 2012"},  // 2012 is a leap year
        {true, {0}, 365, "Jan 1 2011", "Dec 31 2011"},
        {false, {0, 1}, 24, "Jan 2011", "Dec 2012"},
        {false, {9}, 12, "Jan 2020", "Dec 2020"},
    };
    for (const Case& c : cases) {
        const ModifiedPlot plot = BuildModifiedPlot(project_, Request({kWellA}, c.years, c.daily));
        // A well has values for both charts, so both must be there before the loop below
        // dereferences them.
        ASSERT_TRUE(plot.diversion && plot.depletion);
        for (const ChartContent* chart : {&*plot.diversion, &*plot.depletion}) {
            EXPECT_EQ(chart->PointCount(), c.points);
            EXPECT_EQ(chart->labels.front(), c.first);
            EXPECT_EQ(chart->labels.back(), c.last);
            EXPECT_EQ(chart->bottomTitle,
                      c.daily ? QStringLiteral("Date") : QStringLiteral("Year"));
            EXPECT_TRUE(chart->dateAxis);
            EXPECT_EQ(chart->leftTitle, QStringLiteral("Ac-Ft"));
            EXPECT_TRUE(chart->labelStyleSet);
        }
    }
    // An empty item list or an empty year list yields no chart, rather than a chart without
    // points.
    EXPECT_TRUE(BuildModifiedPlot(project_, Request({}, {0})).depletion == std::nullopt);
    EXPECT_TRUE(BuildModifiedPlot(project_, Request({0}, {})).diversion == std::nullopt);
}

TEST_F(ModifiedPlotTest, WhichChartsAndSeries) {
    struct Case {
        std::vector<int> items;
        bool diversion, depletion;  // the page's two data check boxes
        int seriesA, seriesB;       // -1: chart not made
    };
    // For kWellA with kNetImpact the diversion chart holds one series and the depletion chart two.
    // A chart is missing for either of two reasons: none of the chosen items has values for it, as
    // in the first case, or its check box is off, as in the last two.
    const Case cases[] = {
        {{kNetImpact}, true, true, -1, 1},  // Net Impact has no diversion/recharge values
        {{kWellA, kNetImpact}, true, true, 1, 2}, {{kWellA, kWellB, kPond}, true, true, 3, 3},
        {{kWellA, kWellB}, false, true, -1, 2},   {{kWellA, kWellB}, true, false, 2, -1},
    };
    for (const Case& c : cases) {
        ModifiedPlotRequest request = Request(c.items, {0});
        request.showDiversionRecharge = c.diversion;
        request.showDepletionAccretion = c.depletion;
        const ModifiedPlot plot = BuildModifiedPlot(project_, request);
        // Mapping a missing chart to -1 lets one comparison check both that the chart exists and
        // how many series it has.
        EXPECT_EQ(plot.diversion ? plot.diversion->SetCount() : -1, c.seriesA);
        EXPECT_EQ(plot.depletion ? plot.depletion->SetCount() : -1, c.seriesB);
    }

    const ModifiedPlot plot = BuildModifiedPlot(
        project_, Request({kWellA, kColumnTotal, kTotalOfSelection, kCuSummary, kNetImpact}, {0}));
    ASSERT_TRUE(plot.diversion && plot.depletion);
    EXPECT_EQ(plot.diversion->graphTitle, QStringLiteral("Diversion/Recharge Data"));
    EXPECT_EQ(plot.diversion->name, QStringLiteral("div_rech"));
    EXPECT_EQ(plot.depletion->graphTitle, QStringLiteral("Stream Depletion/Accretion Data"));
    EXPECT_EQ(plot.depletion->name, QStringLiteral("stream_dep"));
    // Five items are requested but only four appear here, since Net Impact is left out of this
    // chart; the depletion chart below lists all five.
    EXPECT_EQ(plot.diversion->legendTexts,
              (QStringList{"Cottonwood Well A", "Total of Show in Output", "Total of Selection",
                           "CU of Ground Water Summary"}));
    EXPECT_EQ(plot.depletion->legendTexts,
              (QStringList{"Cottonwood Well A", "Total of Show in Output", "Total of Selection",
                           "Depletion Summary", "Net Impact on Stream"}));
}

TEST_F(ModifiedPlotTest, TotalOfSelectionIsTheSumOfTheSelectedItems) {
    // The position in this list is also the series index used below: 0 to 2 are the single sites,
    // 3 is their total and 4 is the summary. Reordering the items would break the sums.
    const std::vector<int> items = {kWellA, kWellB, kPond, kTotalOfSelection, kCuSummary};
    // Year indices 1 and 2 are 2012 and 2013, so the daily charts have 366 + 365 = 731 points.
    const ModifiedPlot plot = BuildModifiedPlot(project_, Request(items, {1, 2}));
    ModifiedPlotRequest positive = Request(items, {1, 2});
    positive.depletionsPositive = true;
    const ModifiedPlot absolute = BuildModifiedPlot(project_, positive);
    ASSERT_TRUE(plot.diversion && plot.depletion && absolute.diversion && absolute.depletion);

    for (int section = 0; section < 2; ++section) {
        SCOPED_TRACE(section);
        const ChartContent& chart = section == 0 ? *plot.diversion : *plot.depletion;
        const ChartContent& shown = section == 0 ? *absolute.diversion : *absolute.depletion;
        ASSERT_EQ(chart.PointCount(), 731);
        // Tracks the largest total, because the comparisons in the loop would also hold if all
        // series were zero.
        double largest = 0;
        for (size_t t = 0; t < 731; ++t) {
            // For example, site values of 5, 0 and -3 must give a total of 2 in the signed chart
            // and 2 in the absolute one. Adding absolute values would give 8.
            const double sum = chart.data[0][t] + chart.data[1][t] + chart.data[2][t];
            ASSERT_NEAR(chart.data[3][t], sum, 1e-9) << t;
            // Absolute values of the signed total, not a total of absolute values.
            ASSERT_NEAR(shown.data[3][t], std::fabs(sum), 1e-9) << t;
            largest = std::max(largest, std::fabs(sum));
        }
        EXPECT_GT(largest, 0.0);  // the example pumps and recharges
        // The CU of Ground Water / Depletion Summary series is filled in both charts.
        EXPECT_GT(*std::max_element(shown.data[4].begin(), shown.data[4].end()), 0.0);
        for (const std::vector<double>& series : shown.data)
            EXPECT_GE(*std::min_element(series.begin(), series.end()), 0.0);
        // The axis range must follow the absolute values too, and not keep room for the negative
        // values of the signed data.
        EXPECT_GE(shown.valueMin, 0.0);
    }
    // One value-axis range for both charts, from the data and 0.
    EXPECT_EQ(plot.diversion->valueMin, plot.depletion->valueMin);
    EXPECT_EQ(plot.diversion->valueMax, plot.depletion->valueMax);
    // The range is shared, so these two checks show that the signed data lie on both sides of 0 in
    // the charts taken together, not which chart supplies either end.
    EXPECT_LT(plot.depletion->valueMin, 0.0);
    EXPECT_GT(plot.depletion->valueMax, 0.0);
}

// Points sit at their real dates and are labelled with them: the months of a
// water year before January fall in the calendar year before its label.
// Drawn, the axis marks the starts of months or of the type's years.
TEST_F(ModifiedPlotTest, AxisDatesForTheThreeYearTypes) {
    // The expected dates all belong to list index 1. That is the year 2012 for calendar years, but
    // the year labelled 2013 for the other two types, which starts in autumn 2012.
    struct Case {
        ruvola::YearType yearType;
        int yearStartMonth;
        // The second year of the list, monthly and daily.
        QString firstMonth, lastMonth, firstDay, january;
        QDate firstDate;
    };
    const Case cases[] = {
        {ruvola::YearType::Calendar, 1, "Jan 2012", "Dec 2012", "Jan 1 2012", "Jan 1 2013",
         QDate(2012, 1, 1)},
        // Irrigation year 2013 runs from November 2012 to October 2013.
        {ruvola::YearType::Irrigation, 11, "Nov 2012", "Oct 2013", "Nov 1 2012", "Jan 1 2013",
         QDate(2012, 11, 1)},
        {ruvola::YearType::USGS, 10, "Oct 2012", "Sep 2013", "Oct 1 2012", "Jan 1 2013",
         QDate(2012, 10, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ruvola::YearTypeName(c.yearType));
        // A project of its own for each case, since SetYearType changes it and the next case must
        // start from the year type stored in the file.
        Project project;
        ASSERT_EQ(ruvola::ReadProject(project, QFile::encodeName(path_).toStdString(), false, false,
                                      false),
                  "");
        ruvola::SetYearType(project, c.yearType);

        const ModifiedPlot monthly = BuildModifiedPlot(project, Request({kWellA}, {1}, false));
        ASSERT_TRUE(monthly.depletion);
        const ChartContent& months = *monthly.depletion;
        ASSERT_EQ(months.PointCount(), 12);
        EXPECT_EQ(months.labels.front(), c.firstMonth);
        EXPECT_EQ(months.labels.back(), c.lastMonth);
        EXPECT_EQ(months.yearStartMonth, c.yearStartMonth);
        for (int i = 0; i < 12; ++i) {
            // Counting months on from the first date carries the expected labels over the turn of
            // the year: for the irrigation year, i = 2 gives Jan 2013, not Jan 2012.
            const QDate date = c.firstDate.addMonths(i);
            EXPECT_EQ(months.PositionOf(i), DayPosition(date)) << i;
            EXPECT_EQ(months.labels[i], QLocale::c().toString(date, QStringLiteral("MMM yyyy")));
        }

        const ModifiedPlot daily = BuildModifiedPlot(project, Request({kWellA}, {1, 2}));
        ASSERT_TRUE(daily.depletion);
        const ChartContent& days = *daily.depletion;
        EXPECT_EQ(days.labels.front(), c.firstDay);
        // The index of January 1, 2013 is the number of days since the first point: 366 for
        // calendar years, 30 + 31 = 61 for irrigation years and 31 + 30 + 31 = 92 for USGS years.
        // The calendar case needs the second selected year to reach that date.
        EXPECT_EQ(days.labels[static_cast<qsizetype>(c.firstDate.daysTo(QDate(2013, 1, 1)))],
                  c.january);
        // One day after the other, a leap day included.
        for (int i = 1; i < days.PointCount(); ++i)
            ASSERT_EQ(days.PositionOf(i), days.PositionOf(i - 1) + 1) << i;
        EXPECT_EQ(days.PositionOf(0), DayPosition(c.firstDate));

        // Drawn: marks on the firsts of months, years from the type's first month.
        std::vector<GraphDlg*> windows = OpenModifiedPlot(daily, QString());
        ASSERT_EQ(windows.size(), 2u);
        // The diversion window comes first in the list, so index 1 is the depletion chart.
        GraphDlg& chart = *windows[1];
        // The label positions are those of the drawn axis, so the window has to be on screen
        // before they are read.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        const std::vector<double> marks = chart.DrawnLabelPositions();
        ASSERT_GE(marks.size(), 2u);
        for (double mark : marks)
            EXPECT_EQ(DateAtPosition(mark).day(), 1);
        // The first mark must be the first day of the selected range, such as November 1, 2012,
        // and not the following January 1.
        EXPECT_EQ(DateAtPosition(marks.front()), c.firstDate);
        for (GraphDlg* window : windows)
            window->close();
        // No event loop runs between the cases, so deletions deferred by close() are carried out
        // here. The window pointers must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Covers the placing of the windows twice: on the real screen, where only order and equal width
// can be checked, and through TwoChartPlaces with given screen sizes, where the exact rectangles
// are known.
TEST_F(ModifiedPlotTest, TwoChartsShareTheScreenOneKeepsItsWindowSize) {
    std::vector<GraphDlg*> both =
        OpenModifiedPlot(BuildModifiedPlot(project_, Request({kWellA}, {0})), path_);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0]->windowTitle(), QStringLiteral("Diversion/Recharge Data"));
    EXPECT_EQ(both[1]->windowTitle(), QStringLiteral("Stream Depletion/Accretion Data"));
    EXPECT_LT(both[0]->y(), both[1]->y());
    EXPECT_EQ(both[0]->width(), both[1]->width());
    // Not the screen's whole width over everything: the usual width, one
    // above the other, each half the height.
    const QRect wide(0, 0, 2560, 1400);
    // On a 2560 by 1400 screen each chart keeps a width of 800 and gets 1400 / 2 = 700 of the
    // height. The second one starts at y = 700, so the two do not overlap.
    const std::vector<QRect> places = TwoChartPlaces(wide);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0], QRect(0, 0, 800, 700));
    EXPECT_EQ(places[1], QRect(0, 700, 800, 700));
    // A screen narrower than 800 limits the width to its own.
    EXPECT_EQ(TwoChartPlaces(QRect(0, 0, 640, 480))[0].width(), 640);
    std::vector<GraphDlg*> one =
        OpenModifiedPlot(BuildModifiedPlot(project_, Request({kNetImpact}, {0})), path_);
    // Net Impact has no diversion chart, so only one window opens, and it is not halved in height.
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->size(), QSize(800, 600));
    for (GraphDlg* window : both)
        window->close();
    one[0]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ui_.messages.empty());
}

}  // namespace
}  // namespace quarnet
