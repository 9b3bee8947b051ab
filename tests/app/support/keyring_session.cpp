/*
 * Brings up a private D-Bus session bus and then gnome-keyring on it, once per process, and
 * reports the outcome as a text that is empty on success. The order matters: the configuration
 * must be on disk before the bus daemon starts, and the socket must exist before its address goes
 * into the environment, ahead of the keyring daemon and the first read through the password store.
 * When a wait fails, the daemon's log is added to the returned text.
 */
#include "support/keyring_session.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "shell/password_store.h"
#include "support/child_process.h"

namespace quarnet::test {

namespace {

using ruvola::test::ChildProcess;
using ruvola::test::ReadWholeFile;

// A session bus that only routes: no service is started on demand, so the
// only Secret Service on it is the keyring started below.
std::string BusConfig(const std::string& socket) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:path=" +
           socket +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

// Polls `ready` about every 50 ms. It is asked before the child is checked, so a condition already
// met counts even if the child has just ended. False means either that the child ended or that the
// time ran out; callers add the log to tell which.
template <class Ready>
bool WaitFor(ChildProcess& child, Ready ready, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ready()) return true;
        if (!child.Running()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::string Start() {
    for (const char* program : {"dbus-daemon", "gnome-keyring-daemon"}) {
        if (ruvola::test::FindProgram(program).empty())
            return std::string(program) + " is not installed (scripts/setup.sh installs it)";
    }
    // Static because the exit handler below captures nothing and runs long after this function has
    // returned. The string is constructed before the handler is registered, so the handler runs
    // before the string is destroyed.
    static std::string folder;
    folder = ruvola::test::MakeTempFolder("ruvola-keyring-");
    if (folder.empty()) return "cannot make a temporary folder for the keyring";
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    const std::string socket = folder + "/bus";
    // The temporary stream closes at the end of this statement, so the whole configuration is on
    // disk before the daemon reads it.
    std::ofstream(folder + "/bus.conf") << BusConfig(socket);
    ::mkdir((folder + "/run").c_str(), 0700);

    // Both live as long as the process: deliberately never deleted.
    auto* bus = new ChildProcess;
    // With --nofork the daemon stays the process started here, so the wait below watches the right
    // one.
    if (!bus->Start({"dbus-daemon", "--config-file=" + folder + "/bus.conf", "--nofork",
                     "--nopidfile", "--nosyslog"},
                    folder + "/bus.log"))
        return bus->Error();
    if (!WaitFor(
            *bus, [&] { return std::filesystem::exists(socket); }, 30))
        return "the session bus did not start: " + ReadWholeFile(folder + "/bus.log");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket).c_str(), 1);

    // --unlock reads the login keyring's password from standard input and
    // creates that keyring, unlocked, in the private data folder.
    auto* keyring = new ChildProcess;
    if (!keyring->Start(
            {"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
            folder + "/keyring.log", "keyring test password",
            {"HOME=" + folder, "XDG_DATA_HOME=" + folder + "/data",
             "XDG_RUNTIME_DIR=" + folder + "/run"}))
        return keyring->Error();
    KeyringPasswordStore store;
    std::string lastError;
    // The probe looks only at the error, not at whether an entry was found: a read without an
    // error is enough to show that the keyring answers.
    const bool answers = WaitFor(
        *keyring,
        [&] {
            lastError = store.Read(QStringLiteral("keyring session probe")).error.toStdString();
            return lastError.empty();
        },
        60);
    if (!answers) {
        return "the keyring did not answer (" + lastError +
               "): " + ReadWholeFile(folder + "/keyring.log");
    }
    return std::string();
}

}  // namespace

std::string StartKeyringSession() {
    // The static runs Start() once, at the first call. A failure is kept too: later calls return
    // the same text and do not try again.
    static const std::string error = Start();
    return error;
}

}  // namespace quarnet::test
