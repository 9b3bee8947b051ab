#include "database/database_selection.h"

#include <array>
#include <cstring>
#include <fstream>
#include <vector>

#include "database/sql_exception.h"

namespace ruvola {

namespace {

const std::string kConfigureFailed = "Unable to configure database.";
const std::string kAccessOpenFailed = "Unable to open database.  Is Access open?";
const std::string kDbaseOpenFailed = "Unable to open database.";

std::string WithReason(const std::string& message, const std::string& reason) {
    return reason.empty() ? message : message + "\n\n" + reason;
}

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
    try {
        database_.Connect(kImportDataSource);
    } catch (const CSQLException& e) {
        return WithReason(kAccessOpenFailed, e.Message());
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
