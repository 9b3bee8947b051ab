/*
 * Exercises the ODBC wrapper against a small SQLite database: listing tables and columns, fetching
 * values, raising errors and building statements. The fixture makes the file and configures it as
 * TEST_DB, but each test opens its own CSQLDatabase, because connecting and disconnecting are part
 * of what is tested. A CSQLRecordset is built on a connected database, opened with a statement and
 * then stepped with Fetch before columns are read. Failures arrive as CSQLException.
 */
#include "database/sql_recordset.h"

#include <gtest/gtest.h>

#include "database/sql_database.h"
#include "database/sql_exception.h"
#include "odbc_fixture.h"
#include "sqlite_files.h"

namespace ruvola {
namespace {

// The wrapper on the SQLite driver, with a database the test makes.
class SqlRecordsetTest : public test::OdbcTest {
  protected:
    // The mixed values are deliberate: a real column keeps 'abc' as text because SQLite does not
    // enforce column types, and 7.0 goes into a text column.
    void SetUp() override {
        OdbcTest::SetUp();
        path_ = folder_.Path("wells.sqlite");
        test::RunSqlite(path_,
                        "create table \"my wells\" (NAME text, \"DES\"\"CRIP\" text, SDF real);"
                        "insert into \"my wells\" values ('W1', 'Version 2.0', 12.0),"
                        " (7.0, null, null), ('W3', '', 'abc');"
                        "create table other (x);");
        // The second argument is the folder that Location() reports later; the data itself is read
        // from path_.
        ASSERT_EQ(CSQLDatabase::ConfigureDbaseSource("TEST_DB", "/data/dbase", path_), "");
    }
    std::string path_;
};

TEST_F(SqlRecordsetTest, ListsTablesAndColumnsAndReadsTexts) {
    CSQLDatabase db;
    db.Connect("TEST_DB");
    ASSERT_TRUE(db.IsConnected());
    EXPECT_EQ(db.Location(), "/data/dbase");  // the folder the copy stands for

    EXPECT_EQ(CSQLRecordset::ListTables(db), (std::vector<std::string>{"my wells", "other"}));
    EXPECT_EQ(CSQLRecordset::ListColumns(db, "my wells"),
              (std::vector<std::string>{"NAME", "DES\"CRIP", "SDF"}));
    // In an ODBC catalog pattern "_" matches any one character, so an unescaped "my_wells" would
    // find "my wells".
    EXPECT_TRUE(CSQLRecordset::ListColumns(db, "my_wells").empty());  // no pattern match

    CSQLRecordset rows(db);
    rows.Open("select " + db.QuoteIdentifier("NAME") + ", " + db.QuoteIdentifier("DES\"CRIP") +
              ", " + db.QuoteIdentifier("SDF") + " from " + db.QuoteIdentifier("my wells"));
    EXPECT_EQ(rows.ColumnCount(), 3);
    ASSERT_TRUE(rows.Fetch());
    EXPECT_EQ(rows.ColumnText(1), "W1");
    EXPECT_EQ(rows.ColumnText(2), "Version 2.0");  // not a number: kept whole
    EXPECT_EQ(rows.ColumnText(3), "12");
    ASSERT_TRUE(rows.Fetch());
    EXPECT_EQ(rows.ColumnText(1), "7");
    // ColumnData tells NULL from an empty text, while ColumnText gives "" for both. ColumnNumber
    // likewise has no value for either NULL or text that is not a number.
    EXPECT_EQ(rows.ColumnData(2), std::nullopt);
    EXPECT_EQ(rows.ColumnText(2), "");
    EXPECT_EQ(rows.ColumnNumber(3), std::nullopt);
    ASSERT_TRUE(rows.Fetch());
    EXPECT_EQ(rows.ColumnNumber(3), std::nullopt);  // "abc"
    EXPECT_FALSE(rows.Fetch());
}

// SQLite's printf repeats the character as often as the precision says, giving texts of 5000 and
// 70000 characters. The longer one must throw when it is read, not come back cut short; fetching
// its row still succeeds.
TEST_F(SqlRecordsetTest, ReadsLongTextsWholeAndRefusesEndlessOnes) {
    test::RunSqlite(path_,
                    "create table long (t text); insert into long values (printf('%.*c', "
                    "5000, 'x')), (printf('%.*c', 70000, 'y'));");
    CSQLDatabase db;
    db.Connect("TEST_DB");
    CSQLRecordset rows(db);
    rows.Open("select t from long");
    ASSERT_TRUE(rows.Fetch());
    EXPECT_EQ(rows.ColumnData(1), std::string(5000, 'x'));
    ASSERT_TRUE(rows.Fetch());
    EXPECT_THROW(rows.ColumnData(1), CSQLException);
}

TEST_F(SqlRecordsetTest, FailuresRaiseTheDriversFirstDiagnostic) {
    CSQLDatabase db;
    try {
        db.Connect("NO_SUCH_SOURCE");
        FAIL() << "connected";
    } catch (const CSQLException& e) {
        EXPECT_EQ(e.SqlState(), "IM002");  // data source not found
        EXPECT_EQ(e.UserText(), "SQL error: " + e.Message());
        EXPECT_TRUE(e.Statement().empty());
    }
    EXPECT_FALSE(db.IsConnected());

    db.Connect("TEST_DB");
    CSQLRecordset rows(db);
    // The clauses are kept until Open, which appends them to the statement; the exception carries
    // that complete text.
    rows.SetWhere("x > 1");
    rows.SetOrderBy("x");
    try {
        rows.Open("select x from missing");
        FAIL() << "ran";
    } catch (const CSQLException& e) {
        EXPECT_EQ(e.Statement(), "select x from missing where x > 1 order by x");
        EXPECT_NE(e.Message().find("no such table"), std::string::npos) << e.Message();
    }
    db.Disconnect();
    EXPECT_FALSE(db.IsConnected());
    // Closing the connection freed the recordset's statement.
    EXPECT_THROW(rows.Fetch(), CSQLException);
    // The braces are needed: with parentheses the statement would declare a new variable called
    // db.
    EXPECT_THROW(CSQLRecordset{db}, CSQLException);
    db.Connect("TEST_DB");
    // Connecting again does not revive a recordset from the earlier connection.
    EXPECT_THROW(rows.Fetch(), CSQLException);
}

// Needs no driver or database. The setters are called in reverse, so the result shows that the
// order of the clauses does not depend on the order of the calls.
TEST(CSQLBaseWhere, BuildsTheClausesThatAreSetInTheirSqlOrder) {
    CSQLBaseWhere where;
    EXPECT_EQ(where.BuildStatement("select a from t"), "select a from t");
    where.SetOrderBy("a");
    where.SetGroupBy("a");
    where.SetWhere("a > 0");
    EXPECT_EQ(where.BuildStatement("select a from t"),
              "select a from t where a > 0 group by a order by a");
}

TEST_F(SqlRecordsetTest, QuotedNamesCannotChangeTheStatement) {
    CSQLDatabase db;
    db.Connect("TEST_DB");
    EXPECT_EQ(db.QuoteIdentifier("my wells"), "\"my wells\"");
    EXPECT_EQ(db.QuoteIdentifier("DES\"CRIP"), "\"DES\"\"CRIP\"");
    // A name written to end the statement early stays one name: SQLite
    // reads a quoted name that is no column as text.
    const std::string name = "x\" from other; drop table other; --";
    CSQLRecordset rows(db);
    // Doubling the inner quote makes the column "x"" from other; drop table other; --", a single
    // name. Left undoubled, the quote would close the name after x and the rest would be read as
    // SQL.
    rows.Open("select " + db.QuoteIdentifier(name) + " from other");
    EXPECT_FALSE(rows.Fetch());  // "other" has no rows, and is still there
    EXPECT_EQ(CSQLRecordset::ListTables(db), (std::vector<std::string>{"my wells", "other"}));
}

}  // namespace
}  // namespace ruvola
