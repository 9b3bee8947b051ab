/*
 * Takes a copy of an Access file through the whole import path: selecting it registers a data
 * source and connects, then the tables are listed and mapped columns are read into site records.
 * The other tests feed in files that are missing, foreign or cut short, or take the driver away.
 * They check the message and that the selection does not claim a connection it lacks.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "database/data_source.h"
#include "database/database_selection.h"
#include "database/site_records.h"
#include "database/sql_recordset.h"
#include "odbc_fixture.h"

namespace ruvola {
namespace {

namespace fs = std::filesystem;

// "Select Access" through the MDB Tools driver, on a copy of the Access 2000
// database kept in ../shared (Table1: A and B text, C to F numbers, G a date,
// H currency, I a flag; two rows).
class AccessSelectionTest : public test::OdbcTest {
  protected:
    // A skip raised here also keeps the test body from running, so a checkout without the fixture
    // reports skipped tests and not failures. The copy's name holds a space, so each test that
    // opens it covers such a path as well.
    void SetUp() override {
        OdbcTest::SetUp();
        if (!fs::exists(RUVOLA_ACCESS_FIXTURE)) {
            GTEST_SKIP() << "the Access fixture " << RUVOLA_ACCESS_FIXTURE
                         << " is not there (../shared is absent beside the checkout)";
        }
        // The driver opens files for reading only, but the fixture is kept
        // out of its reach all the same.
        mdb_ = folder_.Path("wells 2000.mdb");
        fs::copy_file(RUVOLA_ACCESS_FIXTURE, mdb_);
    }
    std::string mdb_;
};

TEST_F(AccessSelectionTest, RegistersConnectsAndReadsTheDistinctRows) {
    DatabaseSelection selection;
    ASSERT_EQ(selection.SelectAccess(mdb_), "");
    ASSERT_TRUE(selection.IsConnected());
    EXPECT_EQ(selection.LocationText(), "Database location: " + mdb_);
    EXPECT_EQ(DataSourceValue(kImportDataSource, "Driver"), "MDBTools");

    CSQLDatabase& db = selection.Database();
    // The lists are compared as vectors, so the order counts as well as the names.
    EXPECT_EQ(CSQLRecordset::ListTables(db),
              (std::vector<std::string>{"Table1", "Table2", "Table3", "Table4"}));
    EXPECT_EQ(CSQLRecordset::ListColumns(db, "Table1"),
              (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "H", "I"}));

    ColumnMapping mapping;
    mapping.table = "Table1";
    mapping.Column(SiteField::Name) = "A";
    mapping.Column(SiteField::Description) = "B";
    mapping.Column(SiteField::Sdf) = "F";
    mapping.Column(SiteField::SpecificYield) = "H";
    mapping.Column(SiteField::Transmissivity) = "C";
    mapping.Column(SiteField::DistanceToStream) = "D";
    mapping.distancesInMeters = true;
    const SiteRecords read = ReadSiteRecords(db, mapping);
    // The error is checked before the records, and the record count before indexing; the ASSERT
    // forms stop the test here instead of reading past the end.
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.records.size(), 2u);
    const DatabaseSiteRecord& first = read.records[0];
    EXPECT_EQ(first.name, "abcdefg");
    EXPECT_EQ(first.description, "hijklmnop");
    EXPECT_EQ(first.effectiveSdf, 444.555);
    EXPECT_EQ(first.specificYield, 3.5);
    EXPECT_EQ(first.transmissivity, 2000);
    // The mapping says metres and the record holds feet: 222 * 3.2808399 is about 728.35. The
    // comparison allows for rounding in the last digits.
    EXPECT_DOUBLE_EQ(first.distanceToStream, 222 * 3.2808399);
    EXPECT_EQ(read.records[1].name, "a");
    EXPECT_EQ(read.records[1].effectiveSdf, 0);

    // A date is no number.
    mapping.Column(SiteField::Sdf) = "G";
    // Column G replaces F for the same field, so the first row's date is what fails. The message
    // names the table, column, cell and site, and one bad cell refuses the whole import.
    EXPECT_EQ(ReadSiteRecords(db, mapping).error,
              "Table \"Table1\", column \"G\": \"1974-09-21 00:00:00\" (site \"abcdefg\") is not "
              "a number.\nNothing was imported.");
}

// The three files go through one selection, so a refusal must also leave it fit for the next
// attempt. An empty file and a file of plain text get the same reason; a path that does not exist
// gets another.
TEST_F(AccessSelectionTest, FilesThatAreNoAccessDatabaseAreRefused) {
    const std::string empty = folder_.Path("empty.mdb");
    test::WriteFile(empty, "");
    const std::string text = folder_.Path("text.mdb");
    test::WriteFile(text, std::string(4096, 'x'));
    const std::string missing = folder_.Path("missing.mdb");
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {empty, "The file " + empty + " is not an Access database."},
        {text, "The file " + text + " is not an Access database."},
        {missing, "The file " + missing + " cannot be read."},
    };
    DatabaseSelection selection;
    for (const auto& c : cases) {
        EXPECT_EQ(selection.SelectAccess(c.file),
                  "Unable to open database.  Is Access open?\n\n" + c.reason);
        EXPECT_FALSE(selection.IsConnected());
        EXPECT_EQ(selection.LocationText(), "<No Database Selected>");
    }
}

// A file that starts as an Access database but is cut short has no
// catalogue: it is refused, with what the driver said about it, instead of
// being connected as a database without tables.
TEST_F(AccessSelectionTest, AFileCutShortIsRefusedWithTheDriversReason) {
    // Even the 100-byte piece gets past the check that refuses the text file above, as its message
    // differs: it is refused only once the driver tries to read it.
    for (const std::size_t size : {std::size_t{4096}, std::size_t{100}}) {
        SCOPED_TRACE(size);
        const std::string cut = folder_.Path("cut" + std::to_string(size) + ".mdb");
        {
            std::ifstream in(mdb_, std::ios::binary);
            // The string is sized first because read() fills existing characters; the piece is
            // written out with exactly that length.
            std::string head(size, '\0');
            in.read(head.data(), static_cast<std::streamsize>(head.size()));
            test::WriteFile(cut, head);
        }
        DatabaseSelection selection;
        const std::string message = selection.SelectAccess(cut);
        const std::string expected = "Unable to open database.  Is Access open?\n\nThe file " +
                                     cut + " cannot be read as a database:\n";
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix. The driver's own words follow it and are searched for separately.
        EXPECT_EQ(message.rfind(expected, 0), 0u) << message;
        EXPECT_NE(message.find("Unable to read table MSysObjects"), std::string::npos) << message;
        EXPECT_FALSE(selection.IsConnected());
        EXPECT_EQ(selection.LocationText(), "<No Database Selected>");
    }
    // The whole file still opens.
    DatabaseSelection selection;
    EXPECT_EQ(selection.SelectAccess(mdb_), "");
}

TEST_F(AccessSelectionTest, ADamagedDatabaseGivesAnErrorAndNoRecords) {
    // The first pages hold the catalogue; the table's pages are cut off.
    const std::string cut = folder_.Path("cut.mdb");
    {
        std::ifstream in(mdb_, std::ios::binary);
        std::string head(65536, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        test::WriteFile(cut, head);
    }
    DatabaseSelection selection;
    const std::string message = selection.SelectAccess(cut);
    // Either outcome is accepted: the driver may refuse the file while connecting, or connect and
    // fail when the table is read. In the first case there is no connection to read from, so the
    // test ends here.
    if (!selection.IsConnected()) {
        EXPECT_EQ(message.rfind("Unable to open database.  Is Access open?", 0), 0u) << message;
        return;
    }
    ColumnMapping mapping;
    mapping.table = "Table1";
    mapping.Column(SiteField::Name) = "A";
    const SiteRecords read = ReadSiteRecords(selection.Database(), mapping);
    // A read that fails part way must not hand over the rows it had already got.
    EXPECT_NE(read.error, "");
    EXPECT_TRUE(read.records.empty());
}

TEST_F(AccessSelectionTest, AMissingDriverCannotBeConfigured) {
    // The Access file itself is good here; only the driver is gone. The failure therefore comes
    // while the data source is being set up, and the message says "configure" where the bad files
    // above gave "open".
    KeepOnlyDrivers("[SQLite3]\nDriver=libsqlite3odbc.so\n");
    DatabaseSelection selection;
    EXPECT_EQ(selection.SelectAccess(mdb_),
              "Unable to configure database.\n\nThe ODBC driver \"MDBTools\" is not installed.");
    EXPECT_FALSE(selection.IsConnected());
}

}  // namespace
}  // namespace ruvola
