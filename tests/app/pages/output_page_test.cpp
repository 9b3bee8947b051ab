// The Original-mode output page on run projects: the site list, the shapes
// of both tables for one and several sites, the units and the precision, the
// charts, and the tables' menus.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

#include "charts/graph_dlg.h"
#include "charts/schedule_plot.h"
#include "grid/table_context_menu.h"
#include "pages/output_page.h"
#include "pages/schedule_output.h"
#include "pages/schedule_project_fixture.h"
#include "shell/app_printer.h"
#include "support/example_projects.h"

namespace quarnet::test {
namespace {

// Each test starts from RunAndOpen, which runs a project file and then opens it through the base
// fixture, leaving the document in doc_. Tests change sites directly through P(), which tells the
// page nothing, so each such change is followed by a call that makes the page read the project
// again, such as SelectSites, Redraw, Refresh or Plot.
class OriginalOutputPageTest : public SchedulePageTest {
  protected:
    // Runs the project file `path` and opens it with its results.
    OutputPage* RunAndOpen(const QString& path) {
        // The run comes first because the page shows the results that come in with the file.
        // EXPECT is used since ASSERT can't return from a function with a result; OpenPath's own
        // ASSERT leaves only OpenPath, hence the check of doc_ below.
        EXPECT_EQ(RunProjectFile(path), "");
        OpenPath(path);
        return doc_ ? qobject_cast<OutputPage*>(Sheet()->OutputPage()) : nullptr;
    }
    // The single-well example: 800 GPM for 22 weeks, 30 off, 8 cycles,
    // printed every 2 weeks (208 rows).
    OutputPage* OpenExample() {
        return RunAndOpen(CopyExample(QStringLiteral("single_well_schedule"), dir_.path()));
    }
    // Three wells W0-W2 (3 weeks at 500 GPM, 5 off: 2 schedule rows and 8
    // depletion rows each).
    OutputPage* OpenThreeWells() { return RunAndOpen(Write(ScheduleProject(3))); }

    // The texts of one row over all columns, so that one comparison also catches a missing or
    // extra column. Row 0 holds the headings.
    static QStringList Row(const GridWidget& table, int row) {
        QStringList texts;
        for (int c = 0; c < table.ColumnCount(); ++c)
            texts << table.CellText(row, c);
        return texts;
    }
};

TEST_F(OriginalOutputPageTest, OneSiteHasALabelRowInTheScheduleTableOnly) {
    OutputPage* page = OpenExample();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->SiteList().count(), 1);
    EXPECT_EQ(page->SiteList().item(0)->text(), "Johnson Irrigation Well");
    EXPECT_EQ(page->SelectedSites(), std::vector<int>{0});
    EXPECT_TRUE(page->AcreFeetButton().isChecked());
    EXPECT_EQ(page->DecimalsEdit().text(), "4");
    EXPECT_FALSE(page->NoRoundingBox().isChecked());

    const GridWidget& schedule = page->ScheduleTable();
    EXPECT_EQ(Row(schedule, 0),
              (QStringList{"Period", "Q (CFS)", "Length", "Cumulative Time",
                           "Volume Pumped (acre-feet)", "Cumulative Volume Pumped (acre-feet)"}));
    // Headings, the site's label, then two records (on and off) for each of 8 cycles.
    ASSERT_EQ(schedule.RowCount(), 1 + 1 + 16);
    EXPECT_EQ(Row(schedule, 1),
              (QStringList{"Johnson Irrigation Well (Weeks)", "", "", "", "", ""}));
    EXPECT_EQ(Row(schedule, 2), (QStringList{"1", "1.7825", "22", "22", "545.941", "545.941"}));
    // The last record ends at 8 * (22 + 30) = 416 weeks, and the total is 8 * 545.941 = 4367.53,
    // shown to six significant digits.
    EXPECT_EQ(Row(schedule, 17), (QStringList{"16", "0", "30", "416", "0", "4367.53"}));

    const GridWidget& depletion = page->DepletionTable();
    EXPECT_EQ(Row(depletion, 0), (QStringList{"Time", "Dep. Rate(CFS)", "Vol. of Dep. (acre-feet)",
                                              "Vol. of Dep. This Step (acre-feet)"}));
    // No label row here: with a single site the steps start right under the headings, 416 / 2 =
    // 208 of them.
    ASSERT_EQ(depletion.RowCount(), 1 + 208);
    EXPECT_EQ(depletion.CellText(1, 0), "2");
    EXPECT_EQ(depletion.CellText(208, 0), "416");
    const ruvola::DepletionStep& first = P().sites[0].depletion.front();
    // Rates are stored in GPM whatever the display, so the page converts them to CFS; volumes are
    // stored in the displayed unit and only rounded.
    EXPECT_EQ(depletion.CellText(1, 1), ResultText(first.rate * kCfsPerGpm, 4));
    EXPECT_EQ(depletion.CellText(1, 2), ResultText(first.volume, 4));
}

TEST_F(OriginalOutputPageTest, SeveralSitesAreSetApartAndSitesWithoutResultsLeftOut) {
    OutputPage* page = OpenThreeWells();
    ASSERT_NE(page, nullptr);
    // W1 lies between the two selected sites and must leave no trace in either table.
    page->SelectSites({0, 2});
    const GridWidget& schedule = page->ScheduleTable();
    const GridWidget& depletion = page->DepletionTable();
    // label, 2 rows, empty row, label, 2 rows
    ASSERT_EQ(schedule.RowCount(), 1 + 3 + 1 + 3);
    EXPECT_EQ(schedule.CellText(1, 0), "W0 (Weeks)");
    // The empty row separates sites, so it comes only before the second one: row 4 follows the
    // label in row 1 and the records in rows 2 and 3.
    EXPECT_EQ(Row(schedule, 4), QStringList(6, QString()));
    EXPECT_EQ(schedule.CellText(5, 0), "W2 (Weeks)");
    EXPECT_EQ(schedule.CellText(7, 0), "2");
    // 8 rows, label, 8 rows
    ASSERT_EQ(depletion.RowCount(), 1 + 8 + 1 + 8);
    EXPECT_EQ(depletion.CellText(1, 0), "1");
    // The depletion table labels a site only from the second on, and without an empty row: W0
    // fills rows 1 to 8, W2's label is row 9 and its steps start at row 10.
    EXPECT_EQ(Row(depletion, 9), (QStringList{"W2 (Weeks)", "", "", ""}));
    EXPECT_EQ(depletion.CellText(10, 0), "1");

    // A site without results (a well added since the run) is left out, even
    // as the first selected: the next one is written as the first.
    P().sites[0].schedule.clear();
    P().sites[0].depletion.clear();
    // Selecting writes both tables anew; clearing the results above did not touch them.
    page->SelectSites({0, 1});
    // No empty row above W1 although it is second in the selection: spacing depends on the sites
    // written, not on those selected.
    ASSERT_EQ(schedule.RowCount(), 1 + 3);
    EXPECT_EQ(schedule.CellText(1, 0), "W1 (Weeks)");
    EXPECT_EQ(depletion.RowCount(), 1 + 8);
    EXPECT_EQ(depletion.CellText(1, 0), "1");

    // An empty selection still leaves the heading row in both tables.
    page->SelectSites({});
    EXPECT_EQ(schedule.RowCount(), 1);
    EXPECT_EQ(depletion.RowCount(), 1);
}

TEST_F(OriginalOutputPageTest, GallonsAfterAcreFeetMultipliesVolumesAndRenamesTheRate) {
    OutputPage* page = OpenExample();
    ASSERT_NE(page, nullptr);
    const ruvola::Site& site = P().sites[0];
    // Copied before the click, because changing the unit rewrites the volumes stored in the site,
    // which the reference above sees.
    const double pumped = site.schedule[0].volumePumped;
    const double depleted = site.depletion[5].volume;
    const double rate = site.depletion[5].rate;

    page->GallonsButton().click();
    EXPECT_EQ(site.volumeUnits, "gallons");
    // 325851 is the number of gallons in an acre-foot.
    EXPECT_DOUBLE_EQ(site.schedule[0].volumePumped, pumped * 325851);
    EXPECT_DOUBLE_EQ(site.depletion[5].volume, depleted * 325851);
    EXPECT_EQ(site.depletion[5].rate, rate);  // rates are kept in GPM
    const GridWidget& schedule = page->ScheduleTable();
    const GridWidget& depletion = page->DepletionTable();
    EXPECT_EQ(schedule.CellText(0, 1), "Q (GPM)");
    EXPECT_EQ(schedule.CellText(0, 4), "Volume Pumped (gallons)");
    EXPECT_EQ(schedule.CellText(0, 5), "Cumulative Volume Pumped (gallons)");
    EXPECT_EQ(depletion.CellText(0, 1), "Dep. Rate(GPM)");
    EXPECT_EQ(depletion.CellText(0, 2), "Vol. of Dep. (gallons)");
    EXPECT_EQ(depletion.CellText(0, 3), "Vol. of Dep. This Step (gallons)");
    EXPECT_EQ(schedule.CellText(2, 1), "800");
    // Row 6 is depletion[5]: the headings take row 0 and a single site has no label. In GPM the
    // stored rate is shown without conversion.
    EXPECT_EQ(depletion.CellText(6, 1), ResultText(rate, 4));
    EXPECT_EQ(depletion.CellText(6, 2), ResultText(depleted * 325851, 4));

    // Pressing it again changes nothing; Ac/Ft takes them back.
    page->GallonsButton().click();
    // Volumes are converted in place, so a second conversion would multiply them by 325851 twice;
    // the page must notice that the unit is already set.
    EXPECT_DOUBLE_EQ(site.schedule[0].volumePumped, pumped * 325851);
    page->AcreFeetButton().click();
    // Near rather than equal, since converting there and back can lose the last bits.
    EXPECT_NEAR(site.schedule[0].volumePumped, pumped, 1e-9);
    EXPECT_EQ(schedule.CellText(0, 1), "Q (CFS)");
    // A display choice, not a change to the project.
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_EQ(doc_->UndoStack().count(), 0);
}

TEST_F(OriginalOutputPageTest, PrecisionRoundsAndNoRoundingShowsSixDigits) {
    OutputPage* page = OpenExample();
    ASSERT_NE(page, nullptr);
    P().sites[0].depletion[0].volume = 2.3456789;
    const GridWidget& depletion = page->DepletionTable();
    struct Case {
        const char* places;
        bool noRounding;
        const char* shown;
    };
    // The same 2.3456789 each time: 2 places give 2.35, while the box or a negative number of
    // places gives six significant digits. The order matters, as the checks after the loop rely on
    // the 0 places left by the last case.
    for (const Case& c : {Case{"2", false, "2.35"}, Case{"4", true, "2.34568"},
                          Case{"-1", false, "2.34568"}, Case{"0", false, "2"}}) {
        SCOPED_TRACE(c.places);
        page->NoRoundingBox().setChecked(c.noRounding);
        // Selecting the old text makes the typed keys replace it instead of adding to it.
        page->DecimalsEdit().selectAll();
        QTest::keyClicks(&page->DecimalsEdit(), QString::fromLatin1(c.places));
        page->Redraw();
        EXPECT_EQ(depletion.CellText(1, 2), c.shown);
    }
    // Time is never rounded.
    P().sites[0].depletion[0].time = 2.3456789;
    page->NoRoundingBox().setChecked(false);
    page->Redraw();
    EXPECT_EQ(depletion.CellText(1, 0), "2.34568");
    EXPECT_EQ(depletion.CellText(1, 2), "2");

    // Half a number is not taken; asked for a redraw, the page says so and
    // keeps the last places.
    page->DecimalsEdit().setText(QStringLiteral("x"));
    page->Redraw();
    // The list must hold this message alone, so typing the places above, including the lone minus
    // sign on the way to -1, may not have raised one.
    EXPECT_EQ(ui_.messages, std::vector<std::string>{"Please enter an integer."});
    EXPECT_EQ(page->Precision(), 0);
}

TEST_F(OriginalOutputPageTest, RefreshListsTheSitesAgainAndKeepsTheSelection) {
    OutputPage* page = OpenThreeWells();
    ASSERT_NE(page, nullptr);
    page->SelectSites({1, 2});
    P().sites[1].name = "Renamed";
    // The new name was written straight into the project, so the list shows it only after a
    // refresh, which must not lose the selection.
    page->Refresh(UpdateHint::RefreshAll);
    EXPECT_EQ(page->SiteList().item(1)->text(), "Renamed");
    EXPECT_EQ(page->SelectedSites(), (std::vector<int>{1, 2}));

    // Wells deleted on the input page: shown again when the page comes up.
    P().sites.erase(P().sites.begin() + 1, P().sites.end());
    Sheet()->ShowPage(QuorrelSheet::kOutputPage);
    EXPECT_EQ(page->SiteList().count(), 1);
    // Both selected sites are gone, so the selection falls back to the first site left.
    EXPECT_EQ(page->SelectedSites(), std::vector<int>{0});
    EXPECT_EQ(page->ScheduleTable().CellText(1, 0), "W0 (Weeks)");
}

TEST_F(OriginalOutputPageTest, PlotOpensAChartPerSelectedSite) {
    OutputPage* page = OpenThreeWells();
    ASSERT_NE(page, nullptr);
    P().sites[2].depletion.clear();  // still gets a chart, without points
    page->SelectSites({0, 2});
    // One chart per selected site, in the order of the selection, so charts[1] belongs to W2.
    std::vector<GraphDlg*> charts = page->Plot();
    ASSERT_EQ(charts.size(), 2u);
    const ChartContent& a = charts[0]->Content();
    EXPECT_EQ(charts[0]->windowTitle(), "Depletion Data");
    EXPECT_EQ(a.graphTitle, "W0");
    EXPECT_EQ(a.bottomTitle, "Weeks");
    EXPECT_EQ(a.leftTitle, "acre-feet");
    EXPECT_EQ(a.name, "Depletion Data");
    EXPECT_EQ(a.graphType, ChartContent::kMarkedLineGraph);
    EXPECT_EQ(a.legendTexts,
              (QStringList{"Depletion Rate", "Depletion Volume", "Depletion Volume This Step"}));
    ASSERT_EQ(a.SetCount(), 3);
    ASSERT_EQ(a.PointCount(), 8);
    const ruvola::DepletionStep& step = P().sites[0].depletion[4];
    // Data is indexed by series, then by step. The rate is converted from GPM as in the table,
    // while the volumes are plotted as stored.
    EXPECT_DOUBLE_EQ(a.data[0][4], step.rate * kCfsPerGpm);
    EXPECT_DOUBLE_EQ(a.data[1][4], step.volume);
    EXPECT_DOUBLE_EQ(a.data[2][4], step.volumeThisStep);
    EXPECT_EQ(a.LabelOf(4), "5");  // the step's time
    EXPECT_EQ(a.PositionOf(4), step.time);
    // The rate has an axis of its own, titled with its unit.
    EXPECT_EQ(a.seriesAxis, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(a.rightTitle, "Depletion Rate (CFS)");
    double fastest = 0;
    for (const ruvola::DepletionStep& s : P().sites[0].depletion)
        fastest = std::max(fastest, s.rate * kCfsPerGpm);
    // Axis 1 is the rate's own, and its upper end must reach the largest converted rate or the
    // line would be cut off.
    EXPECT_GE(charts[0]->ValueRange(1).second, fastest);
    EXPECT_EQ(charts[0]->HorizontalRange(), std::make_pair(P().sites[0].depletion.front().time,
                                                           P().sites[0].depletion.back().time));
    EXPECT_TRUE(charts[0]->DrawnLabels().isEmpty());  // numbers of the axis's own
    EXPECT_EQ(charts[1]->Content().graphTitle, "W2");
    EXPECT_EQ(charts[1]->Content().PointCount(), 0);
    // Both at the chart window's usual place, on top of each other.
    EXPECT_EQ(charts[0]->geometry().topLeft(), charts[1]->geometry().topLeft());
    for (GraphDlg* chart : charts)
        chart->close();
    ProcessEvents();

    // In gallons the rate is plotted in GPM.
    page->SetAcreFeet(false);
    page->SelectSites({0});
    charts = page->Plot();
    ASSERT_EQ(charts.size(), 1u);
    // Same step as before, now without the factor kCfsPerGpm.
    EXPECT_DOUBLE_EQ(charts[0]->Content().data[0][4], P().sites[0].depletion[4].rate);
    EXPECT_EQ(charts[0]->Content().leftTitle, "gallons");
    EXPECT_EQ(charts[0]->Content().rightTitle, "Depletion Rate (GPM)");
    charts[0]->close();
    ProcessEvents();

    // Nothing selected: says what to select.
    page->SelectSites({});
    EXPECT_TRUE(page->Plot().empty());
    EXPECT_EQ(ui_.messages, std::vector<std::string>{OutputPage::kPlotSelectionMessage});
}

TEST_F(OriginalOutputPageTest, TableMenusOfferCopyAndPrintOnly) {
    OutputPage* page = OpenThreeWells();
    ASSERT_NE(page, nullptr);
    Sheet()->ShowPage(QuorrelSheet::kOutputPage);
    TableMenuScript menus;
    // The event goes to the page, not to the table under the pointer, so the page has to find the
    // table from the position. The page is shown first so that its widgets have real positions.
    const auto rightClick = [&](QWidget* over) {
        const QPoint global = over->mapToGlobal(over->rect().center());
        QContextMenuEvent event(QContextMenuEvent::Mouse, page->mapFromGlobal(global), global);
        QApplication::sendEvent(page, &event);
    };

    GridWidget& depletion = page->DepletionTable();
    // Rows 1 to 2 of column 0, the times of the first two steps, which are copied as lines
    // separated by CR LF.
    depletion.SetSelectedRange({1, 0, 2, 0});
    menus.chosen = 32777;
    rightClick(&depletion);
    EXPECT_EQ(QApplication::clipboard()->text(), "1\r\n2");

    int printed = 0;
    // Takes the place of the print dialog, so the test neither waits for a user nor needs a
    // printer; it only counts the requests.
    SetPrintDialogHook([&](QPrinter&, QWidget*) {
        ++printed;
        return false;
    });
    menus.chosen = 32839;
    rightClick(&page->ScheduleTable());
    // The hook refers to the local `printed`, so it must be removed before this test ends.
    SetPrintDialogHook(nullptr);
    EXPECT_EQ(printed, 1);

    rightClick(&page->SiteList());  // outside both tables: no menu
    // Two titles for three clicks, in the order of the clicks: the depletion table is Table2, the
    // schedule table Table1.
    EXPECT_EQ(menus.titles, (QStringList{"Table2 Context", "Table1 Context"}));
    EXPECT_EQ(menus.items[0], (QStringList{"&Copy", "P&rint"}));
    EXPECT_EQ(menus.items[1], (QStringList{"&Copy", "P&rint"}));
}

}  // namespace
}  // namespace quarnet::test
