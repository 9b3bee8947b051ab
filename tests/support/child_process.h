#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Programs the tests start for themselves (a database server, a session bus)
// and the loopback ports they use. A started program never outlives the test
// process: the kernel kills it when the process ends, even by a crash.

namespace ruvola::test {

class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess() { Stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `args` (the program is looked up on PATH and in /usr/sbin) with
    // its standard output and error appended to `logPath` and `input` on its
    // standard input, which is then closed. It has this process's environment
    // with the "NAME=value" entries of `env` put in. False when it could not
    // start (Error() says why).
    bool Start(const std::vector<std::string>& args, const std::string& logPath,
               const std::string& input = std::string(), const std::vector<std::string>& env = {});

    // Whether it is still running; reaps it once it has ended.
    bool Running();
    // Waits for its end; its exit code, 128 + the signal when a signal ended
    // it, -1 when nothing runs.
    int Wait();
    // Sends SIGTERM, waits up to `graceSeconds`, then kills it.
    void Stop(int graceSeconds = 10);

    pid_t Pid() const { return pid_; }
    const std::string& Error() const { return error_; }

  private:
    pid_t pid_ = -1;
    int status_ = -1;
    std::string error_;
};

// Runs `args` to its end (see ChildProcess::Start); its exit code, -1 when it
// could not start.
int RunProgram(const std::vector<std::string>& args, const std::string& logPath,
               const std::string& input = std::string());

// The full path of `program` on PATH or in /usr/sbin; empty when not found.
std::string FindProgram(const std::string& program);

// A port on 127.0.0.1 that nothing listened on a moment ago.
int FreeLoopbackPort();

// Whether something accepts TCP connections on 127.0.0.1:`port`.
bool AcceptsConnections(int port);

// A new folder under the temporary folder; empty on failure.
std::string MakeTempFolder(const std::string& prefix);

// The contents of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// A socket on 127.0.0.1 that takes connections into its queue and never
// answers: a server that hangs.
class SilentListener {
  public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int Port() const { return port_; }  // 0 when the socket could not be set up

  private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace ruvola::test
