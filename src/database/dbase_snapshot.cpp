/*
 * Copies the dBase tables of a folder into one SQLite database, kept with a temporary folder that
 * the snapshot object removes when it is destroyed. Make lists the .dbf files, opens the database
 * and calls CopyTable for each file inside a savepoint. A TableError costs just that table and
 * becomes a note, while other exceptions end the whole copy with an error. Dbf, Sqlite and
 * Statement own the library handles, so these are released when an exception unwinds the copy.
 */
#include "database/dbase_snapshot.h"

#include <shapefil.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

namespace ruvola {

namespace fs = std::filesystem;

namespace {

// shapelib reports through a hook without a context: the last message of
// this thread.
thread_local std::string shapelibError;

void KeepShapelibError(const char* message) {
    shapelibError = message ? message : "";
}

std::string LowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An SQLite identifier that stands for `name` whatever it holds.
std::string SqliteName(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        // Quotes inside are doubled, so a"b becomes "a""b" and cannot end the identifier early.
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// A failure while copying one table; the table is left out.
struct TableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Dbf {
  public:
    explicit Dbf(const fs::path& path) {
        SAHooks hooks;
        SASetupDefaultHooks(&hooks);
        hooks.Error = KeepShapelibError;
        // Cleared first, so that a message left from an earlier file is not reported for this one.
        shapelibError.clear();
        handle_ = DBFOpenLL(path.c_str(), "rb", &hooks);
        if (!handle_) {
            throw TableError(shapelibError.empty() ? "it is not a dBase file" : shapelibError);
        }
    }
    ~Dbf() { DBFClose(handle_); }
    Dbf(const Dbf&) = delete;
    Dbf& operator=(const Dbf&) = delete;
    DBFHandle operator*() const { return handle_; }
    DBFHandle operator->() const { return handle_; }

  private:
    DBFHandle handle_ = nullptr;
};

class Sqlite {
  public:
    explicit Sqlite(const fs::path& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails. The message is copied
            // from it before it is closed, and it must be closed here because the destructor does
            // not run when the constructor throws.
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error(message);
        }
    }
    ~Sqlite() { sqlite3_close(db_); }
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;

    // The template argument chooses what a failure costs: TableError drops one table, the default
    // runtime_error ends the whole copy.
    template <class Error = std::runtime_error>
    void Exec(const std::string& sql) {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw Error(sqlite3_errmsg(db_));
        }
    }
    sqlite3* operator*() const { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

class Statement {
  public:
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
            throw TableError(sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* operator*() const { return statement_; }

  private:
    sqlite3_stmt* statement_ = nullptr;
};

// One column that is copied. `field` is its index in the dBase file, which differs from its
// position in the SQLite table once an earlier field is left out.
struct Column {
    int field = 0;
    DBFFieldType type = FTString;
};

const char* ColumnType(DBFFieldType type) {
    switch (type) {
        case FTInteger:
        case FTLogical:
            return "INTEGER";
        case FTDouble:
            return "REAL";
        default:
            return "TEXT";
    }
}

// Binds one field's text as its column takes it.
void BindField(sqlite3_stmt* insert, int parameter, DBFFieldType type, const std::string& raw) {
    if (type == FTLogical) {
        // T, t, Y and y become 1; F, f, N and n become 0; anything else, such as "?" or an empty
        // text, becomes NULL.
        const char c = raw.empty() ? '?' : raw[0];
        if (std::string("TtYy").find(c) != std::string::npos) {
            sqlite3_bind_int(insert, parameter, 1);
        } else if (std::string("FfNn").find(c) != std::string::npos) {
            sqlite3_bind_int(insert, parameter, 0);
        } else {
            sqlite3_bind_null(insert, parameter);
        }
        return;
    }
    std::string text = raw;
    if (type == FTDate && text.size() == 8 &&
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        // "20240131" becomes "2024-01-31"; a date of any other shape is kept as it stands.
        text = text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2);
    }
    // Numbers are bound as text too: the INTEGER or REAL affinity of the column converts text that
    // looks like a number and stores other text unchanged. SQLITE_TRANSIENT makes SQLite copy the
    // bytes, since `text` ends with this function.
    sqlite3_bind_text(insert, parameter, text.c_str(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

// Copies one ".dbf" file into the table `table`. Columns left out are
// noted; a failure raises TableError.
void CopyTable(Sqlite& db, const fs::path& file, const std::string& table,
               std::vector<std::string>& notes) {
    Dbf dbf(file);
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // A header of 97 bytes and 10 records of 20 need 297 bytes, so a 296-byte file is refused
    // while a longer one passes. Widening before the product keeps it from overflowing int.
    const auto needed = static_cast<std::uintmax_t>(dbf->nHeaderLength) +
                        static_cast<std::uintmax_t>(std::max(dbf->nRecords, 0)) *
                            static_cast<std::uintmax_t>(dbf->nRecordLength);
    if (ec || dbf->nRecords < 0 || needed > size) {
        throw TableError("the file is shorter than its header says: it is damaged");
    }

    std::vector<Column> columns;
    std::string definition;
    std::set<std::string> seen;
    const int fieldCount = DBFGetFieldCount(*dbf);
    for (int k = 0; k < fieldCount; ++k) {
        char buffer[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0;
        int decimals = 0;
        DBFFieldType type = DBFGetFieldInfo(*dbf, k, buffer, &width, &decimals);
        std::string name = buffer;
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        const std::string where = "Table \"" + table + "\", column \"" + name + "\"";
        // shapelib reads any other type as text; a memo or binary field holds
        // no text of its own (a memo's text is in a file beside the table).
        const char native = DBFGetNativeFieldType(*dbf, k);
        if (std::string("CNFLD").find(native) == std::string::npos) type = FTInvalid;
        if (type == FTInvalid) {
            notes.push_back(where + ": fields of dBase type '" + std::string(1, native) +
                            "' cannot be read; the column is left out.");
            continue;
        }
        // SQLite ignores ASCII case in column names, so NAME and Name together would make CREATE
        // TABLE fail; the first is kept. A field skipped above for its type does not reserve its
        // name.
        if (name.empty() || !seen.insert(LowerAscii(name)).second) {
            notes.push_back(where + ": the name is empty or used twice; the column is left out.");
            continue;
        }
        if (!definition.empty()) definition += ", ";
        definition += SqliteName(name) + " " + ColumnType(type);
        columns.push_back({k, type});
    }
    if (columns.empty()) throw TableError("it has no column that can be read");

    // Table names ignore case as well: with A.dbf and a.DBF in one folder, the second fails here
    // and is left out.
    db.Exec<TableError>("CREATE TABLE " + SqliteName(table) + " (" + definition + ")");
    std::string marks;
    for (size_t k = 0; k < columns.size(); ++k)
        marks += k == 0 ? "?" : ", ?";
    Statement insert(*db, "INSERT INTO " + SqliteName(table) + " VALUES (" + marks + ")");

    for (int record = 0; record < dbf->nRecords; ++record) {
        if (DBFIsRecordDeleted(*dbf, record)) continue;
        for (size_t k = 0; k < columns.size(); ++k) {
            // SQLite numbers parameters from 1, here in the order of `columns`.
            const int parameter = static_cast<int>(k) + 1;
            const char* raw = DBFReadStringAttribute(*dbf, record, columns[k].field);
            if (!raw) {
                throw TableError("record " + std::to_string(record + 1) +
                                 " cannot be read: " + shapelibError);
            }
            // Tested before binding, so that what shapelib regards as null, such as a blank
            // numeric field, is stored as NULL and not as empty text.
            if (DBFIsAttributeNULL(*dbf, record, columns[k].field)) {
                sqlite3_bind_null(*insert, parameter);
            } else {
                BindField(*insert, parameter, columns[k].type, raw);
            }
        }
        if (sqlite3_step(*insert) != SQLITE_DONE) throw TableError(sqlite3_errmsg(*db));
        // The statement must be reset before it takes new bindings for the next record.
        sqlite3_reset(*insert);
        sqlite3_clear_bindings(*insert);
    }
}

std::vector<fs::path> DbfFiles(const std::string& folder, std::string& error) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code overloads report a failure instead of throwing. One that comes halfway
    // discards the files found so far, so a partly read folder is not copied.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        std::error_code typeError;
        if (LowerAscii(path.extension().string()) == ".dbf" && it->is_regular_file(typeError)) {
            files.push_back(path);
        }
    }
    if (ec) {
        error = "Unable to read the folder " + folder + ": " + ec.message() + ".";
        return {};
    }
    // Directory order is unspecified; sorting makes the copy order, the notes and the winner among
    // clashing table names repeatable.
    std::sort(files.begin(), files.end());
    if (files.empty()) error = "There are no dBase tables (.dbf files) in " + folder + ".";
    return files;
}

}  // namespace

DbaseSnapshot::~DbaseSnapshot() {
    // The error_code overload keeps file system errors from being thrown out of the destructor.
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

// Returns null with `error` filled, or a snapshot with at least one table; `notes` can gain
// entries either way.
std::unique_ptr<DbaseSnapshot> DbaseSnapshot::Make(const std::string& folder, std::string& error,
                                                   std::vector<std::string>& notes) {
    error.clear();
    const std::vector<fs::path> files = DbfFiles(folder, error);
    if (files.empty()) return nullptr;

    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "quarnet-dbase-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so `pattern` then holds the name of the folder it
    // made.
    if (ec || !mkdtemp(pattern.data())) {
        error = "Unable to make a temporary folder for the dBase tables.";
        return nullptr;
    }
    // From here on the snapshot removes its folder whatever happens.
    std::unique_ptr<DbaseSnapshot> snapshot(new DbaseSnapshot(pattern));
    try {
        // Lives inside the try block, so the database is closed before a return below lets the
        // snapshot delete its folder.
        Sqlite db(snapshot->DatabasePath());
        // One transaction around all tables spares SQLite a commit for each inserted row; the
        // savepoints nest inside it.
        db.Exec("BEGIN");
        for (const fs::path& file : files) {
            const std::string table = file.stem().string();
            db.Exec("SAVEPOINT copy");
            try {
                CopyTable(db, file, table, notes);
                db.Exec("RELEASE copy");
                snapshot->tables_.push_back(table);
            } catch (const TableError& e) {
                // ROLLBACK TO undoes the table and its rows but leaves the savepoint open, so
                // RELEASE must follow to close it before the next file opens its own. Column notes
                // already added for this table stay.
                db.Exec("ROLLBACK TO copy");
                db.Exec("RELEASE copy");
                notes.push_back(file.filename().string() + " cannot be read (" + e.what() +
                                "); the table is left out.");
            }
        }
        db.Exec("COMMIT");
    } catch (const std::exception& e) {
        error = "Unable to copy the dBase tables of " + folder + ": " + e.what() + ".";
        return nullptr;
    }
    if (snapshot->tables_.empty()) {
        error = "None of the dBase tables in " + folder + " can be read.";
        return nullptr;
    }
    return snapshot;
}

}  // namespace ruvola
