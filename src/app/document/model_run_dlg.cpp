#include "document/model_run_dlg.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>

#include "common/user_interface.h"
#include "document/quorrel_doc.h"
#include "document/run_copy.h"
#include "document/runner_process.h"
#include "document/update_hint.h"
#include "shell/screen_fit.h"

namespace quarnet {

const char* const ModelRunDlg::kFailureWords[3] = {"error", "severe", "abnormal"};

namespace {

// Set by tests that start a stand-in runner; empty in the product.
QString& RunnerOverride() {
    static QString program;
    return program;
}

// The dialog's client size as laid out, in pixels, and its controls' places.
constexpr int kWidth = 527;
constexpr int kHeight = 289;
const QRect kLabelRect(11, 11, 505, 16);
const QRect kProgressRect(11, 32, 505, 18);
const QRect kOutputRect(11, 58, 505, 185);
const QRect kOkRect(346, 253, 80, 26);
const QRect kCancelRect(436, 253, 80, 26);

// What tells one version of a file from another: its identity, size and
// time of change (empty when there is no file). The runner replaces the
// output file by renaming a new one over it, which changes the identity
// even within the same second.
QByteArray OutputStamp(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return QByteArray::number(static_cast<qulonglong>(st.st_dev)) + ':' +
           QByteArray::number(static_cast<qulonglong>(st.st_ino)) + ':' +
           QByteArray::number(static_cast<qlonglong>(st.st_size)) + ':' +
           QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_nsec));
}

// The runner's argument for a project file in its working folder: a name
// that begins with "-" goes as "./-name.dsi", which no program takes for an
// option.
QString RunnerArgument(const QString& fileName) {
    return fileName.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + fileName : fileName;
}

const QString kRunningText = QStringLiteral("RUVOLA is running...");
// A site's progress line begins with this; one whole line per site computed.
const QString kSiteLineStart = QStringLiteral("Processing ");

// A line of the runner's output without its trailing blanks and line ends.
QString TrimEnd(QString text) {
    qsizetype end = text.size();
    while (end > 0) {
        const QChar c = text[end - 1];
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') break;
        --end;
    }
    text.truncate(end);
    return text;
}

}  // namespace

ModelRunDlg::ModelRunDlg(CQuorrelDoc& doc, bool closeOnSuccess, QWidget* parent)
    : QDialog(parent),
      doc_(&doc),
      closeOnSuccess_(closeOnSuccess),
      decoder_(QStringDecoder::System) {
    setObjectName(QStringLiteral("239"));
    setWindowTitle(QStringLiteral("RUVOLA"));

    label_ = new QLabel(kRunningText, this);
    label_->setGeometry(kLabelRect);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("1136"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setGeometry(kProgressRect);

    output_ = new QPlainTextEdit(this);
    output_->setObjectName(QStringLiteral("1004"));
    output_->setReadOnly(true);
    output_->setLineWrapMode(QPlainTextEdit::NoWrap);
    output_->setGeometry(kOutputRect);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("1"));
    ok_->setDefault(true);
    ok_->setEnabled(false);
    ok_->setGeometry(kOkRect);
    connect(ok_, &QPushButton::clicked, this, &ModelRunDlg::accept);

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("2"));
    cancel_->setAutoDefault(false);
    cancel_->setGeometry(kCancelRect);
    connect(cancel_, &QPushButton::clicked, this, &ModelRunDlg::reject);

    // OK and Cancel keep their horizontal place when the dialog grows, so it
    // never gets narrower than laid out.
    setMinimumSize(kWidth, kHeight);
    ResizeWithinScreen(*this, QSize(kWidth, kHeight));

    timer_ = new QTimer(this);
    timer_->setInterval(kTimerPeriodMs);
    connect(timer_, &QTimer::timeout, this, &ModelRunDlg::OnTick);
}

ModelRunDlg::~ModelRunDlg() = default;

QString ModelRunDlg::RunnerProgram(const QString& programFolder) {
    if (!RunnerOverride().isEmpty()) return RunnerOverride();
    return programFolder + QStringLiteral("run_telmora");
}

void ModelRunDlg::SetRunnerProgramForTests(const QString& program) {
    RunnerOverride() = program;
}

bool ModelRunDlg::Begin() {
    if (begun_) return state_ != RunState::Cancelled;
    begun_ = true;
    CQuorrelDoc* doc = doc_;
    if (doc) {
        // A cell edit still open reaches the project before it is saved.
        doc->UpdateAllViews(UpdateHint::CommitInput);
    }
    // The runner reads the project from its file: a project that has never
    // been saved gets one first, through Save As, or is not run at all.
    const bool ready =
        doc && (doc->PathName().isEmpty() ? doc->DoSave(QString()) : doc->SaveModified());
    if (!ready) {
        state_ = RunState::Cancelled;
        done(Rejected);
        return false;
    }
    const QString path = doc->PathName();
    const QFileInfo info(path);
    doc->SetTitle(info.fileName());
    const QString folder = path.isEmpty() ? QString() : info.path();
    baseName_ = path.isEmpty() ? QString() : info.completeBaseName();

    // The runner reads a project file. One the user chose not to save runs
    // from a copy of what the window shows, beside it, so that the results
    // are those of the project on screen; the user's file stays as it was,
    // and the project keeps its modified flag until it is saved.
    if (doc->IsModified() && !path.isEmpty()) {
        copy_ = std::make_unique<RunCopy>(*doc, folder, baseName_);
        if (!copy_->Error().isEmpty()) {
            ruvola::Ui().ShowMessage(
                "The project could not be written beside " +
                QDir::toNativeSeparators(path).toStdString() + " for the run (" +
                copy_->Error().toStdString() +
                "), so nothing was run. Save the project to run it as it is on screen.");
            copy_.reset();
            state_ = RunState::Cancelled;
            done(Rejected);
            return false;
        }
        baseName_ = copy_->BaseName();
    }

    // The runner finds the project file and writes its output file in its
    // working folder. A folder that has gone away leaves the current one, and
    // the runner then reports the missing file itself.
    if (!QDir::setCurrent(folder)) {
        ruvola::Ui().ShowMessage("Unable to change to directory " +
                                 QDir::toNativeSeparators(folder).toStdString());
    }
    workingFolder_ = QDir::currentPath();

    // The results of the last run stay until the runner has written new ones
    // (it replaces the file only with a complete one): a cancelled or failed
    // run loses nothing. The project file was just saved, so they count as
    // stale until then, and only a file this run replaced is read back.
    outputBefore_ = OutputStamp(OutputPath());

    runner_ = std::make_unique<RunnerProcess>();
    const QString program = RunnerProgram(doc->ProgramFolder());
    if (!runner_->Start(program, {RunnerArgument(baseName_ + QStringLiteral(".dsi"))},
                        workingFolder_)) {
        ShowNotStarted(program);
        return true;
    }
    state_ = RunState::Running;

    runLog_.clear();
    pendingLine_.clear();
    shownPending_ = 0;
    heldBlankLines_ = 0;
    sitesDone_ = 0;
    // The runner computes the sites shown in output, one line each.
    const ruvola::Project& project = doc->GetProject();
    sitesToRun_ = static_cast<int>(std::count_if(
        project.sites.begin(), project.sites.end(),
        [&](const ruvola::Site& site) { return project.customOutputs.IsShownInOutput(site); }));
    cancel_->setEnabled(true);
    ok_->setEnabled(false);
    progress_->setRange(0, 100);
    layoutRecorded_ = true;
    timer_->start();
    return true;
}

void ModelRunDlg::ShowNotStarted(const QString& program) {
    // Nothing ran, so nothing is read back and the output page stays where
    // it was; the dialog stays to say so.
    runner_.reset();
    state_ = RunState::Failed;
    label_->setText(QStringLiteral("RUVOLA could not be started."));
    progress_->setValue(0);
    output_->setPlainText(QStringLiteral("The model runner was looked for at %1.")
                              .arg(QDir::toNativeSeparators(program)));
    cancel_->setEnabled(false);
    ok_->setEnabled(true);
    ok_->setFocus();
}

int ModelRunDlg::exec() {
    if (!begun_ && !Begin()) return Rejected;
    return QDialog::exec();
}

QString ModelRunDlg::StatusText() const {
    return label_->text();
}

void ModelRunDlg::OnTick() {
    QByteArray bytes;
    const bool going = runner_ && runner_->ReadAvailable(bytes);
    // A character split between two ticks is decoded whole on the second.
    TakeOutput(decoder_.decode(bytes), /*last=*/!going);
    ShowProgress();
    if (!going) OnRunEnded();
}

void ModelRunDlg::TakeOutput(const QString& piece, bool last) {
    pendingLine_ += piece;
    pendingLine_.remove(QLatin1Char('\r'));
    const qsizetype cut =
        last ? pendingLine_.size() : pendingLine_.lastIndexOf(QLatin1Char('\n')) + 1;
    QString whole;
    if (cut > 0) {
        QStringList lines = pendingLine_.left(cut).split(QLatin1Char('\n'));
        pendingLine_.remove(0, cut);
        // Text after the last line end is no line (at the end: an empty one).
        if (!last || lines.back().isEmpty()) lines.removeLast();
        for (const QString& line : lines) {
            const QString kept = TrimEnd(line);
            // Blank lines wait for a line after them: at the very end they
            // say nothing.
            if (kept.isEmpty()) {
                ++heldBlankLines_;
                continue;
            }
            for (; heldBlankLines_ > 0; --heldBlankLines_) {
                runLog_ += QStringLiteral("\r\n");
                whole += QLatin1Char('\n');
            }
            runLog_ += kept + QStringLiteral("\r\n");
            whole += kept + QLatin1Char('\n');
            if (kept.startsWith(kSiteLineStart)) ++sitesDone_;
        }
    }
    if (whole.isEmpty() && shownPending_ == pendingLine_.size()) return;

    // The line being written stands at the end of the box; it is replaced as
    // it grows and once it is whole.
    QTextCursor cursor = output_->textCursor();
    cursor.movePosition(QTextCursor::End);
    const int end = cursor.position();
    cursor.setPosition(end - static_cast<int>(shownPending_));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.insertText(whole + pendingLine_);
    shownPending_ = pendingLine_.size();
    // The caret goes to the end of the last line, which stays in view.
    if (pendingLine_.isEmpty() && !whole.isEmpty())
        cursor.movePosition(QTextCursor::PreviousCharacter);
    output_->setTextCursor(cursor);
    output_->ensureCursorVisible();
}

void ModelRunDlg::ShowProgress() {
    if (sitesToRun_ <= 0) return;
    // Held short of 100 until the runner has ended: it still writes the
    // output file after the last site.
    const int value = std::min(99, static_cast<int>(100LL * sitesDone_ / sitesToRun_));
    if (value > progress_->value()) progress_->setValue(value);
}

void ModelRunDlg::OnRunEnded() {
    timer_->stop();
    progress_->setValue(100);
    // Nothing is left to cancel: OK closes the dialog.
    ok_->setEnabled(true);
    cancel_->setEnabled(false);
    state_ = RunState::Ended;
    label_->setText(QStringLiteral("RUVOLA has finished."));
    QApplication::beep();

    // The runner's warnings (a run that went on past something the user must
    // know, such as a unit response file it could not read) hold file names
    // and the system's reasons, which may hold a failure word: they are set
    // apart before the rest is searched.
    QStringList warnings;
    QString searched;
    for (const QString& line : runLog_.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1String("Warning:"))) {
            warnings << line;
        } else {
            searched += line.toLower() + QLatin1Char('\n');
        }
    }
    runLog_ = runLog_.toLower();
    bool failed = false;
    for (const char* word : kFailureWords)
        failed = failed || searched.contains(QLatin1String(word));
    if (failed) {
        // The project keeps the results it had.
        label_->setText(
            QStringLiteral("RUVOLA stopped with an error; the previous results are kept."));
        ruvola::Ui().ShowMessage("Error detected, project file not opened: " +
                                 runLog_.toStdString());
        return;
    }
    if (CQuorrelDoc* doc = doc_) {
        // A runner that left the old output file as it was (it never started,
        // or ended without writing) leaves the project with the results it
        // held: that file is not this run's. A missing file reads as nothing.
        const QString output = OutputPath();
        const QByteArray stamp = OutputStamp(output);
        if (stamp.isEmpty() || stamp != outputBefore_) {
            const std::string message = doc->ReadModelOutputFile(output);
            if (!message.empty()) ruvola::Ui().ShowMessage(message);
        }
        if (!warnings.isEmpty())
            ruvola::Ui().ShowMessage(warnings.join(QLatin1Char('\n')).toStdString());
        if (!stamp.isEmpty() && stamp != outputBefore_) {
            // The run computed the project on screen: its results are the
            // project's (MarkResultsCurrent also forgets the earlier steps).
            doc->MarkResultsCurrent();
        } else {
            // Undoing an edit made before the run would bring back results
            // that are no longer the project's.
            doc->ClearUndo();
        }
        copy_.reset();
        doc->UpdateAllViews(UpdateHint::ShowOutput);
        doc->SetTitle(QFileInfo(doc->PathName()).fileName());
    }
    if (closeOnSuccess_) {
        accept();
        return;
    }
    activateWindow();
    ok_->setFocus();
}

QString ModelRunDlg::OutputPath() const {
    return QDir(workingFolder_).filePath(baseName_ + QStringLiteral(".dso"));
}

void ModelRunDlg::accept() {
    // OK is there only once the runner has ended; Enter does nothing before.
    if (state_ == RunState::Running) return;
    ReleaseRunner(/*terminate=*/false);
    QDialog::accept();
}

void ModelRunDlg::reject() {
    const bool cancelled = state_ == RunState::Running;
    if (cancelled) {
        // A cancelled run reads no output.
        timer_->stop();
        state_ = RunState::Cancelled;
    }
    ReleaseRunner(/*terminate=*/true);
    copy_.reset();
    QDialog::reject();
    // Said once the runner has stopped: its old output file is untouched.
    if (cancelled) ruvola::Ui().ShowMessage(kCancelledMessage);
}

void ModelRunDlg::ReleaseRunner(bool terminate) {
    if (!runner_) return;
    if (terminate) runner_->Terminate();
    runner_->WaitAndClose();
    runner_.reset();
}

void ModelRunDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const QSize size = event->size();
    if (lastSize_.width() < 0) {
        if (size.width() > 0) lastSize_ = size;
        return;
    }
    const int dx = size.width() - lastSize_.width();
    const int dy = size.height() - lastSize_.height();
    lastSize_ = size;
    if (!layoutRecorded_) return;
    // The log takes all the room gained; the buttons stay under it.
    progress_->setGeometry(progress_->geometry().adjusted(0, 0, dx, 0));
    output_->setGeometry(output_->geometry().adjusted(0, 0, dx, dy));
    ok_->move(ok_->pos() + QPoint(0, dy));
    cancel_->move(cancel_->pos() + QPoint(0, dy));
}

}  // namespace quarnet
