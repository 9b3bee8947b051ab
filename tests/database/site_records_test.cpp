/*
 * Checks how rows of a user's well table become site records, using the real ODBC driver on an
 * SQLite file. The fixture builds the table, configures the file as the source TEST_DB, connects
 * db_ to it and fills mapping_, which ties each site field to a table column. The tests vary the
 * mapping or the file, then compare the SQL from SiteRecordsStatement and the records or error
 * text from ReadSiteRecords. Some change the file through RunSqlite while db_ stays connected and
 * expect the next read to see the change.
 */
#include "database/site_records.h"

#include <gtest/gtest.h>

#include "database/sql_database.h"
#include "odbc_fixture.h"
#include "sqlite_files.h"

namespace ruvola {
namespace {

// Rows a and b differ only in NOTE, which no field maps to, so they make one record. Row d differs
// in DESCRIP and is a record of its own only while that column is mapped. Row c holds a NULL and a
// blank text in real columns, two ways for a number to be missing.
const char* const kWellTable =
    "create table \"Well Data\" (NAME text, \"DES\"\"CRIP\" text, RIVERDIST real,"
    " TOTAL_DIST real, BND_DIST real, SDF real, SY real, TRANS real, NOTE text);"
    "insert into \"Well Data\" values"
    " ('W1', 'north', 100, 200, 300, 40, 0.2, 5, 'a'),"
    " ('W1', 'north', 100, 200, 300, 40, 0.2, 5, 'b'),"  // the same in the mapped columns
    " (12.0, null, 50, null, '', 30, 0.1, 7, 'c'),"
    " ('W1', 'south', 100, 200, 300, 40, 0.2, 5, 'd');";

// Build Input's reading on the SQLite driver: a table named with a space, a
// column named with a quote, and rows that repeat.
class SiteRecordsTest : public test::OdbcTest {
  protected:
    // The order matters: the base class points ODBCINI at the test's own file before a source is
    // configured, and Connect finds the source by its name. The distance unit keeps its default
    // here, so a test that wants metres must set it.
    void SetUp() override {
        OdbcTest::SetUp();
        path_ = folder_.Path("wells.sqlite");
        test::RunSqlite(path_, kWellTable);
        ASSERT_EQ(CSQLDatabase::ConfigureDbaseSource("TEST_DB", folder_.Path(""), path_), "");
        db_.Connect("TEST_DB");
        mapping_.table = "Well Data";
        mapping_.Column(SiteField::Name) = "NAME";
        mapping_.Column(SiteField::Description) = "DES\"CRIP";
        mapping_.Column(SiteField::DistanceToStream) = "RIVERDIST";
        mapping_.Column(SiteField::DistanceToParallelBoundary) = "TOTAL_DIST";
        mapping_.Column(SiteField::DistanceToPerpendicularBoundary) = "BND_DIST";
        mapping_.Column(SiteField::Sdf) = "SDF";
        mapping_.Column(SiteField::SpecificYield) = "SY";
        mapping_.Column(SiteField::Transmissivity) = "TRANS";
    }

    std::string path_;
    // Destroyed before the base class's folder_, which holds the database file it is connected to.
    CSQLDatabase db_;
    ColumnMapping mapping_;
};

TEST_F(SiteRecordsTest, ReadsTheDistinctRowsInTheProjectsUnits) {
    mapping_.distancesInMeters = true;
    // The columns follow the reader's own order, with the stream distance last although it is
    // mapped third. There is no "distinct" in the SQL, so the repeated W1 row has to be dropped
    // after fetching.
    EXPECT_EQ(SiteRecordsStatement(db_, mapping_),
              "select \"NAME\", \"DES\"\"CRIP\", \"TOTAL_DIST\", \"BND_DIST\", \"SDF\", \"SY\", "
              "\"TRANS\", \"RIVERDIST\" from \"Well Data\"");
    const SiteRecords read = ReadSiteRecords(db_, mapping_);
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.records.size(), 3u);

    const DatabaseSiteRecord& w1 = read.records[0];
    EXPECT_EQ(w1.name, "W1");
    EXPECT_EQ(w1.description, "north");
    // The factor is 3.2808399 feet to the metre, so 200 gives 656.16798 and 300 gives 984.25197.
    // It applies to the three distances only.
    EXPECT_DOUBLE_EQ(w1.distanceToStream, 328.08399);  // 100 m
    EXPECT_DOUBLE_EQ(w1.distanceToParallelBoundary, 656.16798);
    EXPECT_DOUBLE_EQ(w1.distanceToPerpendicularBoundary, 984.25197);
    EXPECT_EQ(w1.effectiveSdf, 40);  // as read
    EXPECT_EQ(w1.specificYield, 0.2);
    EXPECT_EQ(w1.transmissivity, 5000);  // times 1000

    const DatabaseSiteRecord& twelve = read.records[1];
    EXPECT_EQ(twelve.name, "12");  // a whole number without its ".0"
    EXPECT_EQ(twelve.description, "");
    // The marker must stay exactly -1 although distances are being converted; scaled like a
    // distance it would be about -3.28.
    EXPECT_EQ(twelve.distanceToParallelBoundary, -1);       // NULL: no value
    EXPECT_EQ(twelve.distanceToPerpendicularBoundary, -1);  // blank: no value

    EXPECT_EQ(read.records[2].description, "south");
}

TEST_F(SiteRecordsTest, SkippedColumnsAreLeftOutAndReadAsMinusOne) {
    mapping_.Column(SiteField::Description) = kSkipColumn;
    mapping_.Column(SiteField::DistanceToParallelBoundary) = "";  // nothing selected
    mapping_.Column(SiteField::Sdf) = kSkipColumn;
    mapping_.Column(SiteField::SpecificYield) = kSkipColumn;
    mapping_.Column(SiteField::Transmissivity) = kSkipColumn;
    mapping_.Column(SiteField::DistanceToPerpendicularBoundary) = kSkipColumn;
    EXPECT_EQ(SiteRecordsStatement(db_, mapping_),
              "select \"NAME\", \"RIVERDIST\" from \"Well Data\"");
    const SiteRecords read = ReadSiteRecords(db_, mapping_);
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.records.size(), 2u);  // W1 north and south are one row now
    // Metres are not set in this test, so the distance comes through as stored.
    EXPECT_EQ(read.records[0].distanceToStream, 100);
    EXPECT_EQ(read.records[0].effectiveSdf, -1);
    EXPECT_EQ(read.records[0].transmissivity, -1);
    EXPECT_EQ(read.records[0].description, "");
}

// The bad SDF is in the last row inserted, after rows that are good, yet no records may come back:
// a read succeeds whole or not at all.
TEST_F(SiteRecordsTest, BadInputNamesTheTableAndColumnAndReadsNothing) {
    const struct {
        const char* sql;  // run on the table before reading
        SiteField field;
        const char* column;  // mapped to the field
        const char* error;
    } cases[] = {
        {"update \"Well Data\" set SDF = 'abc' where NOTE = 'd'", SiteField::Sdf, "SDF",
         "Table \"Well Data\", column \"SDF\": \"abc\" (site \"W1\") is not a number.\n"
         "Nothing was imported."},
        {"update \"Well Data\" set NAME = null where NOTE = 'c'", SiteField::Name, "NAME",
         "Table \"Well Data\", column \"NAME\": a row has no site name.\nNothing was imported."},
        {"update \"Well Data\" set NAME = '  ' where NOTE = 'c'", SiteField::Name, "NAME",
         "Table \"Well Data\", column \"NAME\": a row has no site name.\nNothing was imported."},
        {";", SiteField::SpecificYield, "S_Y",
         "Table \"Well Data\" has no column \"S_Y\".\nNothing was imported."},
        {";", SiteField::Name, "",
         "Choose the table and the site name column with \"Configure Columns\" first."},
    };
    for (const auto& c : cases) {
        // Rebuilding the table first keeps one case's update from reaching the next. A case of ";"
        // leaves the table as it was, since its fault is in the mapping.
        test::RunSqlite(path_, std::string("drop table \"Well Data\";") + kWellTable + c.sql);
        ColumnMapping mapping = mapping_;
        mapping.Column(c.field) = c.column;
        const SiteRecords read = ReadSiteRecords(db_, mapping);
        EXPECT_EQ(read.error, c.error);
        EXPECT_TRUE(read.records.empty()) << c.error;
    }
    mapping_.table = "Wells";
    EXPECT_EQ(ReadSiteRecords(db_, mapping_).error,
              "There is no table \"Wells\" in the database.\nNothing was imported.");
}

TEST_F(SiteRecordsTest, ADriverFailureIsAnSqlErrorWithTheStatement) {
    // SQLite accepts a view on a table that does not exist and fails only when the view is
    // queried, so the error comes from the driver and not from the reader's own checks of names.
    test::RunSqlite(path_, "create view broken as select NAME from gone;");
    mapping_ = ColumnMapping();
    mapping_.table = "broken";
    mapping_.Column(SiteField::Name) = "NAME";
    const SiteRecords read = ReadSiteRecords(db_, mapping_);
    EXPECT_EQ(read.error.rfind("SQL error: ", 0), 0u) << read.error;
    EXPECT_TRUE(read.records.empty());
}

}  // namespace
}  // namespace ruvola
