// The Original-mode input page: the wells table and its rules, the schedule
// of the selected well with its time unit, printout interval and cycles, the
// buttons, the tables' menus, and one undo step for every change, on
// projects opened from real files.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <functional>

#include "dialogs/delete_items_dlg.h"
#include "grid/table_context_menu.h"
#include "pages/input_page.h"
#include "pages/schedule_project_fixture.h"
#include "pages/schedule_wells_table.h"
#include "project/project_file_reader.h"
#include "shell/main_frame.h"
#include "support/buttons_in_reach.h"
#include "support/modal_answerer.h"

namespace quarnet::test {
namespace {

using ruvola::BoundaryCondition;
using ruvola::PumpingRecTD;
using ruvola::Site;
using ruvola::TimeUnits;
namespace wells = schedule_wells;

// Saves a project to a real file, opens it in the application and drives the input page through
// typing, clicks, menus and dialogs. A test checks a change in up to three places: the cell or box
// shown, the stored Site, and the undo stack with its modified flag. The tables carry headings in
// row 0, so the well at index i is row i + 1, and a record of the selected well follows the same
// rule. The schedule table and the boxes below follow the selected well, so a test selects a well
// before it reads or edits them.
class OriginalInputPageTest : public SchedulePageTest {
  protected:
    // The result is null when no document opened or when the sheet's input page is of another
    // class, so tests assert on it before using it. The project is taken by value, which leaves a
    // project passed by name unchanged.
    InputPage* Open(ruvola::Project project) {
        OpenPath(Write(std::move(project)));
        return doc_ ? qobject_cast<InputPage*>(Sheet()->InputPage()) : nullptr;
    }
    // QUndoStack::count() includes steps that have been undone, so this number does not fall after
    // undo(). Tests that undo check IsModified() or the project's data instead.
    int Steps() const { return doc_->UndoStack().count(); }

    // The rates and lengths of a site's schedule, in order.
    static std::vector<std::pair<double, double>> Records(const Site& site) {
        // The number of pairs comes from the kQ values, and kDelt is read at the same index. A
        // schedule of 500 for 3 and then 0 for 5 gives {{500, 3}, {0, 5}}.
        std::vector<std::pair<double, double>> records;
        for (int i = 0; i < site.pumpingRecords.TotalValueCount(PumpingRecTD::kQ); ++i) {
            records.emplace_back(site.pumpingRecords.GetValueAt(PumpingRecTD::kQ, i),
                                 site.pumpingRecords.GetValueAt(PumpingRecTD::kDelt, i));
        }
        return records;
    }
    using RecordList = std::vector<std::pair<double, double>>;

    // Clicks a cell with the mouse.
    static void Click(GridWidget& grid, int row, int col) {
        // Scrolling has to come first: visualRect() gives the cell's place in the viewport as it
        // is scrolled now, and a click at the centre of a cell out of view would miss it.
        grid.scrollTo(grid.Model().ViewIndex(row, col));
        const QRect rect = grid.visualRect(grid.Model().ViewIndex(row, col));
        // Item views take their mouse events on the viewport, and rect is in the viewport's
        // coordinates, so the click goes there and not to the grid itself.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rect.center());
    }
};

TEST_F(OriginalInputPageTest, ShowsTheWellsAndTheFirstWellsSchedule) {
    ruvola::Project project = ScheduleProject(2);
    // Only the second well gets unusual values. They must show in table row 2 at once, but its
    // interval and cycles appear in the boxes only after SelectSite(1).
    Site& s = project.sites[1];
    s.boundaryCondition = BoundaryCondition::AlluvialAquifer;
    s.distanceToParallelBoundary = 5000;
    s.useStreamSegment = true;
    s.segmentStart = -250;
    s.segmentEnd = 1.5e6;
    s.printoutInterval = 2;
    s.cycleCount = 8;
    InputPage* page = Open(project);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Caption(), "Pumping Record Input");

    const GridWidget& table = *page->WellsTable();
    // One heading row and two wells.
    ASSERT_EQ(table.RowCount(), 3);
    ASSERT_EQ(table.ColumnCount(), 18);
    QStringList headings;
    for (int c = 0; c < 18; ++c)
        headings << table.CellText(0, c);
    EXPECT_EQ(headings,
              (QStringList{"Well Name", "Description", "Boundary Condition", "W to Bdry (Ft)",
                           "B to Bdry (Ft)", "Transmissivity (GPD/FT)", "Specific Yield",
                           "X to Well (Ft)", "SDF", "Streambed Conductance (ft/day)",
                           "Aquitard K' (ft/day)", "Aquitard B' (Ft)", "Aquitard B'' (Ft)",
                           "Aquitard Specific Yield", "Stream Width (Ft)", "Use Partial Stream",
                           "Left limit of stream segment", "Right limit of stream segment"}));
    EXPECT_EQ(table.CellText(2, wells::kName), "W1");
    EXPECT_EQ(table.CellText(2, wells::kDescription), "well 1");
    EXPECT_EQ(table.CellText(2, wells::kBoundary), "Alluvial Aquifer");
    EXPECT_EQ(table.DropDownOptions(2, wells::kBoundary),
              (QStringList{"Infinite Aquifer", "Alluvial Aquifer", "No Flow", "Effective SDF",
                           "Streambed Resistance", "Leaky Aquitard"}));
    EXPECT_EQ(table.CellText(2, wells::kW), "5000");
    EXPECT_EQ(table.CellText(2, wells::kX), "1001");
    EXPECT_EQ(table.CellTypeAt(2, wells::kPartialStream), CellType::Check);
    EXPECT_TRUE(table.IsChecked(2, wells::kPartialStream));
    EXPECT_FALSE(table.IsChecked(1, wells::kPartialStream));
    EXPECT_EQ(table.CellText(2, wells::kSegmentStart), "-250");
    // Large numbers are shown with six significant digits, so 1.5e6 reads 1.5e+06.
    EXPECT_EQ(table.CellText(2, wells::kSegmentEnd), "1.5e+06");

    EXPECT_EQ(page->SelectedSite(), 0);
    EXPECT_EQ(page->RecordsTitleText(), "Pumping records for W0");
    const GridWidget& records = *page->RecordsTable();
    // The heading row and the two records of the first well, which is the one selected on opening.
    ASSERT_EQ(records.RowCount(), 3);
    EXPECT_EQ(records.ColumnCount(), 2);
    EXPECT_EQ(records.CellText(0, 0), "Pumping Rate (GPM)");
    EXPECT_EQ(records.CellText(0, 1), "Time On");
    EXPECT_EQ(records.CellText(1, 0), "500");
    EXPECT_EQ(records.CellText(1, 1), "3");
    EXPECT_EQ(records.CellText(2, 1), "5");
    EXPECT_EQ(page->TimeUnitBox()->currentText(), "Weeks");

    page->SelectSite(1);
    EXPECT_EQ(page->RecordsTitleText(), "Pumping records for W1");
    EXPECT_EQ(page->IntervalEdit()->text(), "2");
    EXPECT_EQ(page->CyclesEdit()->text(), "8");
}

// In a 990 x 684 main window (a small or scaled-up screen) the tables give up
// room before the wells and schedule buttons leave the window.
TEST_F(OriginalInputPageTest, ButtonsStayInASmallWindow) {
    InputPage* page = Open(ScheduleProject(2));
    ASSERT_NE(page, nullptr);
    ExpectButtonsInReach(Frame(), *page, QSize(990, 684));
}

TEST_F(OriginalInputPageTest, AProjectWithoutWellsHasNothingToShowOrEdit) {
    InputPage* page = Open(ScheduleProject(0));
    ASSERT_NE(page, nullptr);
    // With no well to select the index is -1, so code that indexes sites with SelectedSite() has
    // to test it first.
    EXPECT_EQ(page->SelectedSite(), -1);
    EXPECT_EQ(page->RecordsTitleText(), "Table of pumping records");
    // Only the heading row is left.
    EXPECT_EQ(page->RecordsTable()->RowCount(), 1);
    EXPECT_FALSE(page->IntervalEdit()->isEnabled());
    // These three commands act on the selected well. Without one they must return without adding a
    // step or marking the project as modified.
    page->NewPumpingRecord();
    page->DeleteRecords();  // no list comes up
    page->ChooseTimeUnit(2);
    EXPECT_EQ(Steps(), 0);
    EXPECT_FALSE(doc_->IsModified());
}

// The twelve parameter columns (W, B, T, S, X, SDF, then the streambed
// conductance and the aquitard's K', B', B'', sigma and w) and the segment's
// limits by boundary condition. A well brought over from the Modified mode
// with its unit response functions shows "URF" with every parameter grey:
// they take the place of every parameter. The streambed and aquitard
// conditions take the whole stream: their segment limits are grey.
TEST_F(OriginalInputPageTest, ParameterColoursFollowTheBoundaryCondition) {
    struct Case {
        BoundaryCondition condition;
        const char* text;
        const char* colours;  // W B T S X SDF, lambda K' B' B'' sigma w, z1 z2
    };
    // Each letter is one cell, w for used and g for grey. For Alluvial Aquifer, "wgwwwg" means W,
    // T, S and X are used while B and SDF are grey.
    const Case cases[] = {
        {BoundaryCondition::InfiniteAquifer, "Infinite Aquifer", "ggwwwg gggggg ww"},
        {BoundaryCondition::AlluvialAquifer, "Alluvial Aquifer", "wgwwwg gggggg ww"},
        {BoundaryCondition::NoFlow, "No Flow", "gwwwwg gggggg ww"},
        {BoundaryCondition::EffectiveSdf, "Effective SDF", "gggggw gggggg ww"},
        {BoundaryCondition::Urf, "URF", "gggggg gggggg ww"},
        {BoundaryCondition::StreambedResistance, "Streambed Resistance", "ggwwwg wggggg gg"},
        {BoundaryCondition::LeakyAquitard, "Leaky Aquitard", "ggwwwg gwwwww gg"},
    };
    // One well per case, so well i has condition i and a single page shows them all.
    ruvola::Project project = ScheduleProject(static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        project.sites[i].boundaryCondition = cases[i].condition;
    InputPage* page = Open(project);
    ASSERT_NE(page, nullptr);
    const GridWidget& table = *page->WellsTable();
    // The loop below compares cells with this same constant, so it would pass for any grey. This
    // line ties the constant to the actual colour.
    EXPECT_EQ(QColor(150, 150, 150), wells::kUnusedCell);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int row = static_cast<int>(i) + 1;
        EXPECT_EQ(table.CellText(row, wells::kBoundary), cases[i].text);
        // The spaces only group the letters for reading. They must go before indexing, or every
        // letter after the first group would be checked against the wrong column.
        const QString colours = QString::fromLatin1(cases[i].colours).remove(' ');
        for (int k = 0; k < colours.size(); ++k) {
            // Letters 0 to 11 map to the columns from kW on and letters 12 and 13 to the two
            // segment limits, so k = 13 gives kSegmentStart + 1. This relies on both runs of
            // columns being adjacent and in the order of the letters.
            const int col = k < 12 ? wells::kW + k : wells::kSegmentStart + k - 12;
            EXPECT_EQ(table.CellColour(row, col),
                      colours[k] == 'w' ? wells::kUsedCell : wells::kUnusedCell)
                << i << " " << col;
        }
    }
}

TEST_F(OriginalInputPageTest, AUrfWellKeepsItsConditionUntilAnotherIsChosen) {
    ruvola::Project project = ScheduleProject(1);
    project.sites[0].boundaryCondition = BoundaryCondition::Urf;
    project.sites[0].dailyUrf = {0.1, 0.2};
    InputPage* page = Open(project);
    ASSERT_NE(page, nullptr);
    GridWidget& table = *page->WellsTable();
    // URF is a seventh choice offered only to a well that already has it. A well with another
    // condition gets the six names of BoundaryNames().
    EXPECT_EQ(table.DropDownOptions(1, wells::kBoundary),
              (QStringList{"Infinite Aquifer", "Alluvial Aquifer", "No Flow", "Effective SDF",
                           "Streambed Resistance", "Leaky Aquitard", "URF"}));

    // Opening the list and leaving it as it is changes nothing.
    Type(table, 1, wells::kBoundary, "URF");
    EXPECT_EQ(P().sites[0].boundaryCondition, BoundaryCondition::Urf);
    EXPECT_EQ(Steps(), 0);

    Type(table, 1, wells::kBoundary, "No Flow");
    EXPECT_EQ(P().sites[0].boundaryCondition, BoundaryCondition::NoFlow);
    // Once the well has left URF the list no longer offers it, so undo is the way back that this
    // test takes.
    EXPECT_EQ(table.DropDownOptions(1, wells::kBoundary), wells::BoundaryNames());
    EXPECT_EQ(table.CellColour(1, wells::kB), wells::kUsedCell);

    // Undo must bring back the stored condition, the text and the grey cells together. B is used
    // under No Flow and grey under URF.
    doc_->UndoStack().undo();
    EXPECT_EQ(P().sites[0].boundaryCondition, BoundaryCondition::Urf);
    EXPECT_EQ(table.CellText(1, wells::kBoundary), "URF");
    EXPECT_EQ(table.CellColour(1, wells::kB), wells::kUnusedCell);
}

TEST_F(OriginalInputPageTest, EveryWellsColumnTakesItsTextByItsRule) {
    struct Case {
        int col;
        const char* typed;
        const char* shown;
        std::function<bool(const Site&)> stored;
    };
    // The cases run in order on one well and build on each other. "Bogus" leaves the starting
    // Infinite Aquifer, and the next case sets Effective SDF, which stays for the rest. S and B
    // are grey under that condition, yet 0.15 and 300 are still stored: the colour marks a cell as
    // unused but does not lock it.
    const Case cases[] = {
        {wells::kDescription, "dry\tcreek", "dry creek",
         [](const Site& s) { return s.description == "dry creek"; }},
        {wells::kBoundary, "Bogus", "Infinite Aquifer",
         [](const Site& s) { return s.boundaryCondition == BoundaryCondition::InfiniteAquifer; }},
        {wells::kBoundary, "Effective SDF", "Effective SDF",
         [](const Site& s) { return s.boundaryCondition == BoundaryCondition::EffectiveSdf; }},
        // Only a whole number is taken (wells_grid_test has the rules).
        {wells::kT, "12.5 gpd/ft", "50000",
         [](const Site& s) { return s.transmissivity == 50000; }},
        {wells::kSdf, "45", "45", [](const Site& s) { return s.effectiveSdf == 45; }},
        {wells::kS, "0.15", "0.15", [](const Site& s) { return s.specificYield == 0.15; }},
        {wells::kB, "300", "300",
         [](const Site& s) { return s.distanceToPerpendicularBoundary == 300; }},
        {wells::kSegmentEnd, "1234567", "1.23457e+06",
         [](const Site& s) { return s.segmentEnd == 1234567; }},
        // No number a project file can hold: the cell keeps its value.
        {wells::kX, "1e999", "1000", [](const Site& s) { return s.distanceToStream == 1000; }},
    };
    InputPage* page = Open(ScheduleProject(1));
    ASSERT_NE(page, nullptr);
    GridWidget& table = *page->WellsTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(table, 1, c.col, QString::fromUtf8(c.typed));
        // Text and stored value are checked apart because they can differ: 1234567 is shown as
        // 1.23457e+06 but stored in full.
        EXPECT_EQ(table.CellText(1, c.col), c.shown);
        EXPECT_TRUE(c.stored(P().sites[0]));
    }
    // Colours follow a boundary change at once.
    EXPECT_EQ(table.CellColour(1, wells::kSdf), wells::kUsedCell);
}

TEST_F(OriginalInputPageTest, TypingANameInRowTwoSelectsTheSecondWell) {
    InputPage* page = Open(ScheduleProject(3));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->SelectedSite(), 0);
    // Row 2 is the well at index 1. Editing its cell must also move the selection there, and the
    // title must take the new name at once.
    Type(*page->WellsTable(), 2, wells::kName, "North well");
    EXPECT_EQ(page->SelectedSite(), 1);
    EXPECT_EQ(P().sites[1].name, "North well");
    EXPECT_EQ(page->RecordsTitleText(), "Pumping records for North well");
}

TEST_F(OriginalInputPageTest, AClickSelectsAWellAndThePartialStreamBoxSetsItsFlag) {
    InputPage* page = Open(ScheduleProject(3));
    ASSERT_NE(page, nullptr);
    GridWidget& table = *page->WellsTable();
    Click(table, 3, wells::kName);
    EXPECT_EQ(page->SelectedSite(), 2);
    // One click does two things: it selects the well of row 2 and toggles its check box.
    Click(table, 2, wells::kPartialStream);
    EXPECT_EQ(page->SelectedSite(), 1);
    EXPECT_TRUE(P().sites[1].useStreamSegment);
    EXPECT_TRUE(doc_->IsModified());
}

// The time unit goes to the selected well and every well after it; the
// schedules stay lists of records in any unit.
TEST_F(OriginalInputPageTest, TheTimeUnitChangesTheSelectedWellAndTheWellsAfterIt) {
    InputPage* page = Open(ScheduleProject(5));
    ASSERT_NE(page, nullptr);
    // Wells 2, 3 and 4 are to change, while 0 and 1 stay in weeks.
    page->SelectSite(2);
    for (int units : {0, 2}) {  // Days, then Months
        page->TimeUnitBox()->setCurrentIndex(units);
        // setCurrentIndex() does not emit activated(), which Qt sends only for a choice by the
        // user, so the test emits it itself.
        emit page->TimeUnitBox()->activated(units);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(P().sites[i].timeUnits, i < 2 ? TimeUnits::Weeks : TimeUnits(units)) << i;
            // The lengths are not converted: a 3 entered in weeks stays 3 in days or months.
            EXPECT_EQ(Records(P().sites[i]), (RecordList{{500, 3}, {0, 5}})) << i;
        }
    }
    // One step for each choice of unit, although each choice changes three wells.
    EXPECT_EQ(Steps(), 2);
    doc_->UndoStack().undo();
    doc_->UndoStack().undo();
    for (const Site& s : P().sites)
        EXPECT_EQ(s.timeUnits, TimeUnits::Weeks);
    EXPECT_EQ(page->TimeUnitBox()->currentText(), "Weeks");
    EXPECT_FALSE(doc_->IsModified());
}

TEST_F(OriginalInputPageTest, RecordCellsStoreARateAndAWholeLength) {
    InputPage* page = Open(ScheduleProject(1));
    ASSERT_NE(page, nullptr);
    GridWidget& records = *page->RecordsTable();
    // The fraction is cut off, not rounded: rounding would have given 3.
    Type(records, 2, 1, "2.7");     // stored as 2 and shown as 2
    Type(records, 1, 0, "-12.5 ");  // a negative rate puts water in, as it always could
    EXPECT_EQ(Records(P().sites[0]), (RecordList{{-12.5, 3}, {0, 2}}));
    EXPECT_EQ(records.CellText(2, 1), "2");
    EXPECT_EQ(records.CellText(1, 0), "-12.5");
    // Not a number, beyond what a record holds, or what a project file can
    // read back: refused, with the reason in the status bar.
    const struct {
        int col;
        const char* typed;
        const char* status;
    } refused[] = {
        {0, "12.5 gpm", "Refused: \"12.5 gpm\" is not a number. The cell keeps -12.5."},
        {0, "12,5",
         "Refused: \"12,5\" is not a number: decimals take a point (12.5). The cell "
         "keeps -12.5."},
        {1, "abc", "Refused: \"abc\" is not a number. The cell keeps 3."},
        {0, "1e39", "Refused: 1e39 is beyond what a record can hold. The cell keeps -12.5."},
        {1, "99999999",
         "Refused: a record is held for at most 16777216 time units. The cell keeps 3."},
    };
    // Every refused text is typed into the first record, whose values by then are -12.5 and 3. The
    // messages quote these, so they depend on the two edits above.
    for (const auto& c : refused) {
        Type(records, 1, c.col, QString::fromLatin1(c.typed));
        EXPECT_EQ(Frame().statusBar()->currentMessage(), QString::fromLatin1(c.status));
    }
    EXPECT_EQ(Records(P().sites[0]), (RecordList{{-12.5, 3}, {0, 2}}));
    EXPECT_EQ(records.CellText(1, 0), "-12.5");
    EXPECT_EQ(records.CellText(1, 1), "3");
    // Only the two accepted edits count; a refused entry adds no step.
    EXPECT_EQ(Steps(), 2);
}

TEST_F(OriginalInputPageTest, DeleteRecordsCancelledStillMarksTheProjectChanged) {
    InputPage* page = Open(ScheduleProject(1));
    ASSERT_NE(page, nullptr);
    // The answerer has to exist before DeleteRecords() is called, because its callback works on
    // the dialog while that call is still running.
    ModalAnswerer<DeleteItemsDlg> cancel([](DeleteItemsDlg& dialog) {
        QStringList items;
        for (int i = 0; i < dialog.List()->count(); ++i)
            items << dialog.List()->item(i)->text();
        EXPECT_EQ(items, (QStringList{"#0: 500, 3", "#1: 0, 5"}));
        // An item is selected before the dialog is rejected, to show that cancelling ignores the
        // selection.
        dialog.List()->item(0)->setSelected(true);
        dialog.reject();
    });
    page->DeleteRecords();
    ASSERT_EQ(cancel.Count(), 1);
    // The project is marked as modified without any undo step, so here the modified flag does not
    // come from the undo stack alone.
    EXPECT_TRUE(doc_->IsModified());
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Records(P().sites[0]).size(), 2u);
}

TEST_F(OriginalInputPageTest, DeleteRecordsRemovesTheChosenRecordsFromEveryList) {
    ruvola::Project project = ScheduleProject(1);
    SetSchedule(project.sites[0], {{100, 1}, {200, 2}, {300, 3}, {400, 4}});
    InputPage* page = Open(project);
    ASSERT_NE(page, nullptr);
    ModalAnswerer<DeleteItemsDlg> answer([](DeleteItemsDlg& dialog) {
        // Two records that are not neighbours are chosen on purpose. Removing index 0 first moves
        // the old index 2 to 1, so deleting by the old indexes from the front would leave 200 and
        // 300 instead of 200 and 400.
        dialog.List()->item(0)->setSelected(true);
        dialog.List()->item(2)->setSelected(true);
        dialog.accept();
    });
    page->DeleteRecords();
    const Site& s = P().sites[0];
    EXPECT_EQ(Records(s), (RecordList{{200, 2}, {400, 4}}));
    // recordMeta and wellRecords run parallel to the pumping records, so a deletion has to shorten
    // all three lists alike.
    EXPECT_EQ(s.recordMeta.TotalValueCount(0), 2);
    EXPECT_EQ(s.wellRecords.TotalValueCount(0), 2);
    EXPECT_EQ(page->RecordsTable()->RowCount(), 3);
    doc_->UndoStack().undo();
    // The well is fetched again through P(), so the check does not rely on the reference taken
    // before the undo.
    EXPECT_EQ(Records(P().sites[0]), (RecordList{{100, 1}, {200, 2}, {300, 3}, {400, 4}}));
    EXPECT_EQ(page->RecordsTable()->CellText(3, 0), "300");
    EXPECT_FALSE(doc_->IsModified());
}

TEST_F(OriginalInputPageTest, NewWellAndNewPumpingRecord) {
    InputPage* page = Open(ScheduleProject(1));
    ASSERT_NE(page, nullptr);
    page->NewWell();
    ASSERT_EQ(P().sites.size(), 2u);
    EXPECT_EQ(P().sites[1].name, "<new site>");
    EXPECT_EQ(page->WellsTable()->CellText(2, wells::kName), "<new site>");
    EXPECT_EQ(page->WellsTable()->DropDownOptions(2, wells::kBoundary), wells::BoundaryNames());
    // The new well is selected, its name ready to be typed over.
    EXPECT_EQ(page->SelectedSite(), 1);
    EXPECT_EQ(page->WellsTable()->FocusCell().row, 2);
    EXPECT_EQ(page->WellsTable()->FocusCell().col, wells::kName);
    EXPECT_EQ(page->WellsTable()->SelectedRange().minRow, 2);
    EXPECT_EQ(page->WellsTable()->SelectedRange().maxRow, 2);

    // The record goes to the new well because NewWell() has left it selected.
    page->NewPumpingRecord();
    const Site& s = P().sites[1];
    ASSERT_EQ(Records(s).size(), 1u);
    EXPECT_EQ(Records(s)[0].first, 1.0);
    // A new record has a rate of 1 and no length yet. The missing length is stored as
    // kMissingValue and shown as "---".
    EXPECT_EQ(Records(s)[0].second, ruvola::kMissingValue);  // counted as 1 by the run
    // Adding a record has to lengthen the two parallel lists as well.
    EXPECT_EQ(s.recordMeta.TotalValueCount(0), 1);
    EXPECT_EQ(s.wellRecords.TotalValueCount(0), 1);
    EXPECT_EQ(page->RecordsTable()->CellText(1, 0), "1");
    EXPECT_EQ(page->RecordsTable()->CellText(1, 1), "---");
    EXPECT_EQ(Steps(), 2);

    // Saved and read back as the same list.
    ASSERT_TRUE(doc_->OnSaveDocument(doc_->PathName()));
    ruvola::Project back;
    ASSERT_EQ(ruvola::ReadProject(back, QFile::encodeName(doc_->PathName()).toStdString(),
                                  /*skipOutput=*/true, false, false),
              "");
    // The new record still has no length, so this also shows that a missing value survives saving
    // and reading.
    EXPECT_EQ(Records(back.sites[1]), Records(P().sites[1]));
}

TEST_F(OriginalInputPageTest, TypingAnIntervalIsOneStepAndLeavingTheBoxChecksIt) {
    InputPage* page = Open(ScheduleProject(2));
    ASSERT_NE(page, nullptr);
    QLineEdit& interval = *page->IntervalEdit();
    // Typed back to the value it had: no step, nothing changed.
    interval.selectAll();
    // Each keystroke takes effect at once, so the project counts as modified before the box is
    // left.
    QTest::keyClicks(&interval, "5");
    EXPECT_TRUE(doc_->IsModified());
    QTest::keyClick(&interval, Qt::Key_Backspace);
    QTest::keyClicks(&interval, "1");
    // Back at the starting 1, the step begun by the 5 is gone from the stack altogether, not just
    // undone, since count() would still include an undone step.
    EXPECT_EQ(Steps(), 0);
    EXPECT_FALSE(doc_->IsModified());

    interval.selectAll();
    // The box passes through 1, 12 and 120, but the whole visit makes a single step.
    QTest::keyClicks(&interval, "120");
    EXPECT_EQ(P().sites[0].printoutInterval, 120);
    QTest::keyClick(&interval, Qt::Key_Return);
    // Events are processed before the messages are read, so that anything put off until the box is
    // left has run.
    ProcessEvents();
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(Steps(), 1);

    // Outside the range: said when the box is left, and kept all the same.
    QLineEdit& cycles = *page->CyclesEdit();
    cycles.selectAll();
    QTest::keyClicks(&cycles, "0");
    QTest::keyClick(&cycles, Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(ui_.messages,
              std::vector<std::string>{"Please enter an integer between 1 and 1000000."});
    // The range message is only a notice: 0 is outside 1 to 1000000 but is stored and makes a
    // step. Text that is not a number, tried next, is not stored.
    EXPECT_EQ(P().sites[0].cycleCount, 0);
    EXPECT_EQ(Steps(), 2);

    // Not a number: said, and the box shows the value kept again.
    ui_.messages.clear();
    interval.selectAll();
    QTest::keyClicks(&interval, "x");
    QTest::keyClick(&interval, Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(ui_.messages, std::vector<std::string>{"Please enter an integer."});
    EXPECT_EQ(interval.text(), "120");
    EXPECT_EQ(P().sites[0].printoutInterval, 120);

    // A new visit to the box is a new step; typing back to where it began
    // leaves none.
    interval.selectAll();
    QTest::keyClicks(&interval, "7");
    QTest::keyClick(&interval, Qt::Key_Backspace);
    QTest::keyClicks(&interval, "120");
    EXPECT_EQ(Steps(), 2);
    EXPECT_EQ(P().sites[1].printoutInterval, 1);  // the other well keeps its own

    // The first undo takes back the cycles and the second the interval, so both return to 1 and
    // the box follows.
    doc_->UndoStack().undo();
    doc_->UndoStack().undo();
    EXPECT_EQ(P().sites[0].printoutInterval, 1);
    EXPECT_EQ(P().sites[0].cycleCount, 1);
    EXPECT_EQ(interval.text(), "1");
}

// Every change is one step of the undo stack, which takes the project back
// exactly and makes the change again.
TEST_F(OriginalInputPageTest, EveryChangeIsOneStepThatUndoesAndRedoesExactly) {
    InputPage* page = Open(ScheduleProject(3));
    ASSERT_NE(page, nullptr);
    GridWidget& table = *page->WellsTable();
    GridWidget& records = *page->RecordsTable();
    const auto deleteFirst = [](DeleteItemsDlg& dialog) {
        dialog.List()->item(0)->setSelected(true);
        dialog.accept();
    };
    struct Action {
        const char* name;
        std::function<void()> run;
    };
    // The actions share one project and each starts from the result of the one before. The click
    // on row 1 selects the first well, so the edits to records after it go to that well's
    // schedule.
    const Action actions[] = {
        {"name", [&] { Type(table, 1, wells::kName, "Renamed"); }},
        {"boundary", [&] { Type(table, 2, wells::kBoundary, "No Flow"); }},
        {"transmissivity", [&] { Type(table, 3, wells::kT, "75000"); }},
        {"partial stream", [&] { Click(table, 1, wells::kPartialStream); }},
        {"rate", [&] { Type(records, 1, 0, "650"); }},
        {"length", [&] { Type(records, 2, 1, "9"); }},
        {"paste",
         [&] {
             // Only the top left cell is selected, yet the pasted block fills two rows and two
             // columns. All four cells must make one step.
             records.SetSelectedRange({1, 0, 1, 0});
             records.PasteText(QStringLiteral("10\t11\r\n20\t21"));
         }},
        {"time unit", [&] { page->ChooseTimeUnit(3); }},
        {"new well", [&] { page->NewWell(); }},
        {"new record", [&] { page->NewPumpingRecord(); }},
        {"delete records",
         [&] {
             // Each answerer lives only inside its own action, so it is gone before the undo and
             // redo that follow.
             ModalAnswerer<DeleteItemsDlg> answer(deleteFirst);
             page->DeleteRecords();
         }},
        {"delete wells",
         [&] {
             ModalAnswerer<DeleteItemsDlg> answer(deleteFirst);
             page->DeleteWells();
         }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        const std::string before = ProjectText(P());
        const int steps = Steps();
        action.run();
        const std::string after = ProjectText(P());
        // Without this check an action that did nothing would pass the comparisons after undo and
        // redo.
        EXPECT_NE(after, before);
        EXPECT_EQ(Steps(), steps + 1);
        doc_->UndoStack().undo();
        EXPECT_EQ(ProjectText(P()), before);
        // Redo also leaves the change in place for the next action. Had the step stayed undone,
        // the next push would discard it and the count would not grow by one.
        doc_->UndoStack().redo();
        EXPECT_EQ(ProjectText(P()), after);
    }
    // Three wells plus the new one, less the first, which had been renamed. W1 therefore moves to
    // the front.
    EXPECT_EQ(P().sites.size(), 3u);
    EXPECT_EQ(P().sites[0].name, "W1");
}

TEST_F(OriginalInputPageTest, TableMenusOfferCopyPasteAndPrint) {
    InputPage* page = Open(ScheduleProject(1));
    ASSERT_NE(page, nullptr);
    Sheet()->ShowPage(QuorrelSheet::kInputPage);
    TableMenuScript menus;
    const auto rightClick = [](GridWidget& grid) {
        // The signal is emitted directly, so the table's menu handler runs without a real right
        // click.
        emit grid.customContextMenuRequested(grid.viewport()->rect().center());
    };

    // The records table's Paste: one step for the block.
    QApplication::clipboard()->setText(QStringLiteral("7\t9"));
    page->RecordsTable()->SetSelectedRange({1, 0, 1, 0});
    // The choice has to be set before rightClick(), because the menu opens and is answered within
    // that call.
    menus.chosen = 32778;
    rightClick(*page->RecordsTable());
    EXPECT_EQ(Records(P().sites[0]), (RecordList{{7, 9}, {0, 5}}));
    EXPECT_EQ(Steps(), 1);

    // The wells table's Copy.
    page->WellsTable()->SetSelectedRange({1, 0, 1, 1});
    menus.chosen = 32831;
    rightClick(*page->WellsTable());
    EXPECT_EQ(QApplication::clipboard()->text(), "W0\twell 0");

    // Titles and items are recorded in the order the menus opened: the records table first, then
    // the wells table.
    EXPECT_EQ(menus.titles, (QStringList{"Table2 Context", "Table1 Context"}));
    EXPECT_EQ(menus.items[0], (QStringList{"&Copy", "&Paste", "P&rint"}));
    EXPECT_EQ(menus.items[1], (QStringList{"&Copy", "&Paste", "P&rint"}));
}

}  // namespace
}  // namespace quarnet::test
