#include "database/database_selection.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "database/sql_exception.h"
#include "database/sql_recordset.h"

namespace ruvola {

namespace {

const std::string kConfigureFailed = "Unable to configure database.";
const std::string kAccessOpenFailed = "Unable to open database.  Is Access open?";
const std::string kDbaseOpenFailed = "Unable to open database.";

std::string WithReason(const std::string& message, const std::string& reason) {
    return reason.empty() ? message : message + "\n\n" + reason;
}

std::string TrimEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// What is written on the standard error stream while the object lives: the
// MDB Tools driver says there, and only there, why it cannot read a file
// ("Unable to read table MSysObjects"). The text goes to a file in memory,
// and the stream is given back when the capture ends.
class StandardErrorCapture {
  public:
    StandardErrorCapture() {
        std::fflush(stderr);
        memory_ = ::memfd_create("driver-messages", MFD_CLOEXEC);
        if (memory_ >= 0) saved_ = ::dup(STDERR_FILENO);
        if (saved_ >= 0) ::dup2(memory_, STDERR_FILENO);
    }
    ~StandardErrorCapture() { Finish(); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Ends the capture (the first time) and returns what was written.
    std::string Finish() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
        if (memory_ >= 0) {
            char buffer[4096];
            ssize_t n = 0;
            ::lseek(memory_, 0, SEEK_SET);
            while ((n = ::read(memory_, buffer, sizeof buffer)) > 0 && text_.size() < 65536)
                text_.append(buffer, static_cast<std::size_t>(n));
            ::close(memory_);
            memory_ = -1;
        }
        return text_;
    }

  private:
    int memory_ = -1;
    int saved_ = -1;
    std::string text_;
};

}  // namespace

bool LooksLikeAccessFile(const std::string& file, std::string& reason) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        reason = "The file " + file + " cannot be read.";
        return false;
    }
    // Every Access database names its engine at offset 4 of its first page.
    std::array<char, 19> head{};
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    const std::string engine(head.data() + 4, 15);
    if (!in || (engine != "Standard Jet DB" && engine != "Standard ACE DB")) {
        reason = "The file " + file + " is not an Access database.";
        return false;
    }
    return true;
}

DatabaseSelection::~DatabaseSelection() {
    Clear();
}

void DatabaseSelection::Clear() {
    database_.Disconnect();
    snapshot_.reset();
}

std::string DatabaseSelection::SelectAccess(const std::string& file) {
    Clear();
    const std::string error = CSQLDatabase::ConfigureAccessSource(kImportDataSource, file);
    if (!error.empty()) return WithReason(kConfigureFailed, error);
    std::string reason;
    // The driver opens an empty file as a database without tables and fails
    // on others without saying why: look first.
    if (!LooksLikeAccessFile(file, reason)) return WithReason(kAccessOpenFailed, reason);
    // A file cut short still begins like a database, and the driver
    // connects to it; without a catalogue it has no tables, and the driver
    // says why only on the standard error stream.
    StandardErrorCapture driver;
    std::vector<std::string> tables;
    std::string failure;
    try {
        database_.Connect(kImportDataSource);
        tables = CSQLRecordset::ListTables(database_);
    } catch (const CSQLException& e) {
        failure = e.Message();
    }
    const std::string said = TrimEnd(driver.Finish());
    if (!failure.empty() && !database_.IsConnected()) {
        return WithReason(kAccessOpenFailed, WithReason(failure, said));
    }
    if (tables.empty()) {
        database_.Disconnect();
        if (failure.empty() && said.empty()) {
            return WithReason(kAccessOpenFailed, "The file " + file + " holds no tables.");
        }
        std::string reason = failure;
        if (!said.empty()) reason += (reason.empty() ? "" : "\n") + said;
        return WithReason(kAccessOpenFailed,
                          "The file " + file + " cannot be read as a database:\n" + reason);
    }
    return {};
}

std::string DatabaseSelection::SelectDbase(const std::string& folder) {
    Clear();
    std::string error;
    std::vector<std::string> notes;
    std::unique_ptr<DbaseSnapshot> snapshot = DbaseSnapshot::Make(folder, error, notes);
    std::string noted;
    for (const std::string& note : notes)
        noted += (noted.empty() ? "" : "\n") + note;
    if (!snapshot) return WithReason(kDbaseOpenFailed, WithReason(error, noted));

    error = CSQLDatabase::ConfigureDbaseSource(kImportDataSource, folder, snapshot->DatabasePath());
    if (!error.empty()) return WithReason(kConfigureFailed, error);
    try {
        database_.Connect(kImportDataSource);
    } catch (const CSQLException& e) {
        return WithReason(kDbaseOpenFailed, e.Message());
    }
    snapshot_ = std::move(snapshot);
    return noted;
}

std::string DatabaseSelection::LocationText() const {
    if (!database_.IsConnected()) return "<No Database Selected>";
    return "Database location: " + database_.Location();
}

}  // namespace ruvola
