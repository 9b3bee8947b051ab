/*
 * Covers importing from a folder of dBase files: the tables are copied into an SQLite database,
 * registered as a data source and read back through ODBC. Each test starts from one table with
 * awkward cells and then varies the folder, the mapping or the installed drivers. The message from
 * a selection may be a mere warning, so the tests ask the selection itself whether it is
 * connected.
 */
#include <gtest/gtest.h>

#include "database/data_source.h"
#include "database/database_selection.h"
#include "database/site_records.h"
#include "database/sql_recordset.h"
#include "dbase_files.h"
#include "odbc_fixture.h"

namespace ruvola {
namespace {

namespace fs = std::filesystem;
using test::DbfField;

// "Select dBase": a folder of tables the test writes with shapelib, read
// through the SQLite copy and the SQLite ODBC driver.
class DbaseSelectionTest : public test::OdbcTest {
  protected:
    // The rows are chosen for their edges: W1 is complete, W2 has blanks around its name, null
    // cells and an undecided flag, and the third has a name that looks like a number and text in
    // the integer column TRANS.
    void SetUp() override {
        OdbcTest::SetUp();
        dbase_ = folder_.Path("dbase");
        fs::create_directories(dbase_);
        test::WriteDbf(dbase_ + "/WELLS.dbf",
                       {{"NAME", FTString, 20},
                        {"DESCRIP", FTString, 30},
                        {"RIVERDIST", FTDouble, 12, 3},
                        {"TRANS", FTInteger, 6},
                        {"ACTIVE", FTLogical, 1},
                        {"DRILLED", FTDate, 8},
                        {"NOTES", FTInvalid, 10, 0, 'M'}},
                       {{"W1", "north field", "100.5", "5", "T", "19740921", "1"},
                        {"  W2  ", std::nullopt, std::nullopt, "7", "?", std::nullopt, "2"},
                        {"12", "east", "0", "abc", "F", "20000101", "3"}});
        // The extension in any case.
        fs::rename(dbase_ + "/WELLS.dbf", dbase_ + "/WELLS.DBF");
    }
    std::string dbase_;
};

TEST_F(DbaseSelectionTest, CopiesTheTablesAndReadsThemThroughOdbc) {
    test::WriteDbf(dbase_ + "/pond data.dbf", {{"ID", FTInteger, 4}}, {{"1"}, {"2"}});
    test::WriteFile(dbase_ + "/readme.txt", "not a table");
    DatabaseSelection selection;
    // The text is not empty although the selection succeeds: an unreadable column is reported and
    // left out, and the rest of the table is still imported.
    EXPECT_EQ(selection.SelectDbase(dbase_),
              "Table \"WELLS\", column \"NOTES\": fields of dBase type 'M' cannot be read; the "
              "column is left out.");
    ASSERT_TRUE(selection.IsConnected());
    EXPECT_EQ(selection.LocationText(), "Database location: " + dbase_);
    EXPECT_EQ(DataSourceValue(kImportDataSource, "Driver"), "SQLite3");

    CSQLDatabase& db = selection.Database();
    EXPECT_EQ(CSQLRecordset::ListTables(db), (std::vector<std::string>{"WELLS", "pond data"}));
    EXPECT_EQ(
        CSQLRecordset::ListColumns(db, "WELLS"),
        (std::vector<std::string>{"NAME", "DESCRIP", "RIVERDIST", "TRANS", "ACTIVE", "DRILLED"}));
    CSQLRecordset rows(db);
    rows.Open("select NAME, DESCRIP, RIVERDIST, TRANS, ACTIVE, DRILLED from WELLS");
    // The copy changes some cells: "T" becomes 1 and "F" 0, the undecided "?" becomes null,
    // 19740921 becomes 1974-09-21, the blanks around W2 go, and the 0 in the decimal column reads
    // back as 0.0. The text "abc" survives in the integer column, so it can be reported later.
    const std::vector<std::vector<std::optional<std::string>>> expected = {
        {"W1", "north field", "100.5", "5", "1", "1974-09-21"},
        {"W2", std::nullopt, std::nullopt, "7", std::nullopt, std::nullopt},
        {"12", "east", "0.0", "abc", "0", "2000-01-01"},
    };
    for (const auto& row : expected) {
        ASSERT_TRUE(rows.Fetch());
        // ColumnData counts columns from 1, the expected row from 0. Both sides are optional, so a
        // null cell does not pass for an empty text.
        for (size_t k = 0; k < row.size(); ++k)
            EXPECT_EQ(rows.ColumnData(static_cast<int>(k) + 1), row[k]) << k;
    }
    EXPECT_FALSE(rows.Fetch());

    // The copy goes with the selection.
    const fs::path copy = fs::path(DataSourceValue(kImportDataSource, "Database"));
    EXPECT_TRUE(fs::exists(copy));
    selection.Clear();
    // The folder around the copy is checked too, as removing the database file alone would leave
    // it behind.
    EXPECT_FALSE(fs::exists(copy.parent_path()));
    EXPECT_EQ(selection.LocationText(), "<No Database Selected>");
}

TEST_F(DbaseSelectionTest, TextInANumberColumnNamesTheTableAndColumn) {
    DatabaseSelection selection;
    selection.SelectDbase(dbase_);
    ColumnMapping mapping;
    mapping.table = "WELLS";
    mapping.Column(SiteField::Name) = "NAME";
    mapping.Column(SiteField::DistanceToStream) = "RIVERDIST";
    mapping.Column(SiteField::Transmissivity) = "TRANS";
    // The bad cell is in the third row; the two good rows before it are not imported either.
    EXPECT_EQ(ReadSiteRecords(selection.Database(), mapping).error,
              "Table \"WELLS\", column \"TRANS\": \"abc\" (site \"12\") is not a number.\n"
              "Nothing was imported.");

    // Skipping the faulty column is enough for the same connection to give all three rows.
    mapping.Column(SiteField::Transmissivity) = kSkipColumn;
    const SiteRecords read = ReadSiteRecords(selection.Database(), mapping);
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.records[0].distanceToStream, 100.5);
    EXPECT_EQ(read.records[1].name, "W2");
    EXPECT_EQ(read.records[1].distanceToStream, -1);  // an empty field
    // A stored 0 stays 0 and so can be told from the -1 of the empty field.
    EXPECT_EQ(read.records[2].distanceToStream, 0);
}

TEST_F(DbaseSelectionTest, DamagedAndMissingTablesAreToldAndNothingIsConnected) {
    // A damaged table is left out, with the others read: its header
    // promises 65535 records of one text field, and two follow.
    std::string header("\x03\x7c\x01\x01\xff\xff\x00\x00\x41\x00\x0b\x00", 12);
    // Zero bytes inside a plain literal would end it, so the padding is added as counted strings.
    // It brings the header to 12 + 20 = 32 bytes and the field below to 4 + 7 + 1 + 4 + 1 + 15 =
    // 32.
    header += std::string(20, '\0');
    std::string field = std::string("NAME") + std::string(7, '\0') + "C";
    field += std::string(4, '\0') + "\x0a" + std::string(15, '\0');
    test::WriteFile(dbase_ + "/broken.dbf",
                    header + field + "\x0d" + " W1        " + " W2        ");
    DatabaseSelection selection;
    const std::string message = selection.SelectDbase(dbase_);
    EXPECT_TRUE(selection.IsConnected());
    EXPECT_NE(message.find("broken.dbf cannot be read ("), std::string::npos) << message;
    EXPECT_EQ(CSQLRecordset::ListTables(selection.Database()), std::vector<std::string>{"WELLS"});

    const std::string empty = folder_.Path("empty");
    fs::create_directories(empty);
    // The selection was still connected to the first folder; a failed attempt must end that
    // connection too.
    EXPECT_EQ(
        selection.SelectDbase(empty),
        "Unable to open database.\n\nThere are no dBase tables (.dbf files) in " + empty + ".");
    EXPECT_FALSE(selection.IsConnected());

    // Now only the broken table is left. The folder does have tables, so the message differs from
    // the one for an empty folder; only its start is compared.
    fs::remove(dbase_ + "/WELLS.DBF");
    EXPECT_EQ(selection.SelectDbase(dbase_).rfind("Unable to open database.\n\nNone of the dBase "
                                                  "tables in " +
                                                      dbase_ + " can be read.",
                                                  0),
              0u);
    EXPECT_FALSE(selection.IsConnected());
}

TEST_F(DbaseSelectionTest, AMissingDriverIsToldAndNothingIsLeftBehind) {
    KeepOnlyDrivers("[MDBTools]\nDriver=libmdbodbc.so\n");
    const std::string temp = folder_.Path("tmp");
    fs::create_directories(temp);
    // Pointing TMPDIR at a new, empty folder makes a forgotten copy visible. It must be set before
    // the selection makes its copy.
    test::ScopedEnv tmpdir("TMPDIR", temp);
    DatabaseSelection selection;
    EXPECT_EQ(selection.SelectDbase(dbase_),
              "Unable to configure database.\n\nThe ODBC driver \"SQLite3\" is not installed.");
    EXPECT_FALSE(selection.IsConnected());
    // The selection still exists at this point, so the failed call itself must have cleaned up,
    // not the destructor.
    EXPECT_TRUE(fs::is_empty(temp));  // the copy made before the failure is gone
}

}  // namespace
}  // namespace ruvola
