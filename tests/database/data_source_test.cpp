/*
 * Checks the registering of ODBC data sources through the user's odbc.ini: adding one, replacing
 * it, removing it and refusing bad requests. Results are read back both through DataSourceValue
 * and from the file's text, so a value kept only in memory would not pass.
 */
#include "database/data_source.h"

#include <gtest/gtest.h>

#include "odbc_fixture.h"

namespace ruvola {
namespace {

using test::ReadFile;

class DataSourceTest : public test::OdbcTest {};

TEST_F(DataSourceTest, AddWritesTheUserSourceAndReplacesAnEarlierOneWhole) {
    // A path with the characters the old "~"-separated form would have split.
    const std::string file = "/data/wells~2024; north.mdb";
    std::string list = AttributeList({{"DSN", "RUVOLA_DB"}, {"DBQ", file}, {"FIL", "Old"}});
    ASSERT_EQ(ConfigDataSource(DataSourceRequest::Add, "MDBTools", list.c_str()), "");
    EXPECT_EQ(DataSourceValue("RUVOLA_DB", "Driver"), "MDBTools");
    EXPECT_EQ(DataSourceValue("RUVOLA_DB", "DBQ"), file);
    EXPECT_EQ(DataSourceValue("RUVOLA_DB", "FIL"), "Old");

    // The same DSN is added again with another driver and other keys. Merging the two would leave
    // DBQ and FIL from the first source beside the new driver, so the old section has to go
    // entirely.
    list = AttributeList({{"DSN", "RUVOLA_DB"}, {"Database", "/data/dbase.sqlite"}});
    ASSERT_EQ(ConfigDataSource(DataSourceRequest::Add, "SQLite3", list.c_str()), "");
    EXPECT_EQ(DataSourceValue("RUVOLA_DB", "Driver"), "SQLite3");
    EXPECT_EQ(DataSourceValue("RUVOLA_DB", "Database"), "/data/dbase.sqlite");
    EXPECT_EQ(DataSourceValue("RUVOLA_DB", "DBQ"), "");  // nothing of the old source is left
    EXPECT_EQ(DataSourceValue("RUVOLA_DB", "FIL"), "");
    // In the user's file, not in a system one.
    EXPECT_NE(ReadFile(OdbcIni()).find("[RUVOLA_DB]"), std::string::npos);

    // The list holds the DSN alone, which is enough to find the source to remove.
    list = AttributeList({{"DSN", "RUVOLA_DB"}});
    ASSERT_EQ(ConfigDataSource(DataSourceRequest::Remove, "", list.c_str()), "");
    EXPECT_EQ(ReadFile(OdbcIni()).find("RUVOLA_DB"), std::string::npos);
}

// Each case breaks one rule: an unknown driver, no DSN, a line break in a value, and a DSN with a
// bracket and a line break. The last three name an installed driver, so it is not the driver check
// that stops them.
TEST_F(DataSourceTest, RefusesWhatItCannotRegisterAndWritesNothing) {
    const struct {
        const char* driver;
        std::string attributes;
        const char* error;
    } cases[] = {
        {"NoSuchDriver", AttributeList({{"DSN", "RUVOLA_DB"}}),
         "The ODBC driver \"NoSuchDriver\" is not installed."},
        {"SQLite3", AttributeList({{"Database", "/x"}}),
         "The attributes name no data source (DSN=)."},
        // A line break in a path would start keys of its own (another driver
        // library, say).
        {"SQLite3", AttributeList({{"DSN", "RUVOLA_DB"}, {"Database", "/x\nDriver=/tmp/evil.so"}}),
         "The attribute \"Database\" of data source \"RUVOLA_DB\" cannot be registered: names "
         "may not hold line breaks, brackets or equals signs, values may not hold line breaks."},
        {"SQLite3", AttributeList({{"DSN", "A]\n[B"}}),
         "The data source name \"A]\n[B\" cannot be registered."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConfigDataSource(DataSourceRequest::Add, c.driver, c.attributes.c_str()),
                  c.error);
        // Checked after each case, so the first request that wrote anything is the one reported.
        EXPECT_EQ(ReadFile(OdbcIni()), "") << c.error;
    }
}

TEST_F(DataSourceTest, KnowsTheInstalledDrivers) {
    EXPECT_TRUE(IsDriverInstalled("SQLite3"));
    EXPECT_TRUE(IsDriverInstalled("MDBTools"));
    EXPECT_FALSE(IsDriverInstalled("NoSuchDriver"));
    // The driver list changes within the test, so an answer remembered from the calls above would
    // be wrong here.
    KeepOnlyDrivers("[SQLite3]\nDriver=libsqlite3odbc.so\n");
    EXPECT_FALSE(IsDriverInstalled("MDBTools"));
}

}  // namespace
}  // namespace ruvola
