#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace quarnet {

// The model runner as a child process, seen through its pipes. The runner's
// standard output and standard error arrive merged on one pipe that is read
// without blocking; its standard input is a pipe that nothing is written to
// and that stays open for as long as this object holds the runner, so a
// runner waiting on its input waits rather than reading an end of file.
//
// The runner is started from an argument list, never through a shell, so no
// project name can change what is run.
class RunnerProcess {
  public:
    RunnerProcess();
    // A runner still going is killed and waited for.
    ~RunnerProcess();
    RunnerProcess(const RunnerProcess&) = delete;
    RunnerProcess& operator=(const RunnerProcess&) = delete;

    // Starts `program` with `arguments` in `workingFolder`. When it cannot be
    // started, shows "CreateProcess failed" and where the program was looked
    // for, and returns false; the object then behaves like a runner that
    // ended without a word (ReadAvailable returns false at once).
    bool Start(const QString& program, const QStringList& arguments, const QString& workingFolder);

    // Empties `text` and fills it with everything the runner wrote since the
    // last call, without waiting for more. Returns false once the runner's
    // end of the pipe has closed (it ended, or never started): `text` then
    // holds the last of its output.
    bool ReadAvailable(QByteArray& text);

    // Stops the runner: asks it to stop (SIGTERM: it removes its partial
    // output file and ends), and kills it when it has not ended within
    // kStopGraceMs. The old output file stays as it was either way.
    void Terminate();
    static constexpr int kStopGraceMs = 3000;

    // Waits, without a time limit, for the runner to end, then closes both
    // pipes.
    void WaitAndClose();

    // The runner's process id while it runs; 0 otherwise.
    qint64 ProcessId() const { return process_.processId(); }

  private:
    QProcess process_;
    bool pipeClosed_ = false;
};

}  // namespace quarnet
