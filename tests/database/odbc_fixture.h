#pragma once

#include <gtest/gtest.h>
#include <odbcinst.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "project/temp_folder.h"

// Tests of the database import run the real drivers with the data sources
// in files of their own: unixODBC reads the user's sources from the file
// ODBCINI names and the drivers from the folder ODBCSYSINI names (it takes
// the home folder from the password entry, not from $HOME, so neither may
// be left to it).

namespace ruvola::test {

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// unixODBC keeps what it read of its profiles until it writes one: makes
// it read them again. It rewrites the file ODBCINI names, and without one the
// user's own ~/.odbc.ini: then it writes nothing and the test fails.
inline void ForgetOdbcProfiles() {
    const char* ini = getenv("ODBCINI");
    if (ini == nullptr || *ini == '\0') {
        ADD_FAILURE() << "ODBCINI names no test file: unixODBC would rewrite ~/.odbc.ini";
        return;
    }
    SQLWritePrivateProfileString("quarnet-test-nothing", nullptr, nullptr, "odbc.ini");
}

// Tests never touch the user's own files: the ODBC files in the home folder
// (taken, as unixODBC takes it, from the password entry) are there, or not,
// with the text they had when the test program started, or the program
// fails. (Only the text is compared: another program may rewrite a file as
// it was meanwhile.)
class HomeOdbcFilesUnchanged : public ::testing::Environment {
  public:
    void SetUp() override { before_ = Snapshot(); }
    void TearDown() override {
        const std::vector<std::string> after = Snapshot();
        for (std::size_t k = 0; k < after.size(); ++k)
            EXPECT_EQ(after[k], before_[k]) << "a test changed the user's own ODBC file";
    }

  private:
    // Each file's path, whether it is there and its text.
    static std::vector<std::string> Snapshot() {
        std::vector<std::string> files;
        const passwd* user = ::getpwuid(::geteuid());
        if (user == nullptr || user->pw_dir == nullptr) return files;
        for (const char* name : {"/.odbc.ini", "/.odbcinst.ini"}) {
            const std::string path = std::string(user->pw_dir) + name;
            struct stat st {};
            std::string state = path;
            if (::stat(path.c_str(), &st) == 0) {
                state += " there:\n" + ReadFile(path);
            } else {
                state += " absent";
            }
            files.push_back(state);
        }
        return files;
    }
    std::vector<std::string> before_;
};

// Registered once in every test program that includes this file.
inline const bool kHomeOdbcFilesChecked =
    (::testing::AddGlobalTestEnvironment(new HomeOdbcFilesUnchanged), true);

// The folder of the drivers' profile for the whole test program: unixODBC
// reads ODBCSYSINI once per process. It holds a copy of the installed
// drivers ("odbcinst.ini") and goes when the program ends.
class OdbcSysFolder {
  public:
    static OdbcSysFolder& Get() {
        static OdbcSysFolder folder;
        return folder;
    }
    const std::filesystem::path& Path() const { return folder_.Root(); }
    bool DriversInstalled() const { return installed_; }
    // Installs the drivers `text` describes instead of the copy.
    void Replace(const std::string& text) {
        WriteFile((Path() / "odbcinst.ini").string(), text);
        ForgetOdbcProfiles();
    }
    void Restore() {
        if (installed_) {
            std::filesystem::copy_file(kInstalled, Path() / "odbcinst.ini",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        ForgetOdbcProfiles();
    }

  private:
    static constexpr const char* kInstalled = "/etc/odbcinst.ini";
    // Made by ScopedOdbcConfig once ODBCINI names a test's file.
    OdbcSysFolder() : installed_(std::filesystem::exists(kInstalled)) {
        setenv("ODBCSYSINI", Path().c_str(), 1);
        Restore();
    }
    TempFolder folder_;
    bool installed_;
};

// The user's data sources in an empty file of a test ("odbc.ini" in
// `folder`), and the installed drivers, for the life of the object.
class ScopedOdbcConfig {
  public:
    // ODBCINI names the test's file before anything makes unixODBC write a
    // profile, and keeps naming it until the last such write is done: the
    // environment is restored only after the clean-up.
    explicit ScopedOdbcConfig(const std::filesystem::path& folder) : folder_(folder) {
        std::filesystem::create_directories(folder);
        WriteFile(OdbcIni(), "");
        userIni_.emplace("ODBCINI", OdbcIni());
        OdbcSysFolder::Get().Restore();
        ForgetOdbcProfiles();
    }
    ~ScopedOdbcConfig() {
        OdbcSysFolder::Get().Restore();
        ForgetOdbcProfiles();
        userIni_.reset();
    }
    ScopedOdbcConfig(const ScopedOdbcConfig&) = delete;
    ScopedOdbcConfig& operator=(const ScopedOdbcConfig&) = delete;

    // Whether the drivers are installed on this machine.
    bool DriversInstalled() const { return OdbcSysFolder::Get().DriversInstalled(); }
    std::string OdbcIni() const { return (folder_ / "odbc.ini").string(); }
    // Leaves only the drivers `text` describes installed, until the object goes.
    void KeepOnlyDrivers(const std::string& text) { OdbcSysFolder::Get().Replace(text); }

  private:
    std::filesystem::path folder_;
    std::optional<ScopedEnv> userIni_;
};

inline const char* const kNoDrivers = "no ODBC drivers are installed: run scripts/setup.sh";

class OdbcTest : public ::testing::Test {
  protected:
    void SetUp() override {
        config_.emplace(folder_.Root() / "odbc");
        ASSERT_TRUE(config_->DriversInstalled()) << kNoDrivers;
    }
    void TearDown() override { config_.reset(); }

    std::string OdbcIni() const { return config_->OdbcIni(); }
    void KeepOnlyDrivers(const std::string& text) { config_->KeepOnlyDrivers(text); }

    TempFolder folder_;

  private:
    std::optional<ScopedOdbcConfig> config_;
};

}  // namespace ruvola::test
