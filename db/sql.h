#pragma once
// The MySQL access layer: one blocking connection per process (`Databaze`), one statement at a
// time, the whole result read as text cells.
//
//   std::string error;
//   if (SqlOpen(Databaze, host, user, error, 3306, "chmu", password) != 0) ...
//   if (SqlQuery(Databaze, "SELECT ...") == 0)
//       for (int r = 0; r < Databaze.RowCount; ++r) use(SqlValue(Databaze, r, 0));
//   SqlClose(Databaze);
//
// Text is Windows-1250 both ways: every connection sets the cp1250 character set.

#include "db/local_server.h"
#include "db/sql_log.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <mysql.h>

// Connection info of the open database. A non-empty Database means that a database is open.
struct TSQLDatabazeInfo {
    std::string Host; // first word of the client's description of the live connection
    std::string User;
    std::string Password;
    std::string Database;
    std::int32_t Port = 0;
};

// One result column.
struct TSQLPolozka {
    std::string Name;
    std::string Table;
    std::string Default;
    std::string TypeText;
    std::int32_t Length = 0;    // declared width
    std::int32_t MaxLength = 0; // widest value of this result
    std::string Key;            // "PRI", "UNIQUE", "NOTNULL" or ""
    std::int32_t Decimals = 0;
};

inline constexpr int kSqlMaxColumns = 255;

// Zero-based column numbers, in Items[1..Count].
struct TSQLSeznamSloupcu {
    std::int32_t Count = 0;
    std::array<std::int32_t, kSqlMaxColumns + 1> Items{};
};

// Values of the six character-set statements, in the order they are sent.
struct TSQLKodovaniCestiny {
    std::string Names, CharacterSet, Client, Connection, Results, Collation;
};

struct TSQL {
    TSQL() = default;
    ~TSQL(); // releases a result and a connection left open
    TSQL(const TSQL&) = delete;
    TSQL& operator=(const TSQL&) = delete;

    bool ShowProgress = false; // drive the progress window
    bool WaitCursor = false;   // wait cursor during operations; set by every SqlOpen
    TSQLDatabazeInfo Info;
    std::int32_t ColumnCount = 0; // at most 255
    std::int32_t RowCount = 0;
    std::array<TSQLPolozka, kSqlMaxColumns + 1> Columns;
    TSQLSeznamSloupcu BlobColumns, PrimaryColumns, UniqueColumns, NotNullColumns;
    TSQL_Login QueryLog, ErrorLog, SlowLog;
    TLokalniSQLServer Server;
    MYSQL* Handle = nullptr;
    MYSQL_FIELD* Fields = nullptr;
    MYSQL_RES* Result = nullptr;
    std::vector<MYSQL_ROW> Rows;        // cells of each fetched row, valid until the result goes
    std::vector<std::uint32_t> Lengths; // RowCount × ColumnCount cell lengths, row by row
    double LastDuration = 0;            // seconds of the last statement
    std::int32_t ProgressDepth = 0;
    TSQLKodovaniCestiny Charset;
    // An operation is under way (the window keeps handling events while it waits for the server).
    bool Working = false;
};

// The process-wide connection.
extern TSQL Databaze;

// 0 on success; 1, 3, 4 (connection), 11 (no database name), 12 (the open database would not
// close), 13 (lists), 101 (database selection), 1000 (cancelled by the user). `error` receives the
// text of the failure. While another operation of the same connection is under way (called from
// an event handled meanwhile) Open gives 12, Query 2 and Close 1 without touching the connection.
//
// Every call waits at most the times of Servery.ini's [Databaze] (CasPripojeni for connecting,
// CasOdpovedi for each exchange with the server); the window keeps painting while it waits.
int SqlOpen(TSQL& sql, const std::string& host, const std::string& user, std::string& error,
            std::int32_t port, const std::string& database, const std::string& password);
// 0 on success, else 1 to 5. On success the counts, Columns and the column lists describe the
// result.
int SqlQuery(TSQL& sql, const std::string& statement);
// The cell's bytes; empty for NULL or a position outside the result.
std::string SqlValue(const TSQL& sql, int row, int column);
// 0, 1 (closing failed) or 2 (releasing the rows failed).
int SqlClose(TSQL& sql);

// Tries a login at a server with no database chosen: one connection attempt that waits at most
// these times (connecting, then each exchange), closed at once; the local server is never started
// for it and `Databaze` is not touched. The window keeps painting meanwhile. 0 when the server
// accepted the login; otherwise the client's error number (1045 the login refused, 2002 and 2003
// nothing answered or not in time, 2005 the host unknown, 2013 the connection broke), with the
// client's text in `error`; -1 without the client library.
int SqlTryLogin(const std::string& host, std::int32_t port, const std::string& user,
                const std::string& password, int connectSeconds, int answerSeconds,
                std::string& error);

// A value as an SQL string literal, quotes included, escaped by the client library for the
// open connection's character set: O'Brien → 'O\'Brien'. Without a connection the bytes are
// escaped for a single-byte character set.
std::string SqlQuote(const TSQL& sql, const std::string& value);

// The type text of a client type code (only the low byte counts), e.g. "DECIMAL (5,2)".
std::string SqlTypeText(unsigned int type, std::int32_t length, std::int32_t decimals);
// "PRI", "UNIQUE", "NOTNULL" or "" for the client's column flags.
std::string SqlKeyText(unsigned int flags);

// True for a statement that only reads (SELECT, SHOW, DESCRIBE, DESC, EXPLAIN, after blanks,
// comments and opening parentheses): one that may be sent again after a lost connection.
bool SqlIsReadStatement(const std::string& statement);

// Sends the six character-set statements; returns the bits of those that failed.
int SqlSetCharset(TSQL& sql);
