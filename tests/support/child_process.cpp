/*
 * Finds, starts, watches and stops helper programs, and supplies loopback sockets, temporary
 * folders and file contents to go with them. A ChildProcess forks with a log file and a pipe as
 * the child's standard streams, then tracks it through two fields. A positive pid_ means a child
 * not yet reaped; Running or Wait reaps it, sets pid_ to -1 and keeps the result in status_. Stop
 * builds on those two, and RunProgram is a Start followed by a Wait.
 */
#include "support/child_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace ruvola::test {

namespace {

// Port 0 asks the kernel to choose a free port when the address is bound.
sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Folds both kinds of ending into one number, as a shell does: a child ended by SIGKILL (9) gives
// 137.
int ExitCode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

std::string FindProgram(const std::string& program) {
    std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The system folders come last, so a program found on PATH wins. They are needed because an
    // ordinary user's PATH often lacks the sbin folders, where servers live.
    dirs += ":/usr/sbin:/usr/bin:/sbin:/bin";
    std::stringstream list(dirs);
    std::string dir;
    while (std::getline(list, dir, ':')) {
        if (dir.empty()) continue;
        const std::string path = dir + "/" + program;
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return std::string();
}

bool ChildProcess::Start(const std::vector<std::string>& args, const std::string& logPath,
                         const std::string& input, const std::vector<std::string>& env) {
    error_.clear();
    // Without this reset, Wait after a failed Start would return the exit code of an earlier
    // child.
    status_ = -1;
    if (args.empty()) {
        error_ = "nothing to start";
        return false;
    }
    const std::string program = FindProgram(args[0]);
    if (program.empty()) {
        error_ = args[0] + " is not installed (scripts/setup.sh installs it)";
        return false;
    }
    // Everything the child needs is prepared before the fork: after it, in a
    // process with threads, only plain system calls are safe.
    std::vector<char*> argv;
    // The pointers borrow the strings of args, which outlive the execve; the const_cast only
    // satisfies its signature.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment = env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // The name keeps its '=', so a given "LANG=C" replaces an inherited "LANG=..." but leaves
        // "LANGUAGE=..." alone.
        const std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& e : env)
            replaced = replaced || e.rfind(name, 0) == 0;
        if (!replaced) environment.push_back(text);
    }
    std::vector<char*> envp;
    // Pointers are taken only now that the list is complete: a growing vector may move its strings
    // and leave earlier pointers dangling.
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (log < 0) {
        error_ = "cannot write " + logPath + ": " + std::strerror(errno);
        return false;
    }
    int pipeFds[2];
    // Close-on-exec matters for the write end: a child that kept its own copy would never see the
    // end of its input. The copies dup2 makes do not carry the flag, so the standard streams
    // survive the exec.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error_ = std::string("no pipe: ") + std::strerror(errno);
        ::close(log);
        return false;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child ends with this process, however that ends. It is killed
        // outright: a server told to stop in the middle of its start may
        // never finish either.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that died between the fork and the prctl sends no death signal any more; the
        // changed parent id reveals that case.
        if (::getppid() != parent) ::_exit(127);
        ::dup2(pipeFds[0], STDIN_FILENO);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipeFds[0]);
    ::close(log);
    if (pid < 0) {
        error_ = std::string("cannot start ") + args[0] + ": " + std::strerror(errno);
        ::close(pipeFds[1]);
        return false;
    }
    pid_ = pid;
    // Small inputs (a password) fit in the pipe's buffer: no waiting here.
    std::size_t written = 0;
    // A write may take fewer bytes than offered, so the next one goes on from there.
    while (written < input.size()) {
        const ssize_t n = ::write(pipeFds[1], input.data() + written, input.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    ::close(pipeFds[1]);
    // True means the fork worked. An execve that fails afterwards shows up as exit code 127 from
    // Wait.
    return true;
}

bool ChildProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == 0) return true;
    status_ = done == pid_ ? status : -1;
    // Once reaped, the pid may be given to another process, so it must not be waited for or
    // signalled again.
    pid_ = -1;
    return false;
}

int ChildProcess::Wait() {
    if (pid_ > 0) {
        int status = 0;
        // A signal handled by this process can interrupt the wait without the child having ended.
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        status_ = status;
        pid_ = -1;
    }
    return status_ < 0 ? -1 : ExitCode(status_);
}

void ChildProcess::Stop(int graceSeconds) {
    // Besides skipping a child that has ended, this keeps pid_ -1 away from kill, which would take
    // it as every process it may signal.
    if (!Running()) return;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(graceSeconds);
    while (Running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            // SIGKILL cannot be ignored, so this wait is short; it reaps the child, which would
            // otherwise stay as a zombie.
            Wait();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int RunProgram(const std::vector<std::string>& args, const std::string& logPath,
               const std::string& input) {
    ChildProcess child;
    if (!child.Start(args, logPath, input)) return -1;
    return child.Wait();
}

int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    int port = 0;
    // Binding to port 0 makes the kernel pick, and getsockname reads back its choice. The port is
    // released on return, so a caller must be ready to find it taken; 0 means failure.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

bool AcceptsConnections(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address = Loopback(port);
    // The kernel completes the connection from the listen queue, so a server that listens but
    // never calls accept counts too.
    const bool accepted = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return accepted;
}

std::string MakeTempFolder(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so pattern holds the real name afterwards.
    if (!::mkdtemp(pattern.data())) return std::string();
    return pattern;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

SilentListener::SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    // Nothing calls accept: clients connect through the queue and then wait for an answer. If a
    // step fails, port_ stays 0 and the destructor still closes the socket.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(fd_, 16) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port_ = ntohs(address.sin_port);
    }
}

SilentListener::~SilentListener() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace ruvola::test
