// The project document: path names, the open and save flows around the
// project file seam, mode changes and the save question on closing.
#include <gtest/gtest.h>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QSignalSpy>

#include "document/quorrel_sheet.h"
#include "document/quorrel_view.h"
#include "grid/grid_widget.h"
#include "pages/input_daily_page.h"
#include "pages/output_daily_page.h"
#include "pages/output_page.h"
#include "pages/sheet_pages.h"
#include "shell/child_frame.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/project_template.h"
#include "support/app_fixture.h"

namespace quarnet::test {
namespace {

using ruvola::DisplayMode;
using Answer = ruvola::UserInterface::Answer;

// One row per path handed to a fresh document: the path it should end up with, whether the rename
// marks it modified, and whether RecentFileAdded fires.
struct PathCase {
    const char* given;
    const char* pathName;
    bool modified;
    bool onRecentList;
};

// The suffix test is case sensitive: "/data/WELLS.DSI" counts as another type, so its ending
// becomes ".dsi", the document turns modified and no recent entry is announced. A path that comes
// through unchanged leaves the flag clear and is announced once.
TEST(SetPathNameTest, RenamesEverythingButProjectFilesToDsi) {
    const PathCase cases[] = {
        {"/data/wells.dsi", "/data/wells.dsi", false, true},
        {"/data/wells.txt", "/data/wells.dsi", true, false},
        {"/data/wells.sdf", "/data/wells.dsi", true, false},
        {"/data/WELLS.DSI", "/data/WELLS.dsi", true, false},
        {"abc", "abc", false, true},  // three characters or fewer stay as they are
        {"a.t", "a.t", false, true},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.given);
        // A new document for each row keeps the modified flag and the signal count of one path
        // from leaking into the next.
        CQuorrelDoc doc;
        QSignalSpy recent(&doc, &CQuorrelDoc::RecentFileAdded);
        doc.SetPathName(QString::fromUtf8(c.given));
        EXPECT_EQ(doc.PathName(), QString::fromUtf8(c.pathName));
        EXPECT_EQ(doc.IsModified(), c.modified);
        EXPECT_EQ(recent.count(), c.onRecentList ? 1 : 0);
    }
}

TEST(SetPathNameTest, TitleIsTheFullPathOnceThereIsOne) {
    CQuorrelDoc doc;
    // The title set by hand holds just until a path arrives; SetPathName then overwrites it.
    doc.SetTitle(QStringLiteral("RUVOLA1"));
    EXPECT_EQ(doc.Title(), QStringLiteral("RUVOLA1"));
    doc.SetPathName(QStringLiteral("/data/wells.dsi"));
    EXPECT_EQ(doc.Title(), QStringLiteral("/data/wells.dsi"));
}

class DocumentTest : public AppTest {
  protected:
    void SetUp() override {
        // The base fixture has to be set up before Start() can run. A fatal failure here makes
        // GoogleTest skip the test body, so the tests can use app_ and Frame() without checking
        // them again.
        AppTest::SetUp();
        ASSERT_TRUE(Start());
    }
};

TEST_F(DocumentTest, TextFileBesideAProjectFileOffersToUpdateIt) {
    const QString txt = MakeFile(QStringLiteral("wells.txt"));
    const QString dsi = MakeFile(QStringLiteral("wells.dsi"));
    const std::string question =
        "Found " + dsi.toStdString() + "; do you want to update this file?";

    // No: the text file is read as a new project that will be saved over the
    // project file.
    ui_.yesNoAnswers = {Answer::No};
    CQuorrelDoc* doc = app_->OpenDocumentFile(txt);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(ui_.questions, std::vector<std::string>{question});
    ASSERT_EQ(log_.reads.size(), 1u);
    // The second half of the pair is the year type request: false for a text file, true for the
    // project file in the Yes branch below.
    EXPECT_EQ(log_.reads[0], std::make_pair(txt, false));
    EXPECT_EQ(doc->PathName(), dsi);
    EXPECT_TRUE(doc->IsModified());

    // Yes: the project file is read (asking for its year type if need be),
    // then the text file on top of it.
    log_.reads.clear();
    // The same text file is opened a second time while the first document is still there. The log
    // was emptied just before, so the two reads counted below belong to this open alone.
    ui_.yesNoAnswers = {Answer::Yes};
    doc = app_->OpenDocumentFile(txt);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(log_.reads.size(), 2u);
    EXPECT_EQ(log_.reads[0], std::make_pair(dsi, true));
    EXPECT_EQ(log_.reads[1], std::make_pair(txt, false));
    // Both answers end in the same state, the project file's name with unsaved changes; they
    // differ in what was read to get there.
    EXPECT_EQ(doc->PathName(), dsi);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(DocumentTest, ReadErrorsAreShownAndOnlyAFailedUpdateStopsTheOpen) {
    const QString txt = MakeFile(QStringLiteral("wells.txt"));
    const QString dsi = MakeFile(QStringLiteral("wells.dsi"));

    // The project file to be updated cannot be read: nothing opens.
    log_.readErrors[dsi] = "bad project";
    // The read error is keyed by path and stays registered, so the plain open further down meets
    // the same failure.
    ui_.yesNoAnswers = {Answer::Yes};
    EXPECT_EQ(app_->OpenDocumentFile(txt), nullptr);
    EXPECT_EQ(ui_.messages, std::vector<std::string>{"bad project"});
    EXPECT_TRUE(app_->Template().Documents().isEmpty());
    // Qt may put off deleting a closed window until the event loop runs, so pending events are
    // handled before the subwindows are counted.
    ProcessEvents();
    EXPECT_TRUE(Frame().MdiArea()->subWindowList().isEmpty());

    // A plain open goes on with what was read.
    ui_.messages.clear();
    CQuorrelDoc* doc = app_->OpenDocumentFile(dsi);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(ui_.messages, std::vector<std::string>{"bad project"});
    EXPECT_EQ(doc->PathName(), dsi);
    // A failed read does not by itself mark the document as changed.
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocumentTest, SaveClearsTheFlagOnlyWhenTheWriterSucceeds) {
    const QString dsi = MakeFile(QStringLiteral("wells.dsi"));
    CQuorrelDoc* doc = app_->OpenDocumentFile(dsi);
    ASSERT_NE(doc, nullptr);
    // The spy is attached after the open, so hints sent while opening are not counted and the two
    // saves account for exactly two entries.
    QSignalSpy hints(doc, &CQuorrelDoc::Updated);

    doc->SetModifiedFlag();
    log_.writeError = "disk full";
    // The result says that the command was handled, not that the save worked: it is true although
    // the writer fails. The outcome shows in the modified flag and the message.
    EXPECT_TRUE(Frame().RunCommand(cmd::kFileSave));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ui_.messages, std::vector<std::string>{"disk full"});

    log_.writeError.clear();
    Frame().RunCommand(cmd::kFileSave);
    EXPECT_FALSE(doc->IsModified());
    // The log holds attempts, so the failed write is listed as well as the successful one.
    EXPECT_EQ(log_.writes, (std::vector<QString>{dsi, dsi}));
    // Each save, failed or not, lets the input page commit what it holds.
    ASSERT_EQ(hints.count(), 2);
    // A spy entry is a list of signal arguments: [1][0] is the first argument of the second
    // emission, the one from the successful save.
    EXPECT_EQ(hints[1][0].value<UpdateHint>(), UpdateHint::CommitInput);
}

TEST_F(DocumentTest, SavingANewProjectAsksForAName) {
    CQuorrelDoc* doc = app_->NewDocument(DisplayMode::Modified);
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag();

    // An empty file name is how the scripted dialog reports a cancel. The save must then stop
    // before the writer and leave the flag set.
    dialogs_.answers = {QString()};  // Cancel
    Frame().RunCommand(cmd::kFileSave);
    EXPECT_TRUE(log_.writes.empty());
    EXPECT_TRUE(doc->IsModified());

    const QString target = dir_.filePath(QStringLiteral("new.dsi"));
    dialogs_.answers = {target};
    Frame().RunCommand(cmd::kFileSave);
    EXPECT_EQ(dialogs_.titles.last(), QStringLiteral("Save As"));
    EXPECT_EQ(log_.writes, std::vector<QString>{target});
    // The chosen name already ends in ".dsi", so it is kept as it is and the document stays
    // unmodified after the save.
    EXPECT_EQ(doc->PathName(), target);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(app_->RecentFiles().Files(), QStringList{target});
}

TEST_F(DocumentTest, ClosingTheLastWindowOfAChangedProjectAsksToSave) {
    CQuorrelDoc* doc = app_->OpenDocumentFile(MakeFile(QStringLiteral("wells.dsi")));
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag();
    // This pointer is used for both closes, which works because Cancel keeps the window alive.
    CChildFrame* frame = doc->Views().first()->Frame();

    ui_.yesNoAnswers = {Answer::Cancel};
    frame->close();
    ProcessEvents();
    EXPECT_EQ(ui_.questions,
              std::vector<std::string>{"Save changes to " + doc->PathName().toStdString() + "?"});
    // This has to be fatal: had the document gone in spite of Cancel, the second close() would go
    // through a dangling frame pointer.
    ASSERT_EQ(app_->Template().Documents().size(), 1);

    ui_.yesNoAnswers = {Answer::No};
    frame->close();
    ProcessEvents();
    EXPECT_TRUE(app_->Template().Documents().isEmpty());
    EXPECT_TRUE(log_.writes.empty());
    // With no document left, the main window also drops its project menu.
    EXPECT_FALSE(Frame().ShowsProjectMenu());
}

TEST_F(DocumentTest, ClosingTheMainWindowSavesOnYesAndStaysOnCancel) {
    CQuorrelDoc* doc = app_->OpenDocumentFile(MakeFile(QStringLiteral("wells.dsi")));
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag();

    ui_.yesNoAnswers = {Answer::Cancel};
    // QWidget::close() returns false when the close event is ignored, which is how Cancel shows
    // itself to the caller.
    EXPECT_FALSE(Frame().close());
    EXPECT_EQ(app_->Template().Documents().size(), 1);

    ui_.yesNoAnswers = {Answer::Yes};
    EXPECT_TRUE(Frame().close());
    ProcessEvents();
    // The count spans both attempts, so one write also proves that the cancelled close saved
    // nothing.
    EXPECT_EQ(log_.writes.size(), 1u);
    EXPECT_TRUE(app_->Template().Documents().isEmpty());
}

TEST_F(DocumentTest, ReopenInModeReplacesTheWindowAndKeepsTheDocument) {
    const QString dsi = MakeFile(QStringLiteral("wells.dsi"));
    CQuorrelDoc* doc = app_->OpenDocumentFile(dsi);
    ASSERT_NE(doc, nullptr);
    // The unsaved change gives the closing window a reason to ask; without it, the check for no
    // questions at the end would prove nothing.
    doc->SetModifiedFlag();
    // Kept for its address alone. The view may be destroyed by the time it is compared, so it must
    // not be dereferenced after the reopen.
    CQuorrelView* before = doc->Views().first();

    doc->ReopenInMode(DisplayMode::Modified);
    ProcessEvents();
    ASSERT_EQ(doc->Views().size(), 1);
    CQuorrelView* after = doc->Views().first();
    EXPECT_NE(after, before);
    EXPECT_EQ(after->Sheet()->Mode(), DisplayMode::Modified);
    EXPECT_EQ(Frame().MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(doc->PathName(), dsi);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(ui_.questions.empty());  // the old window closed without asking
}

TEST_F(DocumentTest, ToggleDisplayModeConvertsOnlyOnYes) {
    CQuorrelDoc* doc = app_->NewDocument(DisplayMode::Modified);
    ASSERT_NE(doc, nullptr);
    const std::string question =
        "This will convert the project to Original Mode format and cannot be undone.  Continue?";

    ui_.yesNoAnswers = {Answer::No};
    // Declining still counts as handling the command, hence true. The false at the end of the test
    // means the command was not available at all.
    EXPECT_TRUE(Frame().RunCommand(cmd::kToggleDisplayMode));
    EXPECT_EQ(ui_.questions, std::vector<std::string>{question});
    EXPECT_EQ(doc->Mode(), DisplayMode::Modified);
    EXPECT_FALSE(doc->IsModified());

    ui_.yesNoAnswers = {Answer::Yes};
    EXPECT_TRUE(Frame().RunCommand(cmd::kToggleDisplayMode));
    // The conversion replaces the window, so pending events are run before the views are counted.
    ProcessEvents();
    EXPECT_EQ(doc->Mode(), DisplayMode::Original);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(doc->Views().size(), 1);
    EXPECT_EQ(doc->Views().first()->Sheet()->Mode(), DisplayMode::Original);

    // An Original project cannot be toggled.
    EXPECT_FALSE(Frame().RunCommand(cmd::kToggleDisplayMode));
    // Still the two questions from before: the refused toggle did not even ask.
    EXPECT_EQ(ui_.questions.size(), 2u);
}

// The expected effect of one hint. inputRefreshes is compared as an exact number of rows, while
// outputRefreshes matters just as zero or not zero.
struct HintCase {
    UpdateHint hint;
    int inputRefreshes;
    int outputRefreshes;
    int pageInFront;
};

TEST_F(DocumentTest, UpdateHintsRefreshTheirPages) {
    const HintCase cases[] = {
        {UpdateHint::RefreshAll, 1, 1, QuorrelSheet::kInputPage},
        {UpdateHint::CommitInput, 1, 0, QuorrelSheet::kInputPage},
        {UpdateHint::ShowOutput, 0, 1, QuorrelSheet::kOutputPage},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.hint));
        CQuorrelDoc* doc = app_->NewDocument(DisplayMode::Modified);
        ASSERT_NE(doc, nullptr);
        QuorrelSheet* sheet = doc->Views().first()->Sheet();
        // qobject_cast gives null for a page of another class, so the assertion below also checks
        // that Modified mode uses the daily pages.
        auto* input = qobject_cast<InputDailyPage*>(sheet->InputPage());
        auto* output = qobject_cast<OutputDailyPage*>(sheet->OutputPage());
        ASSERT_TRUE(input && output);
        // Each page shows a site added behind its back once it refreshes: the
        // input page as a row, the output page in its item list.
        doc->GetProject().AddSite("North", "");
        // Proves that adding the site did not refresh the output page by itself, so items found
        // later come from the hint.
        ASSERT_EQ(output->ItemList().count(), 0);
        doc->UpdateAllViews(c.hint);
        // The table has one row more than the sites it shows. After a refresh the single site
        // gives 2 - 1 = 1; without one the count stays 1 - 1 = 0.
        EXPECT_EQ(input->WellsTable()->RowCount() - 1, c.inputRefreshes);
        EXPECT_EQ(output->ItemList().count() > 0, c.outputRefreshes > 0);
        EXPECT_EQ(sheet->currentIndex(), c.pageInFront);
    }
}

// Names that show the byte order: upper case before lower case, a prefix
// before the longer name, bytes above 127 after every ASCII letter.
TEST_F(DocumentTest, SortSitesOrdersNamesByteByByte) {
    CQuorrelDoc* doc = app_->NewDocument(DisplayMode::Modified);
    ASSERT_NE(doc, nullptr);
    // The accented name starts with byte 0xC3, which is 195 unsigned and sorts after "b" (98).
    // Compared as a signed char it would be -61 and come first. The hex escape ends at "t" because
    // that is not a hex digit.
    for (const char* name : {"b", "\xc3\xa9tang", "B", "ab", "a", "Z"})
        doc->GetProject().AddSite(name, "");
    // Attached after the sites are added, so the one hint expected below is the sort's own.
    QSignalSpy hints(doc, &CQuorrelDoc::Updated);

    EXPECT_TRUE(Frame().RunCommand(cmd::kSortSites));
    std::vector<std::string> names;
    for (const ruvola::Site& site : doc->GetProject().sites)
        names.push_back(site.name);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "Z", "a", "ab", "b", "\xc3\xa9tang"}));
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(hints.count(), 1);
    EXPECT_EQ(hints[0][0].value<UpdateHint>(), UpdateHint::RefreshAll);
}

TEST_F(DocumentTest, ShowAllWellsSetsEverySitesFirstFlag) {
    CQuorrelDoc* doc = app_->NewDocument(DisplayMode::Modified);
    ASSERT_NE(doc, nullptr);
    QSignalSpy hints(doc, &CQuorrelDoc::Updated);

    // An empty project only refreshes and counts as changed.
    EXPECT_TRUE(Frame().RunCommand(cmd::kShowAllWells));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(hints.count(), 1);

    // A reference, so the loops below see what the command changes in the document's own project.
    ruvola::Project& p = doc->GetProject();
    p.customOutputs.Resize(2);
    p.AddSite("well", "");
    p.AddSite("pond", "");
    // The second site gets a different pumping type to show that the command does not pass over
    // sites by type.
    p.sites[1].SetPumpingType(ruvola::PumpingType::Recharge);
    for (ruvola::Site& site : p.sites)
        site.showInOutput = {false, false};
    EXPECT_TRUE(Frame().RunCommand(cmd::kShowAllWells));
    // Each site starts with both flags off; the command turns on the first and leaves the second
    // alone.
    for (const ruvola::Site& site : p.sites)
        EXPECT_EQ(site.showInOutput, (std::vector<bool>{true, false})) << site.name;
    // Index 1 is the second run of the command, as index 0 came from the run on the empty project.
    EXPECT_EQ(hints[1][0].value<UpdateHint>(), UpdateHint::RefreshAll);
}

// Leaving the input page while the results may not match the input warns;
// the program's own page switches do not.
TEST_F(DocumentTest, LeavingTheInputPageWarnsWhenTheOutputIsStale) {
    const std::string warning = "Warning: input has changed.  The model should be rerun.";
    for (DisplayMode mode : {DisplayMode::Modified, DisplayMode::Original}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ui_.messages.clear();
        CQuorrelDoc* doc = app_->NewDocument(mode);  // never run: stale
        ASSERT_NE(doc, nullptr);
        QuorrelSheet* sheet = doc->Views().first()->Sheet();
        EXPECT_TRUE(ui_.messages.empty());  // building the window switched pages quietly
        // Only the Modified mode's output page has an out-of-sync label.
        auto* modified = qobject_cast<OutputDailyPage*>(sheet->OutputPage());
        auto* original = qobject_cast<OutputPage*>(sheet->OutputPage());
        ASSERT_TRUE(mode == DisplayMode::Modified ? modified != nullptr : original != nullptr);
        // Blanked first, so the text checked below must have been written by the page switch and
        // not by building the page.
        if (modified) modified->SyncLabel().clear();

        sheet->setCurrentIndex(QuorrelSheet::kOutputPage);
        EXPECT_EQ(ui_.messages, std::vector<std::string>{warning});
        if (modified) {
            EXPECT_EQ(modified->SyncLabel().text(), QStringLiteral("OUTPUT IS OUT OF SYNC"));
        }
        sheet->setCurrentIndex(QuorrelSheet::kInputPage);
        // Going back to the input page adds no warning; the count stays at 1.
        EXPECT_EQ(ui_.messages.size(), 1u);

        doc->UpdateAllViews(UpdateHint::ShowOutput);
        EXPECT_EQ(sheet->currentIndex(), QuorrelSheet::kOutputPage);
        // The hint brought the output page to the front without a second warning, although the
        // output is as stale as before.
        EXPECT_EQ(ui_.messages.size(), 1u);
    }
}

}  // namespace
}  // namespace quarnet::test
