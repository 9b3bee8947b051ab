#include "document/runner_process.h"

#include <QApplication>
#include <QDir>

#include "common/user_interface.h"

namespace quarnet {

RunnerProcess::RunnerProcess() {
    // One pipe for both output streams, so the log keeps the runner's order of
    // progress lines and error messages.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&process_, &QProcess::readChannelFinished, &process_,
                     [this] { pipeClosed_ = true; });
}

RunnerProcess::~RunnerProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(-1);
    }
}

bool RunnerProcess::Start(const QString& program, const QStringList& arguments,
                          const QString& workingFolder) {
    process_.setProgram(program);
    process_.setArguments(arguments);
    process_.setWorkingDirectory(workingFolder);
    // A desktop application has no console: the runner starts without a
    // window of its own on every platform.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    process_.start(QIODevice::ReadWrite);
    const bool started = process_.waitForStarted(-1);
    QApplication::restoreOverrideCursor();
    if (!started) {
        pipeClosed_ = true;
        ruvola::Ui().ShowMessage("CreateProcess failed\n\nThe model runner was looked for at " +
                                 QDir::toNativeSeparators(program).toStdString() + ".");
    }
    return started;
}

bool RunnerProcess::ReadAvailable(QByteArray& text) {
    text.clear();
    // QProcess has already drained the pipe into its buffer by the time it
    // reports the pipe closed or the runner finished, so this read holds
    // the last of the output.
    const bool over = pipeClosed_ || process_.state() == QProcess::NotRunning;
    text = process_.readAll();
    return !over;
}

void RunnerProcess::Terminate() {
    if (process_.state() == QProcess::NotRunning) return;
    // Asked first: the runner removes its partial output file and ends. One
    // that does not end in time is killed.
    process_.terminate();
    if (!process_.waitForFinished(kStopGraceMs)) process_.kill();
}

void RunnerProcess::WaitAndClose() {
    if (process_.state() != QProcess::NotRunning) process_.waitForFinished(-1);
    process_.close();
    pipeClosed_ = true;
}

}  // namespace quarnet
