#pragma once

#include <string>
#include <utility>
#include <vector>

// Registration of ODBC data sources for the current user.
//
// The installer's SQLConfigDataSource hands the work to the driver's setup
// library, and the drivers the import uses ship none, so it fails with a
// general installer error. ConfigDataSource keeps its contract (a request,
// a driver description and a list of "KEY=value" attributes, each ended by
// a NUL and the list by a second NUL) and does the work itself through the
// installer's profile functions, in the user's data source file (the file
// ODBCINI names, else ~/.odbc.ini; drivers are looked up where ODBCSYSINI
// points, else /etc).

namespace ruvola {

// The requests of SQLConfigDataSource, with its codes.
enum class DataSourceRequest { Add = 1, Configure = 2, Remove = 3 };

// Add: (re)writes the user data source named by the "DSN" attribute for the
// installed driver `driver` (an entry of odbcinst.ini), with the other
// attributes as its keys; an existing source of that name is replaced whole.
// Configure: writes the attributes into the existing source. Remove: removes
// the source (`driver` is not used).
//
// Returns the empty text on success, otherwise why it failed: no DSN, a
// driver that is not installed, an attribute that cannot be written to the
// profile as it is (a line break, a bracket or an equals sign in a name, a
// line break in a value), or the installer's own error.
std::string ConfigDataSource(DataSourceRequest request, const std::string& driver,
                             const char* attributes);

// The attribute list of ConfigDataSource built from key and value pairs.
// Values may hold any character but NUL, so a path with a "~" or ";" stays
// whole.
std::string AttributeList(const std::vector<std::pair<std::string, std::string>>& attributes);

// Whether `driver` has an entry with a driver library in odbcinst.ini.
bool IsDriverInstalled(const std::string& driver);

// A key of the data source `dsn` as registered (user sources first, then
// system ones); empty when it has none.
std::string DataSourceValue(const std::string& dsn, const std::string& key);

}  // namespace ruvola
