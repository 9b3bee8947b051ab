// The Modified-mode plot command: which charts, how many points, their labels
// and series, "Total of Selection" and the shared value axis, on the daily
// example project and its model results.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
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
constexpr int kWellB = 1;
constexpr int kPond = 3;
constexpr int kColumnTotal = 4;
constexpr int kTotalOfSelection = 5;
constexpr int kCuSummary = 7;
constexpr int kNetImpact = 8;

class ModifiedPlotTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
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
        ASSERT_EQ(ruvola::OutputItemNames(project_).size(), 9u);
    }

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
    ruvola::ScopedUserInterface uiGuard_{ui_};
};

QTemporaryDir* ModifiedPlotTest::folder_ = nullptr;
QString ModifiedPlotTest::path_;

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
        ASSERT_TRUE(plot.diversion && plot.depletion);
        for (const ChartContent* chart : {&*plot.diversion, &*plot.depletion}) {
            EXPECT_EQ(chart->PointCount(), c.points);
            EXPECT_EQ(chart->labels.front(), c.first);
            EXPECT_EQ(chart->labels.back(), c.last);
            EXPECT_EQ(chart->bottomTitle, QStringLiteral("Year"));
            EXPECT_EQ(chart->leftTitle, QStringLiteral("Ac-Ft"));
            EXPECT_TRUE(chart->labelStyleSet);
        }
    }
    EXPECT_TRUE(BuildModifiedPlot(project_, Request({}, {0})).depletion == std::nullopt);
    EXPECT_TRUE(BuildModifiedPlot(project_, Request({0}, {})).diversion == std::nullopt);
}

TEST_F(ModifiedPlotTest, WhichChartsAndSeries) {
    struct Case {
        std::vector<int> items;
        bool diversion, depletion;  // the page's two data check boxes
        int seriesA, seriesB;       // -1: chart not made
    };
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
    EXPECT_EQ(plot.diversion->legendTexts,
              (QStringList{"Cottonwood Well A", "Total of Show in Output", "Total of Selection",
                           "CU of Ground Water Summary"}));
    EXPECT_EQ(plot.depletion->legendTexts,
              (QStringList{"Cottonwood Well A", "Total of Show in Output", "Total of Selection",
                           "Depletion Summary", "Net Impact on Stream"}));
}

TEST_F(ModifiedPlotTest, TotalOfSelectionIsTheSumOfTheSelectedItems) {
    const std::vector<int> items = {kWellA, kWellB, kPond, kTotalOfSelection, kCuSummary};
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
        double largest = 0;
        for (size_t t = 0; t < 731; ++t) {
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
        EXPECT_GE(shown.valueMin, 0.0);
    }
    // One value-axis range for both charts, from the data and 0.
    EXPECT_EQ(plot.diversion->valueMin, plot.depletion->valueMin);
    EXPECT_EQ(plot.diversion->valueMax, plot.depletion->valueMax);
    EXPECT_LT(plot.depletion->valueMin, 0.0);
    EXPECT_GT(plot.depletion->valueMax, 0.0);
}

TEST_F(ModifiedPlotTest, IrrigationYearsStartInNovember) {
    ruvola::SetYearType(project_, ruvola::YearType::Irrigation);
    // Year list from 2012 (2011 + 1) to 2020; the second entry is 2013.
    const ModifiedPlot plot = BuildModifiedPlot(project_, Request({kWellA}, {1}));
    ASSERT_TRUE(plot.depletion);
    const QStringList& labels = plot.depletion->labels;
    ASSERT_EQ(labels.size(), 365);
    EXPECT_EQ(labels[0], QStringLiteral("Nov 1 2013"));
    // The third month is January: 31 days, then February.
    const int january = 30 + 31;
    EXPECT_EQ(labels[january], QStringLiteral("Jan 1 2013"));
    EXPECT_EQ(labels[january + 30], QStringLiteral("Jan 31 2013"));
    EXPECT_EQ(labels[january + 31], QStringLiteral("Feb 1 2013"));
    EXPECT_EQ(labels[january + 31 + 27], QStringLiteral("Feb 28 2013"));
    EXPECT_EQ(labels[january + 31 + 28], QStringLiteral("Mar 1 2013"));
}

TEST_F(ModifiedPlotTest, TwoChartsShareTheScreenOneKeepsItsWindowSize) {
    std::vector<GraphDlg*> both =
        OpenModifiedPlot(BuildModifiedPlot(project_, Request({kWellA}, {0})), folder_->path());
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0]->windowTitle(), QStringLiteral("Diversion/Recharge Data"));
    EXPECT_EQ(both[1]->windowTitle(), QStringLiteral("Stream Depletion/Accretion Data"));
    EXPECT_LT(both[0]->y(), both[1]->y());
    EXPECT_EQ(both[0]->width(), both[1]->width());
    std::vector<GraphDlg*> one =
        OpenModifiedPlot(BuildModifiedPlot(project_, Request({kNetImpact}, {0})), folder_->path());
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
