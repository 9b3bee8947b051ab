/*
 * Reads the mapped columns of one table into site records. ReadSiteRecords first checks the
 * mapping against the tables and columns the driver lists, then runs the statement from
 * SiteRecordsStatement, drops repeated rows and passes each new row to ToRecord. The field list
 * from MappedFields ties these steps together: its order is the order of the statement's columns
 * and of the cells in a row. Whatever goes wrong ends in the error text, with the records emptied.
 */
#include "database/site_records.h"

#include <algorithm>
#include <optional>
#include <set>

#include "database/cell_text.h"
#include "database/sql_exception.h"
#include "database/sql_recordset.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

namespace {

// The fields in the order of the statement's columns.
constexpr SiteField kStatementOrder[] = {
    SiteField::Name,
    SiteField::Description,
    SiteField::DistanceToParallelBoundary,
    SiteField::DistanceToPerpendicularBoundary,
    SiteField::Sdf,
    SiteField::SpecificYield,
    SiteField::Transmissivity,
    SiteField::DistanceToStream,
};

// Ends the messages of failures met once the database is being read; the message for an incomplete
// mapping goes without it.
const char* const kNothingImported = "\nNothing was imported.";

// The place of a field in this list is also its place in the statement and in a row: field k is
// row[k] and ODBC column k + 1. With name, SDF and transmissivity mapped, the transmissivity is
// field 2, read from column 3. Both public functions build the list here, so they cannot disagree
// on the order.
std::vector<SiteField> MappedFields(const ColumnMapping& mapping) {
    std::vector<SiteField> fields;
    for (SiteField field : kStatementOrder) {
        if (IsMapped(mapping.Column(field))) fields.push_back(field);
    }
    return fields;
}

// What a number read from the table becomes in the record.
double Scaled(SiteField field, double value, bool meters) {
    // The meters flag touches only the three distances: 100 becomes 328.08399 when it is set and
    // stays 100 otherwise. A transmissivity of 1.5 becomes 1500 either way.
    switch (field) {
        case SiteField::DistanceToParallelBoundary:
        case SiteField::DistanceToPerpendicularBoundary:
        case SiteField::DistanceToStream:
            return meters ? value * kFeetPerMeter : value;
        case SiteField::Transmissivity:
            return value * 1000;
        default:
            return value;
    }
}

// The default branch takes every field without a case of its own, the name and description
// included, so a caller must deal with the text fields before it asks for a number.
double& RecordNumber(DatabaseSiteRecord& record, SiteField field) {
    switch (field) {
        case SiteField::DistanceToParallelBoundary:
            return record.distanceToParallelBoundary;
        case SiteField::DistanceToPerpendicularBoundary:
            return record.distanceToPerpendicularBoundary;
        case SiteField::DistanceToStream:
            return record.distanceToStream;
        case SiteField::Transmissivity:
            return record.transmissivity;
        case SiteField::SpecificYield:
            return record.specificYield;
        default:
            return record.effectiveSdf;
    }
}

// An empty text counts as blank too, since the search finds nothing in it.
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

using Row = std::vector<std::optional<std::string>>;

// One distinct row as a record; the error names the table and column.
DatabaseSiteRecord ToRecord(const Row& row, const std::vector<SiteField>& fields,
                            const ColumnMapping& mapping, std::string& error) {
    DatabaseSiteRecord record;
    auto where = [&](SiteField field) {
        return "Table \"" + mapping.table + "\", column \"" + mapping.Column(field) + "\": ";
    };
    // The name is in row[0] because ReadSiteRecords refuses a field list that does not start with
    // it.
    const std::optional<std::string>& name = row[0];
    if (!name || IsBlank(*name)) {
        error = where(SiteField::Name) + "a row has no site name.";
        return record;
    }
    record.name = WithoutPointZero(*name);
    for (size_t k = 1; k < fields.size(); ++k) {
        const SiteField field = fields[k];
        const std::optional<std::string>& cell = row[k];
        if (field == SiteField::Description) {
            record.description = cell ? WithoutPointZero(*cell) : std::string();
            continue;
        }
        // An empty cell is a value the table does not have.
        if (!cell || IsBlank(*cell)) continue;
        // A blank cell has been skipped by now and keeps the record's initial value, so no number
        // here means that the cell holds other text, and that fails the whole import.
        const std::optional<double> number = ReadCellNumber(*cell);
        if (!number) {
            error =
                where(field) + "\"" + *cell + "\" (site \"" + record.name + "\") is not a number.";
            return record;
        }
        RecordNumber(record, field) = Scaled(field, *number, mapping.distancesInMeters);
    }
    return record;
}

}  // namespace

// With the name and SDF columns mapped and a driver that quotes with ", this gives: select "WELL",
// "SDF" from "SITES". QuoteIdentifier may raise CSQLException, so a caller has to be ready for it.
std::string SiteRecordsStatement(const CSQLDatabase& database, const ColumnMapping& mapping) {
    std::string statement = "select ";
    bool first = true;
    for (SiteField field : MappedFields(mapping)) {
        if (!first) statement += ", ";
        statement += database.QuoteIdentifier(mapping.Column(field));
        first = false;
    }
    return statement + " from " + database.QuoteIdentifier(mapping.table);
}

SiteRecords ReadSiteRecords(CSQLDatabase& database, const ColumnMapping& mapping) {
    SiteRecords result;
    const std::vector<SiteField> fields = MappedFields(mapping);
    // The test for an empty list must come before front(), which needs an element. Looking at the
    // first field is enough, as the name leads kStatementOrder and so comes first whenever it is
    // mapped.
    if (mapping.table.empty() || fields.empty() || fields.front() != SiteField::Name) {
        result.error =
            "Choose the table and the site name column with \"Configure Columns\" first.";
        return result;
    }
    std::string statement;
    try {
        // Names are compared exactly, upper and lower case included, with what the driver's
        // catalogue returns.
        const std::vector<std::string> tables = CSQLRecordset::ListTables(database);
        if (std::find(tables.begin(), tables.end(), mapping.table) == tables.end()) {
            result.error =
                "There is no table \"" + mapping.table + "\" in the database." + kNothingImported;
            return result;
        }
        // A missing column is named here: the Access driver only says that
        // it cannot parse the statement.
        const std::vector<std::string> columns =
            CSQLRecordset::ListColumns(database, mapping.table);
        for (SiteField field : fields) {
            const std::string& column = mapping.Column(field);
            if (std::find(columns.begin(), columns.end(), column) == columns.end()) {
                result.error = "Table \"" + mapping.table + "\" has no column \"" + column + "\"." +
                               kNothingImported;
                return result;
            }
        }

        // The text is kept outside the try block so that the handler below can still show it.
        statement = SiteRecordsStatement(database, mapping);
        CSQLRecordset rows(database);
        rows.Open(statement);
        std::set<Row> seen;
        while (rows.Fetch()) {
            Row row;
            // ODBC counts columns from 1. They are read in rising order, which drivers may insist
            // on for SQLGetData.
            for (size_t k = 0; k < fields.size(); ++k)
                row.push_back(rows.ColumnData(static_cast<int>(k) + 1));
            // Repeats are dropped before the limit is tested, so they do not count towards it:
            // 20000 distinct rows pass however often they recur, and the next distinct one fails.
            // Rows are compared as the raw text of their cells, so "5" and "5.0" differ, as do
            // NULL and an empty text.
            if (seen.count(row)) continue;
            if (seen.size() == kMaxDatabaseSites) {
                result.records.clear();
                result.error = "Table \"" + mapping.table + "\" has more than " +
                               std::to_string(kMaxDatabaseSites) +
                               " different rows in the chosen columns." + kNothingImported;
                return result;
            }
            std::string error;
            DatabaseSiteRecord record = ToRecord(row, fields, mapping, error);
            if (!error.empty()) {
                result.records.clear();
                result.error = error + kNothingImported;
                return result;
            }
            // The row is moved away only here, after ToRecord has read it.
            seen.insert(std::move(row));
            result.records.push_back(std::move(record));
        }
    } catch (const CSQLException& e) {
        result.records.clear();
        result.error = e.UserText();
        // Not every exception carries a statement, for example one from allocating the recordset;
        // the one built above stands in then. Both are empty when listing the tables or columns
        // failed, and the line is left out.
        const std::string& failed = e.Statement().empty() ? statement : e.Statement();
        if (!failed.empty()) result.error += "\nStatement: " + failed;
        result.error += kNothingImported;
    }
    return result;
}

}  // namespace ruvola
