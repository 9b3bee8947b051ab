// Add to Project and Add Special: the file dialog, the "Add Special" dialog,
// and what reaches the open project through the importers and merges.
#include <gtest/gtest.h>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include "dialogs/site_naming_dlg.h"
#include "project/change_period.h"
#include "project/project_file_writer.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "support/app_fixture.h"
#include "support/modal_answerer.h"
#include "support/test_checks.h"
#include "timeseries/unit_constants.h"

namespace quarnet::test {
namespace {

using ruvola::DisplayMode;
using ruvola::PumpingRecTD;
using ruvola::YearType;

const QString kTitle = QStringLiteral("Choose a model data input file.");

// A monthly Calendar project over first..last whose site k pumps
// base + 1000 k + year gallons per minute in every month.
ruvola::Project PumpingProject(int first, int last, const std::vector<std::string>& names,
                               double base) {
    // For example, with a base of 500000 the second name gets 500000 + 1000 + 2001 = 503001 in
    // each month of 2001.
    ruvola::Project p;
    p.displayMode = DisplayMode::Modified;
    p.viewYearMode = YearType::Calendar;
    p.startYear = p.historicalStartYear = first;
    p.endYear = p.historicalEndYear = last;
    p.SetTimeUnits(ruvola::TimeUnits::Months);
    // The period is set before the first site is added, and the loop below then writes by date
    // within first..last.
    ruvola::ChangePeriod(p, first, last);
    for (size_t k = 0; k < names.size(); ++k) {
        // AddSite returns the index of the new site. The reference is looked up again in each
        // pass, so none is held across a later AddSite.
        ruvola::Site& s = p.sites[static_cast<size_t>(p.AddSite(names[k], "from " + names[k]))];
        for (int year = first; year <= last; ++year) {
            for (int m = 0; m < 12; ++m) {
                s.pumpingRecords.SetValueDate(YearType::Calendar, PumpingRecTD::kQ,
                                              base + static_cast<double>(k) * 1000 + year, year, m);
            }
        }
    }
    return p;
}

// Takes the calendar year itself and a month counted from 0: 2001 and 5 mean June 2001.
double RateAt(const ruvola::Site& site, int year, int m) {
    return site.pumpingRecords.GetValue(YearType::Calendar, ruvola::ValueKind::Month,
                                        PumpingRecTD::kQ, year, m);
}

class MergeCommandTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        // Without this the document's reads and writes go to the log instead of the disk, and the
        // commands would not see the files written by Saved().
        log_.realFiles = true;
    }

    // WriteProject returns an empty text on success. A failed write is reported here but does not
    // stop the test, and the path is returned all the same.
    QString Saved(ruvola::Project p, const QString& name) {
        const QString path = dir_.filePath(name);
        EXPECT_EQ(ruvola::WriteProject(p, QFile::encodeName(path).toStdString()), "");
        return path;
    }

    // Opens a saved copy of `p` as a document.
    CQuorrelDoc* Open(const ruvola::Project& p, const QString& name = QStringLiteral("open.dsi")) {
        CQuorrelDoc* doc = app_->OpenDocumentFile(Saved(p, name));
        // ASSERT cannot be used in a function that returns a value, so callers check the pointer
        // again before using it. The document must start unmodified, or a later check of the flag
        // would prove nothing about the command.
        EXPECT_NE(doc, nullptr);
        if (doc) {
            EXPECT_FALSE(doc->IsModified());
        }
        return doc;
    }
};

TEST_F(MergeCommandTest, AddToProjectMergesAProjectFileAndADataFileByName) {
    CQuorrelDoc* doc = Open(PumpingProject(2000, 2001, {"A"}, 0));
    ASSERT_NE(doc, nullptr);
    const std::string name = doc->GetProject().name;
    // Created after the document is open, so it records only the signals the commands cause.
    QSignalSpy hints(doc, &CQuorrelDoc::Updated);

    // A project file: A merged by name, B appended.
    dialogs_.answers = {Saved(PumpingProject(2000, 2001, {"B", "A"}, 500000), "more.dsi")};
    ASSERT_TRUE(Frame().RunCommand(cmd::kAddToProject));
    EXPECT_EQ(dialogs_.titles, QStringList{kTitle});
    EXPECT_EQ(
        dialogs_.filters,
        QStringList{QStringLiteral(
            "RUVOLA Input Files (*.dsi);;RUVOLA Import Files (*.txt);;Ambrel Files (*.sdf)")});
    const ruvola::Project& p = doc->GetProject();
    EXPECT_EQ(Names(p), (std::vector<std::string>{"A", "B"}));
    // The file lists B before A, while the project has A first. A receiving 501000 + 2001, the
    // rate of the file's second site, shows that sites are matched by name and not by position.
    EXPECT_EQ(RateAt(p.sites[0], 2001, 5), 501000 + 2001);
    EXPECT_EQ(RateAt(p.sites[1], 2000, 0), 500000 + 2000);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(HasHint(hints, UpdateHint::RefreshAll));
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front();
    EXPECT_TRUE(ui_.questions.empty());  // same period: nothing to expand

    // A data-only text file goes straight into the project, after the
    // importer's year-type question; the project keeps its own name.
    doc->SetModifiedFlag(false);
    // The flag and the recorded signals are cleared so that the checks below can only be met by
    // the second command.
    hints.clear();
    dialogs_.answers = {MakeFile(QStringLiteral("data.txt"), "B\t2001\t1\t2\t3\n")};
    ASSERT_TRUE(Frame().RunCommand(cmd::kAddToProject));
    EXPECT_EQ(ui_.questions, std::vector<std::string>{"Year Type:"});
    EXPECT_EQ(p.sites.size(), 2u);
    // The line gives 1, 2 and 3 for the first three months of 2001, so month 1 holds 2 acre-feet.
    // The project keeps a rate: the volume is turned into gallons and spread over the minutes of
    // an average month, about 14.9 gallons per minute.
    EXPECT_NEAR(
        RateAt(p.sites[1], 2001, 1),
        2 * ruvola::kGallonsPerAcreFoot / ruvola::kMinutesPerDay / ruvola::kDaysPerAverageMonth,
        1e-3);
    EXPECT_EQ(p.name, name);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(HasHint(hints, UpdateHint::RefreshAll));
}

// Each merge is one step like every other change: undo gives back the
// project as it was, with its name, and the steps before it stay.
TEST_F(MergeCommandTest, AMergeIsOneUndoStep) {
    struct Case {
        int command;
        const char* step;
    };
    for (const Case& c :
         {Case{cmd::kAddToProject, "Add to Project"}, Case{cmd::kAddSpecial, "Add Special"}}) {
        SCOPED_TRACE(c.step);
        CQuorrelDoc* doc = Open(PumpingProject(2000, 2001, {"A"}, 0));
        ASSERT_NE(doc, nullptr);
        const ruvola::Project& p = doc->GetProject();
        const std::string name = p.name;
        // Sorting a single site moves nothing but still adds a step, which is why the count after
        // the merge is 2.
        doc->SortSites();  // a step before the merge
        dialogs_.answers = {Saved(PumpingProject(2000, 2001, {"A", "B"}, 500000), "more.dsi")};
        // Only Add Special opens this dialog; in the Add to Project pass the answerer has nothing
        // to do.
        ModalAnswerer<AddSpecialDlg> ok([](AddSpecialDlg& dlg) { dlg.OkButton()->click(); });
        ASSERT_TRUE(Frame().RunCommand(c.command));
        ASSERT_EQ(Names(p), (std::vector<std::string>{"A", "B"}));
        // A is first in both the project and the file, so matching by name and matching by
        // position give the same rate, and one set of checks serves both commands.
        EXPECT_EQ(RateAt(p.sites[0], 2001, 5), 500000 + 2001);
        EXPECT_EQ(doc->UndoStack().count(), 2);
        EXPECT_EQ(doc->UndoStack().undoText(), QString::fromLatin1(c.step));

        // The first undo takes back the merge alone: B goes, and A's rate returns from 502001 to
        // 2001. The second takes back the sort and reaches the state of the file, so the modified
        // flag clears.
        doc->UndoStack().undo();
        EXPECT_EQ(Names(p), std::vector<std::string>{"A"});
        EXPECT_EQ(RateAt(p.sites[0], 2001, 5), 2001);
        EXPECT_EQ(p.name, name);
        doc->UndoStack().undo();
        EXPECT_FALSE(doc->IsModified());
        doc->UndoStack().redo();
        doc->UndoStack().redo();
        EXPECT_EQ(Names(p), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(RateAt(p.sites[0], 2001, 5), 500000 + 2001);
        // Closed so that the next pass starts from a newly opened document with an empty undo
        // stack.
        doc->OnCloseDocument();
    }
}

TEST_F(MergeCommandTest, TheReadersAndImportersRefusalsAreShown) {
    CQuorrelDoc* doc = Open(PumpingProject(2000, 2001, {"A"}, 0));
    ASSERT_NE(doc, nullptr);
    // A project left at its default settings counts as original mode, which the reader refuses.
    ruvola::Project original;
    original.AddSite("Schedule", "");
    // The two commands below take these answers in order; the second path names a file that was
    // never written.
    dialogs_.answers = {Saved(original, "original.dsi"), dir_.filePath(QStringLiteral("gone.dsi"))};
    ASSERT_TRUE(Frame().RunCommand(cmd::kAddToProject));
    ASSERT_TRUE(Frame().RunCommand(cmd::kAddToProject));
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[0], "Can't import Dravlin (original) mode datasaets.");
    // rfind with position 0 tests only whether the text starts with this prefix, so the rest of
    // the message may vary.
    EXPECT_EQ(ui_.messages[1].rfind("Unable to open project file ", 0), 0u) << ui_.messages[1];
    EXPECT_EQ(Names(doc->GetProject()), std::vector<std::string>{"A"});
    // Choosing a file counts as a change, whatever came of it.
    EXPECT_TRUE(doc->IsModified());

    // Add Special shows the reader's message too; the sites read before it
    // may be merged, so the windows refresh and the project counts as changed.
    doc->SetModifiedFlag(false);
    ui_.messages.clear();
    QSignalSpy hints(doc, &CQuorrelDoc::Updated);
    dialogs_.answers = {dir_.filePath(QStringLiteral("gone.dsi"))};
    ModalAnswerer<AddSpecialDlg> ok([](AddSpecialDlg& dlg) { dlg.OkButton()->click(); });
    ASSERT_TRUE(Frame().RunCommand(cmd::kAddSpecial));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].rfind("Unable to open project file ", 0), 0u) << ui_.messages[0];
    EXPECT_EQ(Names(doc->GetProject()), std::vector<std::string>{"A"});
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(HasHint(hints, UpdateHint::RefreshAll));
}

TEST_F(MergeCommandTest, AddSpecialPassesTheDialogsChoiceToTheMerge) {
    const QString three = Saved(PumpingProject(2000, 2001, {"X", "Y", "Z"}, 500000), "three.dsi");
    struct Case {
        bool clickUpdate;
        std::vector<std::string> names;
    };
    // Sites are paired by position: X with A, Y with B, and Z has no partner and is appended.
    // Keeping names gives A, B, Z and updating them gives X, Y, Z. The values come from the file
    // in both cases.
    for (const Case& c : {Case{false, {"A", "B", "Z"}}, Case{true, {"X", "Y", "Z"}}}) {
        SCOPED_TRACE(c.clickUpdate);
        CQuorrelDoc* doc = Open(PumpingProject(2000, 2001, {"A", "B"}, 0),
                                c.clickUpdate ? QStringLiteral("u.dsi") : QStringLiteral("k.dsi"));
        ASSERT_NE(doc, nullptr);
        QSignalSpy hints(doc, &CQuorrelDoc::Updated);
        dialogs_.answers = {three};
        // Filters add up over the passes, so the list is emptied to compare only this pass's
        // entry.
        dialogs_.filters.clear();

        bool keepWasDefault = false;
        ModalAnswerer<AddSpecialDlg> answer([&](AddSpecialDlg& dlg) {
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Add Special"));
            EXPECT_EQ(dlg.KeepButton()->text(), QStringLiteral("Keep Original Site Name"));
            EXPECT_EQ(dlg.UpdateButton()->text(),
                      QStringLiteral("Change Site Name to Updated Name"));
            // Noted before any button is clicked, since the click on Update would change it, and
            // checked once the command has returned.
            keepWasDefault = dlg.KeepButton()->isChecked() && !dlg.UpdateButton()->isChecked();
            if (c.clickUpdate) dlg.UpdateButton()->click();
            dlg.OkButton()->click();
        });
        ASSERT_TRUE(Frame().RunCommand(cmd::kAddSpecial));
        EXPECT_EQ(answer.Count(), 1);
        EXPECT_TRUE(keepWasDefault);
        // The order differs from Add to Project: here the *.sdf filter comes before *.txt.
        EXPECT_EQ(dialogs_.filters,
                  QStringList{QStringLiteral("RUVOLA Input Files (*.dsi);;Ambrel Files "
                                             "(*.sdf);;RUVOLA Import Files (*.txt)")});
        const ruvola::Project& p = doc->GetProject();
        EXPECT_EQ(Names(p), c.names);
        EXPECT_EQ(RateAt(p.sites[1], 2001, 5), 501000 + 2001);  // Y's values by position
        EXPECT_TRUE(doc->IsModified());
        EXPECT_TRUE(HasHint(hints, UpdateHint::RefreshAll));
        doc->OnCloseDocument();
    }
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front();
}

TEST_F(MergeCommandTest, CancellingChangesNothing) {
    CQuorrelDoc* doc = Open(PumpingProject(2000, 2001, {"A"}, 0));
    ASSERT_NE(doc, nullptr);
    QSignalSpy hints(doc, &CQuorrelDoc::Updated);
    const QString more = Saved(PumpingProject(2000, 2001, {"B"}, 9), "more.dsi");

    // The file dialog of either command.
    ASSERT_TRUE(Frame().RunCommand(cmd::kAddToProject));
    {
        // The block ends this answerer's life before the cancelling one is made, so the two never
        // compete for the same dialog. OK is accepted here, and it is the file dialog, with no
        // answer queued, that is cancelled.
        ModalAnswerer<AddSpecialDlg> ok([](AddSpecialDlg& dlg) { dlg.OkButton()->click(); });
        ASSERT_TRUE(Frame().RunCommand(cmd::kAddSpecial));
        EXPECT_EQ(ok.Count(), 1);
    }
    EXPECT_EQ(dialogs_.titles, (QStringList{kTitle, kTitle}));

    // The "Add Special" dialog: no file is asked for.
    dialogs_.answers = {more};
    ModalAnswerer<AddSpecialDlg> cancel([](AddSpecialDlg& dlg) { dlg.CancelButton()->click(); });
    ASSERT_TRUE(Frame().RunCommand(cmd::kAddSpecial));
    EXPECT_EQ(cancel.Count(), 1);
    // Still 2 although a file was queued: cancelling the "Add Special" dialog ends the command
    // before the file dialog opens.
    EXPECT_EQ(dialogs_.titles.size(), 2);

    EXPECT_EQ(Names(doc->GetProject()), std::vector<std::string>{"A"});
    EXPECT_FALSE(doc->IsModified());
    // A cancelled command must not even signal a refresh, besides leaving the sites and the
    // modified flag alone.
    EXPECT_EQ(hints.count(), 0);
    EXPECT_TRUE(ui_.messages.empty());
}

}  // namespace
}  // namespace quarnet::test
