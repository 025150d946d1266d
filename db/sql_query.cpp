// Running a statement and reading its result: column descriptions, key flags, rows and cells,
// the re-execution after a failed statement.

#include "common/cp1250.h"
#include "db/mysql_binding.h"
#include "db/sql_internal.h"

#include <cctype>
#include <chrono>
#include <cmath>

namespace {

using Clock = std::chrono::steady_clock;

// Only this failure proves a statement never reached the server, which lets ReExecute resend a
// change.
constexpr unsigned int kServerGone = 2006; // CR_SERVER_GONE_ERROR: nothing was sent

// Millisecond resolution: 1234 ms gives 1.234.
double SecondsSince(Clock::time_point start) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    return static_cast<double>(ms) / 1000.0;
}

// Sends a statement with its entries in the statement log; the client's result.
int Send(TSQL& sql, const std::string& statement, TDateTime start, Clock::time_point began) {
    // Without a handle the result is -1 and the client is not called. The log then gets an ERROR
    // entry with an empty text.
    const bool logging = !sql.QueryLog.FileName.empty();
    if (logging) WriteSqlLogStart(sql.QueryLog, start, statement);
    const int rc =
        sql.Handle
            ? SqlWait([&] { return MySqlClient().mysql_query(sql.Handle, statement.c_str()); })
            : -1;
    if (logging) {
        if (rc == 0)
            WriteSqlLogOk(sql.QueryLog, Now(), SecondsSince(began));
        else
            WriteSqlLogError(sql.QueryLog, Now(), SqlClientError(sql));
    }
    return rc;
}

void CheckSlow(TSQL& sql, const std::string& statement, TDateTime start, Clock::time_point began) {
    sql.LastDuration = SecondsSince(began);
    if (sql.SlowLog.FileName.empty() || sql.LastDuration <= sql.SlowLog.SlowThreshold) return;
    WriteSqlLogStart(sql.SlowLog, start, statement);
    WriteSqlLogOk(sql.SlowLog, Now(), sql.LastDuration);
}

// After a failed statement: reconnect when the failure was the client's (a lost connection),
// then send the statement once more. 0 on success, else the client's error number.
//
// A statement goes again only when that cannot apply it twice: it never reached the server
// (2006, the server had gone before it was sent), or it only reads. When the connection broke
// while the answer was awaited (2013), the server may have carried out a change already.
int ReExecute(TSQL& sql, const std::string& statement) {
    const TDateTime start = Now();
    const auto began = Clock::now();
    TMySqlBinding& my = MySqlClient();
    // Without a handle the failure is 0. That skips both the refusal and the reconnect, and Send
    // below fails with -1.
    const unsigned int failure = sql.Handle ? my.mysql_errno(sql.Handle) : 0;
    // For example, 2013 on an UPDATE is returned without resending. 2013 on a SELECT, or 2006 on
    // anything, reconnects and sends again. Numbers below 2000 are sent again without
    // reconnecting.
    if (failure >= 2000 && failure != kServerGone && !SqlIsReadStatement(statement))
        return static_cast<int>(failure);
    // Only a connection that was open comes back; with nothing open there is nothing to restore.
    if (sql.Handle && !sql.Info.Database.empty() && failure >= 2000) {
        // The client describes a socket connection as "Localhost via UNIX socket"; only the
        // lower-case name makes it take the socket again.
        const std::string host =
            UpperCz(sql.Info.Host) == "LOCALHOST" ? "localhost" : sql.Info.Host;
        std::string error;
        // The result is not checked; a failed reconnect shows up as a failure of the Send below.
        SqlConnect(sql, host, sql.Info.User, sql.Info.Password, sql.Info.Database, sql.Info.Port,
                   error);
    }
    if (Send(sql, statement, start, began) != 0) {
        if (!sql.ErrorLog.FileName.empty()) {
            WriteSqlLogStart(sql.ErrorLog, start, statement);
            WriteSqlLogError(sql.ErrorLog, Now(), SqlClientError(sql));
        }
        // A missing handle reports 2006, and a 0 from the client becomes 2000, so the caller
        // always sees a failure.
        const int number = sql.Handle ? static_cast<int>(my.mysql_errno(sql.Handle)) : 2006;
        return number != 0 ? number : 2000;
    }
    CheckSlow(sql, statement, start, began);
    return 0;
}

// Clears the column descriptions and the four lists together with the result, so a failed query
// leaves no stale columns behind.
void ResetResult(TSQL& sql) {
    sql.RowCount = 0;
    sql.ColumnCount = 0;
    for (TSQLPolozka& column : sql.Columns) column = TSQLPolozka{};
    for (TSQLSeznamSloupcu* list :
         {&sql.BlobColumns, &sql.PrimaryColumns, &sql.UniqueColumns, &sql.NotNullColumns})
        list->Count = 0;
    SqlFreeResult(sql);
}

void AddTo(TSQLSeznamSloupcu& list, int column) {
    // The lists count from 1: the first column added goes to Items[1]. Additions past
    // kSqlMaxColumns are dropped.
    if (list.Count < kSqlMaxColumns) list.Items[++list.Count] = column;
}

} // namespace

bool SqlIsReadStatement(const std::string& statement) {
    std::size_t i = 0;
    const std::size_t n = statement.size();
    // Blanks, comments and opening parentheses before the first word.
    while (i < n) {
        const char c = statement[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(') {
            ++i;
        } else if (statement.compare(i, 2, "/*") == 0) {
            // "/*!…*/" and "/*M!…*/" hold statement text the server runs: not a comment.
            if (i + 2 < n && (statement[i + 2] == '!' || statement[i + 2] == 'M')) return false;
            const std::size_t end = statement.find("*/", i + 2);
            if (end == std::string::npos) return false;
            i = end + 2;
        } else if (c == '#' || statement.compare(i, 3, "-- ") == 0) {
            const std::size_t end = statement.find('\n', i);
            if (end == std::string::npos) return false;
            i = end + 1;
        } else {
            break;
        }
    }
    std::size_t end = i;
    while (end < n && std::isalpha(static_cast<unsigned char>(statement[end]))) ++end;
    const std::string word = UpperCz(statement.substr(i, end - i));
    return word == "SELECT" || word == "SHOW" || word == "DESCRIBE" || word == "DESC" ||
           word == "EXPLAIN";
}

// Only the low byte of the type chooses the text. Decimal types trace like this: length 11 with 2
// decimals gives "DECIMAL (9,2)", and length 6 with 0 decimals gives "DECIMAL (5,0)".
std::string SqlTypeText(unsigned int type, std::int32_t length, std::int32_t decimals) {
    switch (type & 0xFF) {
    case 0:
    case 246:
        if (decimals == 0) return "DECIMAL (" + std::to_string(length - 1) + ",0)";
        return "DECIMAL (" + std::to_string(length - 2) + "," + std::to_string(decimals) + ")";
    case 1:
        return "BOOL";
    case 2:
        return "SMALLINT";
    case 3:
        return "INTEGER";
    case 4:
        return "FLOAT";
    case 5:
        return "DOUBLE";
    case 6:
        return "NULL";
    case 7:
        return "TIMESTAMP";
    case 8:
        return "LONGLONG";
    case 9:
        return "INT24";
    case 10:
        return "DATE";
    case 11:
        return "TIME";
    case 12:
        return "DATETIME";
    case 13:
        return "YEAR";
    case 14:
        return "NEWDATE";
    case 247:
        return "ENUM";
    case 248:
        return "SET";
    case 249:
        return "TINY_BLOB";
    case 250:
        return "MEDIUM_BLOB";
    case 251:
        return "LONG_BLOB";
    case 252:
        return "BLOB";
    case 253:
        return "VARCHAR (" + std::to_string(length) + ")";
    case 254:
        return "STRING";
    default:
        return std::string("NEZNÁMÝ TYP"_cz);
    }
}

// Only the three lowest bits count. For example, 3 gives PRI, 2 gives nothing and 9 gives NOTNULL.
// Flags of 65536 or more give an empty key.
std::string SqlKeyText(unsigned int flags) {
    if (flags >= 65536) return {};
    switch (flags & 7u) {
    case 3: // primary key, not null
    case 5: // unique key, not null
        return "PRI";
    case 4:
        return "UNIQUE";
    case 1:
        return "NOTNULL";
    default:
        return {};
    }
}

int SqlQuery(TSQL& sql, const std::string& statement) {
    const TDateTime start = Now();
    const auto began = Clock::now();
    const SqlWorkingScope working(sql);
    // 2 stands for a busy connection, for nothing open and for a failed send alike.
    if (working.busy) return 2;
    SqlCursor cursor(sql);
    SqlProgressScope progress(sql, std::string("Zpracovává se SQL dotaz..."_cz));
    TMySqlBinding& my = MySqlClient();
    if (my.Status() != TMySqlBinding::Ready || !sql.Handle) return 2; // nothing open

    ResetResult(sql);

    // A failed send gets one retry through ReExecute; 2 comes back only when that fails as well.
    if (Send(sql, statement, start, began) != 0 && ReExecute(sql, statement) != 0) return 2;

    // A null result with error number 0 is a statement without a result set. RowCount and
    // ColumnCount stay 0, and the call still counts as success.
    sql.Result = SqlWait([&] { return my.mysql_store_result(sql.Handle); });
    if (!sql.Result) {
        if (my.mysql_errno(sql.Handle) != 0) return 3;
    } else {
        sql.RowCount = static_cast<std::int32_t>(my.mysql_num_rows(sql.Result));
        const unsigned int fields = my.mysql_num_fields(sql.Result);
        // Columns past kSqlMaxColumns are neither described nor reachable through SqlValue.
        sql.ColumnCount = static_cast<std::int32_t>(std::min<unsigned int>(fields, kSqlMaxColumns));

        sql.Fields = my.mysql_fetch_fields(sql.Result);
        if (!sql.Fields && sql.ColumnCount > 0) {
            ResetResult(sql);
            return 4;
        }
        for (int i = 0; i < sql.ColumnCount; ++i) {
            const MYSQL_FIELD& f = sql.Fields[i];
            TSQLPolozka& c = sql.Columns[i];
            if (f.name) c.Name = f.name;
            if (f.table) c.Table = f.table;
            if (f.def) c.Default = f.def;
            c.Length = static_cast<std::int32_t>(f.length);
            c.MaxLength = static_cast<std::int32_t>(f.max_length);
            c.Decimals = static_cast<std::int32_t>(f.decimals);
            c.TypeText = SqlTypeText(static_cast<unsigned int>(f.type), c.Length, c.Decimals);
            // Each column gets one key text, so it lands in at most one of the three key lists; a
            // PRI column is never also in NotNullColumns.
            c.Key = SqlKeyText(f.flags);
            if (c.TypeText.find("BLOB") != std::string::npos) AddTo(sql.BlobColumns, i);
            if (c.Key == "PRI") AddTo(sql.PrimaryColumns, i);
            if (c.Key == "UNIQUE") AddTo(sql.UniqueColumns, i);
            if (c.Key == "NOTNULL") AddTo(sql.NotNullColumns, i);
        }
        // An empty name after the last column marks the end of the described columns.
        if (sql.ColumnCount < kSqlMaxColumns) sql.Columns[sql.ColumnCount].Name.clear();

        const std::size_t columns = static_cast<std::size_t>(sql.ColumnCount);
        sql.Rows.reserve(static_cast<std::size_t>(sql.RowCount));
        // Lengths is flat, row after row, with ColumnCount entries per row.
        sql.Lengths.reserve(static_cast<std::size_t>(sql.RowCount) * columns);
        for (int r = 0; r < sql.RowCount; ++r) {
            MYSQL_ROW row = my.mysql_fetch_row(sql.Result);
            const unsigned long* lengths = row ? my.mysql_fetch_lengths(sql.Result) : nullptr;
            // A missing row or length array drops the whole result with 5, so Rows and Lengths
            // never keep a partial set.
            if (!row || !lengths) {
                ResetResult(sql);
                return 5;
            }
            // Rows keeps the client's row pointers, which point into the result until
            // SqlFreeResult frees it.
            sql.Rows.push_back(row);
            for (std::size_t c = 0; c < columns; ++c)
                sql.Lengths.push_back(static_cast<std::uint32_t>(lengths[c]));
        }
    }
    CheckSlow(sql, statement, start, began);
    return 0;
}

// Empty both for a cell out of range and for SQL NULL. With 3 columns, the cell at row 2, column 1
// finds its length at index 2*3+1 = 7. The stored length returns cells holding zero bytes whole.
std::string SqlValue(const TSQL& sql, int row, int column) {
    if (row < 0 || column < 0 || row >= sql.RowCount || column >= sql.ColumnCount) return {};
    if (static_cast<std::size_t>(row) >= sql.Rows.size()) return {};
    const char* cell = sql.Rows[static_cast<std::size_t>(row)][column];
    if (!cell) return {};
    const std::size_t index = static_cast<std::size_t>(row) * sql.ColumnCount + column;
    return std::string(cell, sql.Lengths[index]);
}
