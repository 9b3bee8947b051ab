#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace ruvola::test {

// Runs SQL on an SQLite database file (made when missing).
inline void RunSqlite(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

}  // namespace ruvola::test
