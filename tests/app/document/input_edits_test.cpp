// The input page's changes as steps of the document's undo stack: a cell, a
// deleted site, a paste over many cells, the run period; the modified flag
// after undoing back to the saved state; and a burst of bad edits that must
// still save and read back.
#include <gtest/gtest.h>
#include <QListWidget>
#include <cmath>

#include "dialogs/delete_items_dlg.h"
#include "document/input_edits.h"
#include "pages/input_page_fixture.h"
#include "pages/wells_table.h"
#include "project/project_file_reader.h"
#include "shell/command_ids.h"
#include "support/modal_answerer.h"

namespace quarnet::test {
namespace {

using ruvola::Project;
using ruvola::Site;
using ruvola::TimeUnits;
using ruvola::YearType;
using W = WellsColumns;

// Changes a small project through the input page as a user would, then moves back and forth along
// the document's undo stack. Checks look at the project itself, reached through P(), and often at
// the text the tables show, because an undo has to bring both back together. Row 0 of each table
// is a header, so row 2 of the wells table is sites[1]. The last test leaves undo aside: it fills
// the tables with unusable texts, saves the project and compares what ReadProject returns with the
// project in memory.
class InputEditsTest : public InputPageTest {};

// Reads one month's pumping volume by position: site, year and month all count from 0. In the
// three-year projects used here, which run from 2000 to 2002, year 2 and month 4 mean May 2002.
double Volume(const Project& p, int site, int year, int month) {
    return p.sites[static_cast<size_t>(site)].pumpingRecords.GetValue(
        YearType::Calendar, ruvola::ValueKind::Month, ruvola::PumpingRecTD::kVolume, year, month);
}

// The modified flag is tied to the saved state, not to whether any step is left. Undoing the
// single edit clears the flag and redoing it sets the flag again. After a save with the edit in
// place, the same undo has the opposite effect, since the file now holds 777 and the project is
// back at 50000.
TEST_F(InputEditsTest, ACellEditIsUndoneAndRedoneAndTheFlagFollowsTheSavedState) {
    InputDailyPage* page = Open(SmallProject(2));
    EXPECT_FALSE(doc_->IsModified());
    Type(*page->WellsTable(), 2, W::kT, "777");
    EXPECT_EQ(P().sites[1].transmissivity, 777);
    EXPECT_TRUE(doc_->IsModified());
    EXPECT_EQ(doc_->UndoStack().undoText(), "Edit Transmissivity (GPD/FT)");

    ASSERT_TRUE(Frame().RunCommand(cmd::kEditUndo));
    EXPECT_EQ(P().sites[1].transmissivity, 50000);
    EXPECT_EQ(page->WellsTable()->CellText(2, W::kT), "50000");
    EXPECT_FALSE(doc_->IsModified());  // back at the state of the file

    ASSERT_TRUE(Frame().RunCommand(cmd::kEditRedo));
    EXPECT_EQ(P().sites[1].transmissivity, 777);
    EXPECT_EQ(page->WellsTable()->CellText(2, W::kT), "777");
    EXPECT_TRUE(doc_->IsModified());

    // Saved after the edit: undoing it makes the project differ again.
    ASSERT_TRUE(doc_->DoFileSave());
    EXPECT_FALSE(doc_->IsModified());
    doc_->UndoStack().undo();
    EXPECT_TRUE(doc_->IsModified());
}

TEST_F(InputEditsTest, ARecordEditKeepsOnlyTheValuesItChanged) {
    ruvola::Project project = SmallProject(1);
    // With an efficiency of 1.0 the volume equals the Q typed in, so the 8 entered below must show
    // up as a volume of 8.
    project.sites[0].wellRecords.FillYears(ruvola::WellPumpingTD::kAppEfficiency, 1.0);
    InputDailyPage* page = Open(project);
    page->SetRecordKind(1);                  // Q, Ac-Ft: the volume is Q x efficiency
    // Row 0 and column 0 are headers: row 3 is the third year and column 5 the fifth month, which
    // Volume reads as year 2, month 4.
    Type(*page->RecordsTable(), 3, 5, "8");  // May 2002
    EXPECT_NEAR(Volume(P(), 0, 2, 4), 8.0, 1e-5);
    const auto* edit = dynamic_cast<const InputEdit*>(doc_->UndoStack().command(0));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "Edit Q");

    doc_->UndoStack().undo();
    // One typed value changed two records, the Q in wellRecords and the volume worked out from it
    // in pumpingRecords. Undo has to reset both, or the volume would no longer match its Q.
    EXPECT_EQ(Volume(P(), 0, 2, 4), 0.0);
    EXPECT_EQ(
        P().sites[0].wellRecords.GetValue(YearType::Calendar, ruvola::ValueKind::Month, 0, 2, 4),
        0.0);
    EXPECT_EQ(page->RecordsTable()->CellText(3, 5), "0");
    doc_->UndoStack().redo();
    EXPECT_NEAR(Volume(P(), 0, 2, 4), 8.0, 1e-5);
}

TEST_F(InputEditsTest, DeletedSitesComeBackInTheirPlaces) {
    InputDailyPage* page = Open(SmallProject(5));
    // Written straight into the project, so it adds no step to the undo stack; the count of 1
    // below is the deletion alone. It shows whether a restored site carries its data as well as
    // its name.
    P().sites[3].dailyUrf = {0.5, 0.25};
    // The answerer must exist before DeleteWells is called, because the dialog opens and is
    // answered inside that call.
    ModalAnswerer<DeleteItemsDlg> answer([](DeleteItemsDlg& dialog) {
        dialog.List()->clearSelection();  // the site shown comes chosen
        dialog.List()->item(1)->setSelected(true);
        dialog.List()->item(3)->setSelected(true);
        dialog.accept();
    });
    page->DeleteWells();
    ASSERT_EQ(P().sites.size(), 3u);
    EXPECT_EQ(doc_->UndoStack().count(), 1);

    // Items 1 and 3 were deleted, leaving S0, S2 and S4. Undo must put S1 and S3 back at their old
    // indexes rather than append them, so the loop checks each name against its position.
    doc_->UndoStack().undo();
    ASSERT_EQ(P().sites.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(P().sites[static_cast<size_t>(i)].name, "S" + std::to_string(i));
    EXPECT_EQ(P().sites[3].dailyUrf, (std::vector<double>{0.5, 0.25}));
    EXPECT_EQ(page->WellsTable()->RowCount(), 6);

    doc_->UndoStack().redo();
    ASSERT_EQ(P().sites.size(), 3u);
    EXPECT_EQ(P().sites[1].name, "S2");
}

TEST_F(InputEditsTest, APasteOverManyCellsIsOneStep) {
    InputDailyPage* page = Open(SmallProject(3));
    // Names and descriptions of all three rows, and a block of records.
    Paste(*page->WellsTable(), {1, W::kName, 1, W::kName}, "A\tdA\nB\tdB\nC\tdC\n");
    EXPECT_EQ(P().sites[2].name, "C");
    EXPECT_EQ(P().sites[2].description, "dC");
    EXPECT_EQ(doc_->UndoStack().count(), 1);
    EXPECT_EQ(doc_->UndoStack().undoText(), "Paste");

    // The records table shows the selected site, so the second site is chosen before the paste.
    // Selecting adds no step: the count goes only from 1 to 2.
    page->SelectSite(1);
    // The target is three years by twelve months but the text holds one row of three values, so
    // the values repeat to fill it. Column 12 takes the third value again, hence 3 for December of
    // the last year.
    Paste(*page->RecordsTable(), {1, 1, 3, 12}, "1\t2\t3");
    EXPECT_EQ(doc_->UndoStack().count(), 2);
    EXPECT_NEAR(Volume(P(), 1, 2, 11), 3.0, 1e-5);

    doc_->UndoStack().undo();
    EXPECT_EQ(Volume(P(), 1, 2, 11), 0.0);
    EXPECT_EQ(Volume(P(), 1, 0, 0), 0.0);
    doc_->UndoStack().undo();
    EXPECT_EQ(P().sites[0].name, "S0");
    EXPECT_EQ(P().sites[2].description, "site 2");
    EXPECT_EQ(page->WellsTable()->CellText(3, W::kName), "S2");
    EXPECT_FALSE(doc_->IsModified());
}

TEST_F(InputEditsTest, TypeAndRunPeriodChangesGoBackWhole) {
    ruvola::Project project = SmallProject(2);
    project.sites[0].wellRecords.FillYears(ruvola::WellPumpingTD::kQ, 3.0);
    InputDailyPage* page = Open(project);
    // Results as a run reads them back.
    P().sites[0].output.Forecast(YearType::Calendar, 2000, 2002);
    P().sites[0].output.FillYears(ruvola::OutputDataTD::kDepletionVolume, 1.5);

    Paste(*page->WellsTable(), {1, W::kType, 1, W::kType}, "Recharge");
    EXPECT_EQ(P().sites[0].pumpingType, ruvola::PumpingType::Recharge);
    // Clearing the field and typing four digits has to end up as one step: a single undo below
    // goes from 2001 straight to 2002, and the next one already reaches the type change.
    QLineEdit& end = *page->RunEndYear();
    end.clear();
    QTest::keyClicks(&end, "2001");
    EXPECT_EQ(P().sites[0].output.YearCount(), 2);

    // Steps come back in reverse order, the run period first. Shortening the run cut the output to
    // two years, so the step must have kept the results of 2002 to give back 1.5 there.
    doc_->UndoStack().undo();
    EXPECT_EQ(P().runEndYear, 2002);
    EXPECT_EQ(page->RunEndYear()->text(), "2002");
    ASSERT_EQ(P().sites[0].output.YearCount(), 3);
    EXPECT_EQ(P().sites[0].output.GetValue(YearType::Calendar, ruvola::ValueKind::Month,
                                           ruvola::OutputDataTD::kDepletionVolume, 2, 5),
              1.5);  // the dropped year's results are back

    // The change to Recharge goes back with the records it touched: the recharge records are empty
    // again and the Q of 3.0 is back in the well records.
    doc_->UndoStack().undo();
    const Site& s = P().sites[0];
    EXPECT_EQ(s.pumpingType, ruvola::PumpingType::Irrigation);
    EXPECT_EQ(s.rechargeRecords.YearCount(), 0);
    EXPECT_EQ(s.wellRecords.GetValue(YearType::Calendar, ruvola::ValueKind::Month, 0, 1, 1), 3.0);
    EXPECT_EQ(page->WellsTable()->CellText(1, W::kType), "Irrigation");
    EXPECT_FALSE(doc_->IsModified());
}

// The new well is selected when undo removes it, so index 1 no longer exists and the selection has
// to fall back to site 0.
TEST_F(InputEditsTest, UndoingANewWellRemovesItAndTheSelectionStaysValid) {
    InputDailyPage* page = Open(SmallProject(1));
    page->NewWell();
    page->SelectSite(1);
    doc_->UndoStack().undo();
    EXPECT_EQ(P().sites.size(), 1u);
    EXPECT_EQ(page->SelectedSite(), 0);
    doc_->UndoStack().redo();
    EXPECT_EQ(P().sites.size(), 2u);
    EXPECT_EQ(P().sites[1].name, "<new site>");
}

// However bad the texts typed or pasted, the project saves and reads back
// with what the tables show.
TEST_F(InputEditsTest, ABurstOfBadEditsStillSavesAndReadsBack) {
    InputDailyPage* page = Open(SmallProject(2, TimeUnits::Days));
    GridWidget& wells = *page->WellsTable();
    const QString longName(20000, QLatin1Char('x'));
    // Among these, 1e999 overflows a double and 1e-400 underflows one, while 3.4e39 fits a double
    // but is too large for a float, the type the records are stored in.
    const QString bad[] = {QStringLiteral("nan"),
                           QStringLiteral("-inf"),
                           QStringLiteral("1e999"),
                           QStringLiteral("--5"),
                           QString(),
                           QStringLiteral("=5"),
                           QString::fromUtf8("\u0663\u0664"),
                           QStringLiteral("1e-400"),
                           QStringLiteral("\x01\x02"),
                           QStringLiteral("3.4e39")};
    // Site 0 takes the bad texts in every column and site 1 the overlong one, except in check
    // cells. The name typed after the loop replaces whatever the pastes left as site 0's name.
    for (int col = 0; col < wells.ColumnCount(); ++col) {
        for (const QString& text : bad)
            Paste(wells, {1, col, 1, col}, text);
        if (wells.CellTypeAt(2, col) != CellType::Check) Type(wells, 2, col, longName);
    }
    Type(wells, 1, W::kName, QString::fromUtf8("Na\u00efve\r\nname = x"));
    page->SelectSite(1);
    for (int kind = 0; kind < 4; ++kind) {
        page->SetRecordKind(kind);
        GridWidget& records = *page->RecordsTable();
        for (const QString& text : bad)
            Paste(records, {1, 1, 2, 31}, text);
        // These sit at the edges of float: 3.4e38 is just below its maximum, -3.4e39 is beyond its
        // range and 1e-45 is near its smallest nonzero value. The 12 is an ordinary value beside
        // them.
        Paste(records, {3, 1, 3, 1}, QStringLiteral("3.4e38\t-3.4e39\t1e-45\t12"));
    }
    ASSERT_TRUE(doc_->DoFileSave());

    Project back;
    ASSERT_EQ(ruvola::ReadProject(back, QFile::encodeName(doc_->PathName()).toStdString(),
                                  /*skipOutput=*/true, false, false),
              "");
    ASSERT_EQ(back.sites.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const Site& a = P().sites[i];
        const Site& b = back.sites[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.description, b.description);
        EXPECT_EQ(a.boundaryCondition, b.boundaryCondition);
        EXPECT_EQ(a.useStreamSegment, b.useStreamSegment);
        EXPECT_EQ(a.showInOutput, b.showInOutput);
        for (double Site::*f :
             {&Site::transmissivity, &Site::specificYield, &Site::distanceToStream,
              &Site::effectiveSdf, &Site::distanceToParallelBoundary,
              &Site::distanceToPerpendicularBoundary, &Site::segmentStart, &Site::segmentEnd}) {
            EXPECT_TRUE(std::isfinite(a.*f));
            // The tolerance is relative: 50000 may differ by 0.5, while a value of 0 must come
            // back as exactly 0.
            EXPECT_NEAR(b.*f, a.*f, std::fabs(a.*f) * 1e-5);
        }
        for (int item = 0; item < 3; ++item) {
            // Records are compared exactly. A NaN would fail here too, since it is not equal to
            // itself.
            EXPECT_EQ(a.wellRecords.Item(item).years, b.wellRecords.Item(item).years) << item;
        }
        EXPECT_EQ(a.pumpingRecords.Item(0).years, b.pumpingRecords.Item(0).years);
        for (const std::vector<float>& year : a.pumpingRecords.Item(0).years) {
            for (float v : year)
                ASSERT_TRUE(std::isfinite(v));
        }
    }
    EXPECT_EQ(P().sites[0].name.find('\n'), std::string::npos);
    EXPECT_EQ(P().sites[1].name.size(), 20000u);  // whole: the file holds it
}

}  // namespace
}  // namespace quarnet::test
