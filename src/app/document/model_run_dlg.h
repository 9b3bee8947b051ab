#pragma once

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringDecoder>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace quarnet {

class CQuorrelDoc;
class RunCopy;
class RunnerProcess;

// The run of the model on one project: saves the project if the user wants
// to, starts the runner (`run_telmora`, beside the application) on the
// project file in the project's folder, shows what the runner prints while it
// works, and when it ends reads the model output file (".dso") back into the
// project and brings the output page to the front, unless the runner's output
// holds one of the words "error", "severe" or "abnormal" (in any case).
//
// The log shows the runner's lines whole: a line still being written (the
// site being computed) stands at its end until the runner finishes it. The
// bar counts the sites computed ("Processing ..." lines) against the sites
// the run computes, and only ever moves forward. Once the runner has ended,
// the dialog says how the run went and only OK is left; Cancel during the run
// stops the runner and says "Run cancelled; the previous results are kept."
//
// The runner is polled every 100 ms; the user interface never waits on it,
// except after Cancel (the runner is stopped and then waited for).
class ModelRunDlg : public QDialog {
    Q_OBJECT

  public:
    // Failed: the runner could not be started, so nothing ran.
    enum class RunState { Preparing, Running, Ended, Cancelled, Failed };

    static constexpr int kTimerPeriodMs = 100;
    // Words in the runner's output that mark a failed run (compared in lower
    // case). A line that begins "Warning:" is a warning, whatever it holds: it
    // is shown to the user once the results are read, never taken for a
    // failure.
    static const char* const kFailureWords[3];
    // What a cancelled run says once the runner has stopped.
    static constexpr const char* kCancelledMessage =
        "Run cancelled; the previous results are kept.";

    // `closeOnSuccess` closes the dialog with OK once a run succeeded; the
    // Execute command leaves it open so that the user can read the log.
    ModelRunDlg(CQuorrelDoc& doc, bool closeOnSuccess = false, QWidget* parent = nullptr);
    ~ModelRunDlg() override;

    // Prepares the run and starts the runner: commits a cell edit in
    // progress, offers to save a changed project (Save As for one that has
    // never been saved) and makes the project's folder current. Changes the
    // user chose not to save are run from a copy of the project beside its
    // file (RunCopy). Returns false when the user cancelled the save, or the
    // save or the copy failed; then nothing was run and the dialog has ended
    // with Cancel. A runner that cannot be started
    // leaves the dialog in the Failed state, saying where it was looked for.
    bool Begin();

    // Begin, then the dialog modally. Returns Accepted or Rejected.
    int exec() override;

    RunState State() const { return state_; }
    // The runner's whole lines so far, each followed by CR LF and without
    // trailing blanks; in lower case once the run has ended (the last line
    // then counts as whole).
    const QString& RunLog() const { return runLog_; }
    // The text above the bar: running, finished, failed or not started.
    QString StatusText() const;
    QProgressBar* ProgressBar() const { return progress_; }
    QPlainTextEdit* OutputBox() const { return output_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    // The runner the dialog starts: `run_telmora` in `programFolder` (the
    // application's own folder), unless a test chose another program.
    static QString RunnerProgram(const QString& programFolder);
    // Tests only: start `program` in place of the runner; empty restores the
    // runner beside the application.
    static void SetRunnerProgramForTests(const QString& program);

  public slots:
    // OK: only once the runner has ended.
    void accept() override;
    // Cancel, Esc or closing the window: kills a runner still going.
    void reject() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The output file of the run: the project's name with ".dso" in the
    // working folder.
    QString OutputPath() const;

    void ShowNotStarted(const QString& program);
    void OnTick();
    // Takes the runner's next piece of output: whole lines go to the log and
    // the box, the line being written waits at the box's end. `last` ends
    // that line too.
    void TakeOutput(const QString& piece, bool last);
    // The bar from the sites computed so far; never lower than before.
    void ShowProgress();
    void OnRunEnded();
    void ReleaseRunner(bool terminate);

    QPointer<CQuorrelDoc> doc_;
    bool closeOnSuccess_ = false;
    RunState state_ = RunState::Preparing;
    bool begun_ = false;
    std::unique_ptr<RunnerProcess> runner_;
    std::unique_ptr<RunCopy> copy_;  // what runs when changes were not saved
    QString runLog_;
    QStringDecoder decoder_;
    QTimer* timer_ = nullptr;
    // The line the runner is still writing, and how much of it the box shows.
    QString pendingLine_;
    qsizetype shownPending_ = 0;
    // Blank lines not yet shown: only a line after them shows them.
    int heldBlankLines_ = 0;
    // Sites the run computes (0: unknown) and those whose line has ended.
    int sitesToRun_ = 0;
    int sitesDone_ = 0;
    // Where the runner runs, and the project's file name without folder and
    // extension: the model output file is read back from there.
    QString workingFolder_;
    QString baseName_;
    // The output file as it was before the run (see OutputStamp): the runner
    // replaces it only with a complete new one, and only a replaced file is
    // this run's.
    QByteArray outputBefore_;

    QLabel* label_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPlainTextEdit* output_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;

    // Resizing: the client size seen last (-1 until the first resize with a
    // positive width) and whether the controls' places have been taken.
    QSize lastSize_{-1, -1};
    bool layoutRecorded_ = false;
};

}  // namespace quarnet
