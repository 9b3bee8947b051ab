#pragma once

#include <gtest/gtest.h>
#include <odbcinst.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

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
// it read them again (removing a section that is not there writes nothing).
inline void ForgetOdbcProfiles() {
    SQLWritePrivateProfileString("quarnet-test-nothing", nullptr, nullptr, "odbc.ini");
}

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
    OdbcSysFolder() : installed_(std::filesystem::exists(kInstalled)) {
        Restore();
        setenv("ODBCSYSINI", Path().c_str(), 1);
    }
    TempFolder folder_;
    bool installed_;
};

// The user's data sources in an empty file of a test ("odbc.ini" in
// `folder`), and the installed drivers, for the life of the object.
class ScopedOdbcConfig {
  public:
    explicit ScopedOdbcConfig(const std::filesystem::path& folder) : folder_(folder) {
        std::filesystem::create_directories(folder);
        WriteFile(OdbcIni(), "");
        OdbcSysFolder::Get().Restore();
        userIni_.emplace("ODBCINI", OdbcIni());
        ForgetOdbcProfiles();
    }
    ~ScopedOdbcConfig() {
        OdbcSysFolder::Get().Restore();
        userIni_.reset();
        ForgetOdbcProfiles();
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
