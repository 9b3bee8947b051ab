/*
 * Registers, changes and removes ODBC data sources through the installer's profile functions, and
 * looks up drivers and keys. ConfigDataSource parses the NUL-separated attribute list, checks its
 * names and values before anything is written, then switches the installer to user sources for the
 * rest of the call. AttributeList builds the list format that ParseAttributes takes apart.
 * ConfigDataSource reports a failure as text and success as an empty text.
 */
#include "database/data_source.h"

#include <odbcinst.h>
#include <sql.h>

#include <array>
#include <cstring>

namespace ruvola {

namespace {

// The installer's message for its last failure.
std::string InstallerError(const std::string& fallback) {
    DWORD code = 0;
    std::array<char, SQL_MAX_MESSAGE_LENGTH> text{};
    WORD length = 0;
    if (SQLInstallerError(1, &code, text.data(), static_cast<WORD>(text.size()), &length) ==
            SQL_SUCCESS &&
        text[0] != '\0') {
        return text.data();
    }
    return fallback;
}

bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// A profile section or key must not be able to start another line, section
// or key: a path from a file dialog ends up here.
bool IsProfileName(const std::string& name) {
    return !name.empty() && name.find_first_of("\r\n[]=") == std::string::npos;
}

// The user's data sources for as long as it lives; the mode the installer
// had is restored afterwards.
class UserDsnMode {
  public:
    UserDsnMode() {
        // When the old mode cannot be read, the destructor sets ODBC_BOTH_DSN, the installer's
        // default.
        if (!SQLGetConfigMode(&previous_)) previous_ = ODBC_BOTH_DSN;
        SQLSetConfigMode(ODBC_USER_DSN);
    }
    ~UserDsnMode() { SQLSetConfigMode(previous_); }
    UserDsnMode(const UserDsnMode&) = delete;
    UserDsnMode& operator=(const UserDsnMode&) = delete;

  private:
    UWORD previous_ = ODBC_BOTH_DSN;
};

using Attributes = std::vector<std::pair<std::string, std::string>>;

Attributes ParseAttributes(const char* list) {
    Attributes parsed;
    if (!list) return parsed;
    // Each step skips a text and its NUL; an empty entry, made by the second NUL, ends the list.
    // Only the first equals sign splits, so "DBQ=x=y" yields the key DBQ and the value "x=y".
    for (const char* entry = list; *entry != '\0'; entry += std::strlen(entry) + 1) {
        const std::string text(entry);
        const size_t equals = text.find('=');
        if (equals == std::string::npos) {
            parsed.emplace_back(text, std::string());
        } else {
            parsed.emplace_back(text.substr(0, equals), text.substr(equals + 1));
        }
    }
    return parsed;
}

// Lowers only A to Z, so the comparison with "dsn" does not depend on the locale.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::string AttributeList(const Attributes& attributes) {
    std::string list;
    for (const auto& [key, value] : attributes) {
        list += key;
        list += '=';
        list += value;
        list += '\0';
    }
    // With no attributes the list is this single NUL, which ParseAttributes reads as empty.
    list += '\0';
    return list;
}

bool IsDriverInstalled(const std::string& driver) {
    if (!IsProfileName(driver)) return false;
    std::array<char, 1024> library{};
    SQLGetPrivateProfileString(driver.c_str(), "Driver", "", library.data(),
                               static_cast<int>(library.size()), "odbcinst.ini");
    return library[0] != '\0';
}

// A missing key and an empty value look the same to the caller, since the default passed on is
// empty too.
std::string DataSourceValue(const std::string& dsn, const std::string& key) {
    if (!IsProfileName(dsn) || !IsProfileName(key)) return {};
    std::array<char, 4096> value{};
    SQLGetPrivateProfileString(dsn.c_str(), key.c_str(), "", value.data(),
                               static_cast<int>(value.size()), "odbc.ini");
    return value.data();
}

std::string ConfigDataSource(DataSourceRequest request, const std::string& driver,
                             const char* attributes) {
    const Attributes parsed = ParseAttributes(attributes);
    std::string dsn;
    for (const auto& [key, value] : parsed) {
        // When the list names DSN more than once, the last one counts.
        if (Lower(key) == "dsn") dsn = value;
    }
    if (dsn.empty()) return "The attributes name no data source (DSN=).";
    if (!IsProfileName(dsn)) return "The data source name \"" + dsn + "\" cannot be registered.";
    for (const auto& [key, value] : parsed) {
        if (!IsProfileName(key) || HasLineBreak(value)) {
            return "The attribute \"" + key + "\" of data source \"" + dsn +
                   "\" cannot be registered: names may not hold line breaks, brackets or "
                   "equals signs, values may not hold line breaks.";
        }
    }

    // Created after the checks and alive until the function returns, so each return below restores
    // the earlier mode, and an installer message is fetched before that happens.
    UserDsnMode userMode;
    if (request == DataSourceRequest::Remove) {
        if (!SQLRemoveDSNFromIni(dsn.c_str())) {
            return InstallerError("Unable to remove the data source \"" + dsn + "\".");
        }
        return {};
    }
    // Configure skips this block, so keys that the list does not mention keep their registered
    // values.
    if (request == DataSourceRequest::Add) {
        if (!IsDriverInstalled(driver)) {
            return "The ODBC driver \"" + driver + "\" is not installed.";
        }
        // Replaces any source of that name, so no key of an earlier
        // registration is left behind.
        if (!SQLWriteDSNToIni(dsn.c_str(), driver.c_str())) {
            return InstallerError("Unable to write the data source \"" + dsn + "\".");
        }
    }
    for (const auto& [key, value] : parsed) {
        // The DSN entry names the section itself, so it is not written as a key.
        if (Lower(key) == "dsn") continue;
        // Stops at the first key that fails; those written before it stay registered.
        if (!SQLWritePrivateProfileString(dsn.c_str(), key.c_str(), value.c_str(), "odbc.ini")) {
            return InstallerError("Unable to write \"" + key + "\" of the data source \"" + dsn +
                                  "\".");
        }
    }
    return {};
}

}  // namespace ruvola
