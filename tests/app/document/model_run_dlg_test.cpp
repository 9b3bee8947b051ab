// The model run: the Execute command, the run dialog's preparation, its
// polling of the runner's output, the end of a run and Cancel. Stand-in
// runners are small shell scripts written by each test; one test runs the
// real runner on an example project.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "document/input_edits.h"
#include "document/model_run_dlg.h"
#include "document/quorrel_sheet.h"
#include "document/quorrel_view.h"
#include "pages/output_daily_page.h"
#include "project/site_edits.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "support/app_fixture.h"
#include "support/test_checks.h"

namespace quarnet::test {
namespace {

using Answer = ruvola::UserInterface::Answer;
using RunState = ModelRunDlg::RunState;

// Long enough for any run here on a busy machine; a run that hangs fails.
constexpr int kRunLimitMs = 60000;

class ModelRunTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        startFolder_ = QDir::currentPath();
        ASSERT_TRUE(Start());
    }

    void TearDown() override {
        ModelRunDlg::SetRunnerProgramForTests(QString());
        QDir::setCurrent(startFolder_);
        AppTest::TearDown();
    }

    // Writes an executable shell script `body` and makes it the runner.
    QString UseStandIn(const QByteArray& body) {
        const QString path = MakeFile(QStringLiteral("runner.sh"), "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        ModelRunDlg::SetRunnerProgramForTests(path);
        return path;
    }

    // Opens the project file `name` in the test's folder (its reads and
    // writes go to the log, not to the file) and forgets that read.
    CQuorrelDoc* OpenProject(const QString& name = QStringLiteral("wells.dsi")) {
        CQuorrelDoc* doc = app_->OpenDocumentFile(MakeFile(name));
        log_.reads.clear();
        return doc;
    }

    QString InDir(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    static bool WaitForEnd(const ModelRunDlg& dialog) {
        return QTest::qWaitFor([&] { return dialog.State() != RunState::Running; }, kRunLimitMs);
    }

    static bool Contains(const QList<QList<QVariant>>& spy, UpdateHint hint) {
        for (const QList<QVariant>& call : spy) {
            if (call.at(0).value<UpdateHint>() == hint) return true;
        }
        return false;
    }

    QString startFolder_;
};

// Whether the log of `doc`'s reads holds the model output file `path`,
// read as the run control reads it (asking for a year type if need be).
bool ReadOutput(const SeamLog& log, const QString& path) {
    for (const auto& read : log.reads) {
        if (read.first == path && read.second) return true;
    }
    return false;
}

TEST_F(ModelRunTest, ExecuteRunsTheRealRunnerAndShowsItsResults) {
    for (const QString& ext : {QStringLiteral("dsi"), QStringLiteral("dsu")}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(RUVOLA_EXAMPLES_DIR "/irrigation_monthly.") + ext,
                                InDir(QStringLiteral("irrigation_monthly.") + ext)));
    }
    // The product's runner is the one built beside the application.
    EXPECT_EQ(QFileInfo(ModelRunDlg::RunnerProgram(QCoreApplication::applicationDirPath() +
                                                   QLatin1Char('/')))
                  .canonicalFilePath(),
              QFileInfo(QStringLiteral(RUVOLA_RUNNER_PATH)).canonicalFilePath());

    log_.realFiles = true;
    const QString dsi = InDir(QStringLiteral("irrigation_monthly.dsi"));
    CQuorrelDoc* doc = app_->OpenDocumentFile(dsi);
    ASSERT_NE(doc, nullptr);
    ruvola::Project& project = doc->GetProject();
    ASSERT_EQ(project.viewYearMode, ruvola::YearType::Irrigation);
    ASSERT_FALSE(project.sites.empty());
    EXPECT_TRUE(project.sites[0].depletion.empty());

    // An edit in January of the first stored year, before the first
    // irrigation year begins: the run must not count it.
    ruvola::TimeData& pumping = project.sites[0].pumpingRecords;
    pumping.SetValueByPosition(0, 0, 0, 5.0);
    ASSERT_EQ(pumping.GetValueByPosition(0, 0, 0), 5.0);
    doc->SetModifiedFlag(true);

    QSignalSpy updates(doc, &CQuorrelDoc::Updated);
    QString shownLog;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<ModelRunDlg*>(w);
            if (!dialog || !dialog->isVisible() || dialog->State() == RunState::Running) continue;
            shownLog = dialog->OutputBox()->toPlainText();
            dialog->OkButton()->click();
        }
    });
    closer.start(20);
    ASSERT_TRUE(Frame().RunCommand(cmd::kExecute));
    closer.stop();

    EXPECT_EQ(ui_.questions,
              std::vector<std::string>{"Save changes to " + dsi.toStdString() + "?"});
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front();
    EXPECT_EQ(log_.writes, std::vector<QString>{dsi});
    EXPECT_TRUE(shownLog.startsWith(QStringLiteral("Processing Smith Farm Well 1...")))
        << shownLog.toStdString();
    EXPECT_TRUE(shownLog.contains(QStringLiteral("Model run complete: 6 of 6 sites")));

    EXPECT_EQ(pumping.GetValueByPosition(0, 0, 0), pumping.MissingValue());
    EXPECT_TRUE(QFileInfo::exists(InDir(QStringLiteral("irrigation_monthly.dso"))));
    EXPECT_FALSE(project.sites[0].depletion.empty());
    EXPECT_TRUE(Contains(updates, UpdateHint::ShowOutput));
    EXPECT_EQ(doc->Views().first()->Sheet()->currentIndex(), QuorrelSheet::kOutputPage);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->IsOutputStale());
}

// Execute after "No" to "Save changes?" runs what the window shows, never
// the file on disk: results of the saved file would not fit the sites on
// screen. The user's files stay as they were, the results are in step with
// the project on screen, and an edit and its undo move the out-of-sync label
// off and on again.
TEST_F(ModelRunTest, DeclinedChangesAreRunAsShownAndTheFilesStay) {
    for (const QString& ext : {QStringLiteral("dsi"), QStringLiteral("dsu")}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(RUVOLA_EXAMPLES_DIR "/irrigation_monthly.") + ext,
                                InDir(QStringLiteral("irrigation_monthly.") + ext)));
    }
    log_.realFiles = true;
    const QString dsi = InDir(QStringLiteral("irrigation_monthly.dsi"));
    CQuorrelDoc* doc = app_->OpenDocumentFile(dsi);
    ASSERT_NE(doc, nullptr);
    ruvola::Project& project = doc->GetProject();
    const auto showFirst = [&](bool shown) {
        ruvola::ProjectChanges changes;
        changes.push_back(ruvola::ChangeOutputFlag(project, 0, 0, shown));
        doc->PushEdit(new InputEdit(*doc, QStringLiteral("Edit Output"), std::move(changes)));
    };
    // The file on disk hides the first site; the window shows it again.
    showFirst(false);
    ASSERT_TRUE(doc->DoFileSave());
    const QByteArray saved = Contents(dsi);
    showFirst(true);
    ui_.messages.clear();
    ui_.questions.clear();
    ui_.yesNoAnswers = {Answer::No};

    ModelRunDlg dialog(*doc);
    ASSERT_TRUE(dialog.Begin());
    ASSERT_TRUE(WaitForEnd(dialog));
    dialog.accept();

    EXPECT_EQ(ui_.questions.size(), 1u);
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front();
    EXPECT_TRUE(project.outputProblem.empty());
    EXPECT_FALSE(project.sites[0].depletion.empty());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(doc->IsOutputStale());
    EXPECT_EQ(Contents(dsi), saved);
    // Neither the copy nor its output is left, and the user's project has no
    // output file it could be mistaken for.
    EXPECT_TRUE(
        QDir(dir_.path())
            .entryList({QStringLiteral(".irrigation_monthly-run*")}, QDir::Files | QDir::Hidden)
            .isEmpty());
    EXPECT_FALSE(QFileInfo::exists(InDir(QStringLiteral("irrigation_monthly.dso"))));

    auto* output = qobject_cast<OutputDailyPage*>(doc->Views().first()->Sheet()->OutputPage());
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->SyncLabel().text(), QString());
    showFirst(false);
    EXPECT_EQ(output->SyncLabel().text(), QStringLiteral("OUTPUT IS OUT OF SYNC"));
    doc->UndoStack().undo();  // back to the state that was run
    EXPECT_EQ(output->SyncLabel().text(), QString());
}

struct OutcomeCase {
    const char* name;
    const char* script;
    bool succeeds;
    const char* log;  // as kept after the run: in lower case
};

TEST_F(ModelRunTest, ErrorWordsInTheOutputFailTheRun) {
    const OutcomeCase cases[] = {
        {"silent runner", "exit 0\n", true, ""},
        {"progress lines", "echo 'Processing North... done in 0 seconds'\n", true,
         "processing north... done in 0 seconds\r\n"},
        {"no errors found", "echo 'Check: no Errors found'\n", false, "check: no errors found\r\n"},
        {"severe on standard error", "echo 'SEVERE: aquifer dry' >&2\n", false,
         "severe: aquifer dry\r\n"},
        {"abnormal, exit code 0", "echo 'Run ended ABNORMALLY'\nexit 0\n", false,
         "run ended abnormally\r\n"},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseStandIn(c.script);
        CQuorrelDoc* doc = OpenProject();
        ASSERT_NE(doc, nullptr);
        ui_.messages.clear();
        QSignalSpy updates(doc, &CQuorrelDoc::Updated);

        ModelRunDlg dialog(*doc);
        ASSERT_TRUE(dialog.Begin());
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        EXPECT_TRUE(dialog.CancelButton()->isEnabled());
        ASSERT_TRUE(WaitForEnd(dialog));

        EXPECT_EQ(dialog.State(), RunState::Ended);
        EXPECT_EQ(dialog.RunLog(), QString::fromUtf8(c.log));
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        EXPECT_FALSE(dialog.CancelButton()->isEnabled());
        EXPECT_EQ(dialog.ProgressBar()->value(), 100);
        EXPECT_EQ(dialog.StatusText(),
                  c.succeeds ? QStringLiteral("RUVOLA has finished.")
                             : QStringLiteral(
                                   "RUVOLA stopped with an error; the previous results are kept."));
        const bool read = ReadOutput(log_, InDir(QStringLiteral("wells.dso")));
        if (c.succeeds) {
            EXPECT_TRUE(ui_.messages.empty());
            EXPECT_TRUE(read);
            EXPECT_TRUE(Contains(updates, UpdateHint::ShowOutput));
            EXPECT_EQ(doc->Views().first()->Sheet()->currentIndex(), QuorrelSheet::kOutputPage);
        } else {
            EXPECT_EQ(ui_.messages,
                      std::vector<std::string>{
                          std::string("Error detected, project file not opened: ") + c.log});
            EXPECT_FALSE(read);
            EXPECT_FALSE(Contains(updates, UpdateHint::ShowOutput));
        }
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

// A runner that went on with warnings (exit code 3) ran: its output is read
// and its "Warning:" lines are shown, whatever words they hold, even a line
// the polling split in two. A failure word elsewhere still fails the run.
TEST_F(ModelRunTest, WarningsAreShownAndDoNotFailTheRun) {
    const std::string warning =
        "Warning: unable to read the URF file wells.dsu (Input/output error); these sites "
        "that use unit response functions have none and get no depletion: Error Creek.";
    struct Case {
        const char* name;
        std::string script;
        bool succeeds;
    };
    const Case cases[] = {
        {"warning",
         "echo 'Processing North... done in 0 seconds'\necho '" + warning +
             "'\necho 'Model run complete: 1 of 1 sites computed.'\nexit 3\n",
         true},
        {"warning written in two pieces",
         "printf '%s' '" + warning.substr(0, 40) + "'\nsleep 0.3\necho '" + warning.substr(40) +
             "'\nexit 3\n",
         true},
        {"warning and an error", "echo '" + warning + "'\necho 'Error in North: stopped'\nexit 1\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseStandIn(QByteArray::fromStdString(c.script));
        CQuorrelDoc* doc = OpenProject();
        ASSERT_NE(doc, nullptr);
        ui_.messages.clear();
        ModelRunDlg dialog(*doc);
        ASSERT_TRUE(dialog.Begin());
        ASSERT_TRUE(WaitForEnd(dialog));
        const bool read = ReadOutput(log_, InDir(QStringLiteral("wells.dso")));
        EXPECT_EQ(read, c.succeeds);
        if (c.succeeds) {
            EXPECT_EQ(ui_.messages, std::vector<std::string>{warning});
        } else {
            ASSERT_EQ(ui_.messages.size(), 1u);
            EXPECT_EQ(ui_.messages[0].rfind("Error detected, project file not opened: ", 0), 0u);
        }
        dialog.accept();
    }
}

TEST_F(ModelRunTest, RunnerGetsTheFileNameAsItsOnlyArgumentInTheProjectFolder) {
    // The name would run a command if it ever went through a shell.
    const QString name = QStringLiteral("north wells $(touch hacked) 'x';touch hacked2.dsi");
    UseStandIn(
        "printf '%s\\n' \"$#\" \"$1\"\n"
        "pwd\n"
        // Standard input is a pipe kept open: reading from it waits.
        "if timeout 0.3 head -c 1 >/dev/null; then echo 'stdin closed'; else echo 'stdin open'; "
        "fi\n");
    CQuorrelDoc* doc = OpenProject(name);
    ASSERT_NE(doc, nullptr);
    ModelRunDlg dialog(*doc);
    ASSERT_TRUE(dialog.Begin());
    ASSERT_TRUE(WaitForEnd(dialog));

    const QString folder = QFileInfo(dir_.path()).canonicalFilePath();
    EXPECT_EQ(dialog.OutputBox()->toPlainText(),
              QStringLiteral("1\n") + QFileInfo(name).completeBaseName() +
                  QStringLiteral(".dsi\n") + folder + QStringLiteral("\nstdin open\n"));
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), folder);
    EXPECT_FALSE(QFileInfo::exists(InDir(QStringLiteral("hacked"))));
    EXPECT_FALSE(QFileInfo::exists(InDir(QStringLiteral("hacked2.dsi"))));
    dialog.accept();
}

TEST_F(ModelRunTest, LinesStayWholeWhenTheyArriveInPieces) {
    // The first piece ends mid-line; the rest waits until the test has seen it.
    UseStandIn(
        "printf 'Processing North'\n"
        "while [ ! -e go ]; do sleep 0.02; done\n"
        "printf '... done in 0 seconds\\n\\nModel run complete\\n\\n\\n'\n");
    CQuorrelDoc* doc = OpenProject();
    ASSERT_NE(doc, nullptr);
    ModelRunDlg dialog(*doc);
    ASSERT_TRUE(dialog.Begin());
    EXPECT_EQ(dialog.ProgressBar()->value(), 0);
    // The line being written shows at the end of the box, not yet in the log.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !dialog.OutputBox()->toPlainText().isEmpty(); }, kRunLimitMs));
    EXPECT_EQ(dialog.OutputBox()->toPlainText(), QStringLiteral("Processing North"));
    EXPECT_EQ(dialog.RunLog(), QString());
    EXPECT_EQ(dialog.State(), RunState::Running);
    MakeFile(QStringLiteral("go"));
    ASSERT_TRUE(WaitForEnd(dialog));

    // One line, as the runner wrote it; blank lines kept between lines only.
    EXPECT_EQ(
        dialog.RunLog(),
        QStringLiteral("processing north... done in 0 seconds\r\n\r\nmodel run complete\r\n"));
    // The box keeps the runner's own letters.
    EXPECT_EQ(dialog.OutputBox()->toPlainText(),
              QStringLiteral("Processing North... done in 0 seconds\n\nModel run complete\n"));
    EXPECT_TRUE(ui_.messages.empty());
    dialog.accept();
}

// The bar counts the sites computed and never goes back; a finished run says
// so and leaves only OK.
TEST_F(ModelRunTest, ProgressOnlyGoesForwardAndTheEndIsPlain) {
    UseStandIn(
        "for site in A B C D; do\n"
        "  printf 'Processing %s...' \"$site\"\n"
        "  sleep 0.3\n"
        "  printf ' done in 0 seconds\\n'\n"
        "done\n"
        "echo 'Model run complete: 4 of 4 sites computed.'\n");
    CQuorrelDoc* doc = OpenProject();
    ASSERT_NE(doc, nullptr);
    for (const char* name : {"A", "B", "C", "D", "not run"})
        doc->GetProject().AddSite(name, "");
    // A site not shown in output is not run: four sites, not five.
    doc->GetProject().sites.back().showInOutput[0] = false;
    ASSERT_FALSE(doc->GetProject().customOutputs.IsShownInOutput(doc->GetProject().sites.back()));

    ModelRunDlg dialog(*doc);
    std::vector<int> values;
    QObject::connect(dialog.ProgressBar(), &QProgressBar::valueChanged,
                     [&](int value) { values.push_back(value); });
    ASSERT_TRUE(dialog.Begin());
    EXPECT_EQ(dialog.StatusText(), QStringLiteral("RUVOLA is running..."));
    ASSERT_TRUE(WaitForEnd(dialog));

    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << ::testing::PrintToString(values);
    // Sites done out of four, held below 100 until the runner has ended
    // (lines that arrive in one tick skip a step).
    for (int value : values)
        EXPECT_TRUE(value == 25 || value == 50 || value == 75 || value == 99 || value == 100)
            << value;
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 100);
    EXPECT_EQ(dialog.StatusText(), QStringLiteral("RUVOLA has finished."));
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    EXPECT_FALSE(dialog.CancelButton()->isEnabled());
    dialog.accept();
}

TEST_F(ModelRunTest, CancelKillsTheRunnerAndReadsNothing) {
    UseStandIn(
        "echo started\n"
        "sleep 5\n"
        "touch finished\n");
    CQuorrelDoc* doc = OpenProject();
    ASSERT_NE(doc, nullptr);
    QSignalSpy updates(doc, &CQuorrelDoc::Updated);
    ModelRunDlg dialog(*doc);
    ASSERT_TRUE(dialog.Begin());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.RunLog().contains(QStringLiteral("started")); },
                                kRunLimitMs));

    dialog.CancelButton()->click();
    EXPECT_EQ(dialog.State(), RunState::Cancelled);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Killed, not waited out: the script never got to its last line.
    EXPECT_FALSE(QFileInfo::exists(InDir(QStringLiteral("finished"))));
    EXPECT_TRUE(log_.reads.empty());
    EXPECT_FALSE(Contains(updates, UpdateHint::ShowOutput));
    EXPECT_EQ(ui_.messages, std::vector<std::string>{ModelRunDlg::kCancelledMessage});
    EXPECT_EQ(ui_.messages.front(), "Run cancelled; the previous results are kept.");
}

// The results of the last run stay until the runner has written new ones:
// a failed or cancelled run loses nothing, and only a replaced file is read.
TEST_F(ModelRunTest, FailedOrCancelledRunsKeepTheLastResults) {
    struct Case {
        const char* name;
        const char* script;
        bool cancel;
        bool read;
    };
    const Case cases[] = {
        {"failed", "echo 'Error in North: the run stopped'\n", false, false},
        {"cancelled", "echo started\nsleep 5\n", true, false},
        // Waits until the test has seen the old file, then replaces it.
        {"replaced",
         "while [ ! -e go ]; do sleep 0.02; done\n"
         "printf 'new results\\n' > tmp.dso && mv tmp.dso wells.dso\n",
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseStandIn(c.script);
        CQuorrelDoc* doc = OpenProject();
        ASSERT_NE(doc, nullptr);
        MakeFile(QStringLiteral("wells.dso"), "old results\n");
        // The signal of an earlier case would let the stand-in replace the
        // file before the test has seen the old one.
        QFile::remove(InDir(QStringLiteral("go")));
        log_.reads.clear();
        ModelRunDlg dialog(*doc);
        ASSERT_TRUE(dialog.Begin());
        EXPECT_EQ(Contents(InDir(QStringLiteral("wells.dso"))), QByteArray("old results\n"));
        MakeFile(QStringLiteral("go"));
        if (c.cancel) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return dialog.RunLog().contains(QStringLiteral("started")); }, kRunLimitMs));
            dialog.CancelButton()->click();
        } else {
            ASSERT_TRUE(WaitForEnd(dialog));
            dialog.accept();
        }
        EXPECT_EQ(Contents(InDir(QStringLiteral("wells.dso"))),
                  QByteArray(c.read ? "new results\n" : "old results\n"));
        EXPECT_EQ(ReadOutput(log_, InDir(QStringLiteral("wells.dso"))), c.read);
        ui_.messages.clear();
    }
}

// Cancel asks the runner to stop (it removes its partial output file) before
// it would kill it.
TEST_F(ModelRunTest, CancelAsksTheRunnerToStopFirst) {
    UseStandIn(
        "trap 'touch asked; exit 0' TERM\n"
        "echo started\n"
        "while :; do sleep 0.05; done\n");
    CQuorrelDoc* doc = OpenProject();
    ASSERT_NE(doc, nullptr);
    ModelRunDlg dialog(*doc);
    ASSERT_TRUE(dialog.Begin());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.RunLog().contains(QStringLiteral("started")); },
                                kRunLimitMs));
    dialog.CancelButton()->click();
    EXPECT_EQ(dialog.State(), RunState::Cancelled);
    EXPECT_TRUE(QFileInfo::exists(InDir(QStringLiteral("asked"))));
}

// A project whose name begins with "-" reaches the runner as a file name,
// never as an option.
TEST_F(ModelRunTest, ANameBeginningWithADashIsPassedAsAFile) {
    UseStandIn("printf '%s\\n' \"$#\" \"$1\"\n");
    CQuorrelDoc* doc = OpenProject(QStringLiteral("-wells.dsi"));
    ASSERT_NE(doc, nullptr);
    ModelRunDlg dialog(*doc);
    ASSERT_TRUE(dialog.Begin());
    ASSERT_TRUE(WaitForEnd(dialog));
    EXPECT_EQ(dialog.OutputBox()->toPlainText(), QStringLiteral("1\n./-wells.dsi\n"));
    dialog.accept();
}

TEST_F(ModelRunTest, RunnerThatCannotBeStartedLeavesAFailedRun) {
    const QString missing = InDir(QStringLiteral("no_such_runner"));
    ModelRunDlg::SetRunnerProgramForTests(missing);
    CQuorrelDoc* doc = OpenProject();
    ASSERT_NE(doc, nullptr);
    MakeFile(QStringLiteral("wells.dso"), "old results\n");
    QSignalSpy updates(doc, &CQuorrelDoc::Updated);

    ModelRunDlg dialog(*doc);
    ASSERT_TRUE(dialog.Begin());
    const std::string where = "The model runner was looked for at " + missing.toStdString() + ".";
    EXPECT_EQ(ui_.messages, std::vector<std::string>{"CreateProcess failed\n\n" + where});

    // Nothing ran: the dialog says so rather than ending at 100 % as if a
    // run had worked, the last results stay unread and the output page is
    // not brought forward.
    EXPECT_EQ(dialog.State(), RunState::Failed);
    EXPECT_EQ(dialog.ProgressBar()->value(), 0);
    EXPECT_EQ(dialog.OutputBox()->toPlainText().toStdString(), where);
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    EXPECT_FALSE(dialog.CancelButton()->isEnabled());
    EXPECT_EQ(Contents(InDir(QStringLiteral("wells.dso"))), QByteArray("old results\n"));
    EXPECT_FALSE(ReadOutput(log_, InDir(QStringLiteral("wells.dso"))));
    EXPECT_FALSE(Contains(updates, UpdateHint::ShowOutput));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ModelRunTest, ANeverSavedProjectIsSavedAsBeforeItRuns) {
    UseStandIn("pwd\nprintf '%s\\n' \"$1\"\n");
    const QString folder = InDir(QStringLiteral("projects"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled ? "Save As cancelled" : "saved");
        CQuorrelDoc* doc = app_->NewDocument(ruvola::DisplayMode::Modified);
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->PathName().isEmpty());
        log_.writes.clear();
        ui_.messages.clear();
        dialogs_.titles.clear();
        dialogs_.answers = {cancelled ? QString()
                                      : QDir(folder).filePath(QStringLiteral("basin.dsi"))};

        ModelRunDlg dialog(*doc);
        EXPECT_EQ(dialog.Begin(), !cancelled);
        EXPECT_EQ(dialogs_.titles, QStringList{QStringLiteral("Save As")});
        EXPECT_TRUE(ui_.messages.empty());
        if (cancelled) {
            EXPECT_EQ(dialog.State(), RunState::Cancelled);
            EXPECT_TRUE(log_.writes.empty());
            continue;
        }
        ASSERT_TRUE(WaitForEnd(dialog));
        EXPECT_EQ(log_.writes,
                  std::vector<QString>{QDir(folder).filePath(QStringLiteral("basin.dsi"))});
        // The run goes on in the project's new folder, on its new file.
        EXPECT_EQ(dialog.OutputBox()->toPlainText(),
                  QFileInfo(folder).canonicalFilePath() + QStringLiteral("\nbasin.dsi\n"));
        dialog.accept();
    }
}

struct SaveCase {
    Answer answer;
    bool saved;
    bool ran;
    bool modifiedAfter;
};

TEST_F(ModelRunTest, SaveQuestionBeforeTheRun) {
    const SaveCase cases[] = {
        {Answer::Yes, true, true, false},
        // Declined: the run reads a copy of the project on screen, and the
        // edits still only in the window keep the project marked as changed.
        {Answer::No, false, true, true},
        {Answer::Cancel, false, false, true},
    };
    UseStandIn("printf '%s' \"$1\" > ran\n");
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        CQuorrelDoc* doc = OpenProject();
        ASSERT_NE(doc, nullptr);
        doc->SetModifiedFlag(true);
        QFile::remove(InDir(QStringLiteral("ran")));
        MakeFile(QStringLiteral("wells.dso"), "old results\n");
        log_.writes.clear();
        ui_.questions.clear();
        ui_.yesNoAnswers = {c.answer};

        ModelRunDlg dialog(*doc);
        const bool begun = dialog.Begin();
        EXPECT_EQ(begun, c.ran);
        if (begun) {
            ASSERT_TRUE(WaitForEnd(dialog));
        }

        EXPECT_EQ(ui_.questions.size(), 1u);
        const QString ran = QString::fromUtf8(Contents(InDir(QStringLiteral("ran"))));
        EXPECT_EQ(QFileInfo::exists(InDir(QStringLiteral("ran"))), c.ran);
        if (c.saved) {
            EXPECT_EQ(log_.writes, std::vector<QString>{InDir(QStringLiteral("wells.dsi"))});
            EXPECT_EQ(ran, QStringLiteral("wells.dsi"));
        } else if (c.ran) {
            // A copy beside the project, under a hidden name, and gone again.
            ASSERT_EQ(log_.writes.size(), 1u);
            const QFileInfo copy(log_.writes[0]);
            EXPECT_EQ(copy.absolutePath(), QFileInfo(dir_.path()).absoluteFilePath());
            EXPECT_TRUE(copy.fileName().startsWith(QStringLiteral(".wells-run-")));
            EXPECT_EQ(ran, copy.fileName());
            dialog.accept();
            EXPECT_FALSE(copy.exists());
        } else {
            EXPECT_TRUE(log_.writes.empty());
        }
        // The old output stays: only the runner replaces it, with new results.
        EXPECT_EQ(Contents(InDir(QStringLiteral("wells.dso"))), QByteArray("old results\n"));
        EXPECT_EQ(doc->IsModified(), c.modifiedAfter);
        if (!begun) {
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            EXPECT_TRUE(doc->IsOutputStale());
        }
        EXPECT_TRUE(ui_.messages.empty());
    }
}

TEST_F(ModelRunTest, FolderThatCannotBeMadeCurrent) {
    UseStandIn("pwd\nprintf '%s\\n' \"$1\"\n");
    const QString before = InDir(QStringLiteral("before"));
    ASSERT_TRUE(QDir().mkpath(before));

    struct {
        const char* name;
        QString path;  // the project's path name
        QString folder;
        QString argument;
    } cases[] = {
        {"folder gone", InDir(QStringLiteral("gone/wells.dsi")), InDir(QStringLiteral("gone")),
         QStringLiteral("wells.dsi")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQuorrelDoc* doc = app_->NewDocument(ruvola::DisplayMode::Modified);
        ASSERT_NE(doc, nullptr);
        doc->SetPathName(c.path);
        ASSERT_FALSE(doc->IsModified());
        ASSERT_TRUE(QDir::setCurrent(before));
        ui_.messages.clear();
        ui_.questions.clear();

        ModelRunDlg dialog(*doc);
        ASSERT_TRUE(dialog.Begin());
        ASSERT_TRUE(WaitForEnd(dialog));
        EXPECT_TRUE(ui_.questions.empty());
        EXPECT_EQ(ui_.messages, std::vector<std::string>{"Unable to change to directory " +
                                                         c.folder.toStdString()});
        // The run went on in the folder that was current.
        EXPECT_EQ(dialog.OutputBox()->toPlainText(), QFileInfo(before).canonicalFilePath() +
                                                         QLatin1Char('\n') + c.argument +
                                                         QLatin1Char('\n'));
        dialog.accept();
    }
}

TEST_F(ModelRunTest, ResizingGivesTheRoomToTheLog) {
    UseStandIn("exit 0\n");
    CQuorrelDoc* doc = OpenProject();
    ASSERT_NE(doc, nullptr);
    ModelRunDlg dialog(*doc);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("RUVOLA"));
    ASSERT_TRUE(dialog.Begin());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_TRUE(WaitForEnd(dialog));

    const QRect bar = dialog.ProgressBar()->geometry();
    const QRect box = dialog.OutputBox()->geometry();
    const QRect ok = dialog.OkButton()->geometry();
    const QRect cancel = dialog.CancelButton()->geometry();
    const QSize size = dialog.size();
    dialog.resize(size + QSize(100, 50));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.OutputBox()->geometry() != box; }));

    EXPECT_EQ(dialog.ProgressBar()->geometry(), bar.adjusted(0, 0, 100, 0));
    EXPECT_EQ(dialog.OutputBox()->geometry(), box.adjusted(0, 0, 100, 50));
    EXPECT_EQ(dialog.OkButton()->geometry(), ok.translated(0, 50));
    EXPECT_EQ(dialog.CancelButton()->geometry(), cancel.translated(0, 50));
    dialog.accept();
}

}  // namespace
}  // namespace quarnet::test
