// Opening and closing the connection: connection attempts, starting the local server, the
// character set and the database selection.

#include "common/cp1250.h"
#include "common/servers.h"
#include "db/mysql_binding.h"
#include "db/sql_internal.h"

#include <QCoreApplication>

// A connection object at namespace scope. At program exit ~TSQL closes whatever handle or result
// it still holds, but only while the client library is still Ready.
TSQL Databaze;

namespace {

const std::string kQuote = "\"";

// The caption for one opening step. For database "data" and step "attach" it reads: Otevírá se
// databáze "data"... (attach).
std::string OpeningText(const std::string& database, const std::string& step) {
    return std::string("Otevírá se databáze "_cz) + kQuote + database + kQuote + "... (" + step +
           ")";
}

// One connection attempt on a fresh handle (the previous one is closed), with no database chosen
// when `database` is empty. The client's error number, 0 on success.
unsigned int Attempt(TSQL& sql, const std::string& host, const std::string& user,
                     const std::string& password, const std::string& database, std::int32_t port,
                     const TServeryDatabaze& wait = Servers().Databaze) {
    TMySqlBinding& my = MySqlClient();
    // The old result belongs to the old handle, so it is freed before that handle is closed on the
    // worker. The TSQL forgets the handle first, so nothing on this thread touches it while the
    // worker owns it.
    SqlFreeResult(sql);
    MYSQL* previous = sql.Handle;
    sql.Handle = nullptr;
    // A server that never answers must not hold the window for minutes, neither while connecting
    // nor in the middle of a statement.
    const unsigned int connectTimeout = static_cast<unsigned int>(wait.CasPripojeni);
    const unsigned int answerTimeout = static_cast<unsigned int>(wait.CasOdpovedi);
    // Counts every attempt, failed or not, including the one made by SqlTryLogin.
    ++my.connectCalls;
    unsigned int rc = 0;
    MYSQL* handle = nullptr; // the worker's until the attempt is over
    // Closing, init, options and connect all run on the worker. The window's event loop keeps
    // running through a slow connect. SqlRunBlocking does not return before the lambda does, so
    // the captured references stay valid.
    SqlRunBlocking([&] {
        if (previous) my.mysql_close(previous);
        handle = my.mysql_init(nullptr);
        if (!handle) {
            rc = 2008; // out of memory
            return;
        }
        // Options only take effect when they are set before mysql_real_connect. The read and write
        // limits both use CasOdpovedi.
        my.mysql_options(handle, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
        my.mysql_options(handle, MYSQL_OPT_READ_TIMEOUT, &answerTimeout);
        my.mysql_options(handle, MYSQL_OPT_WRITE_TIMEOUT, &answerTimeout);
        my.mysql_real_connect(handle, host.c_str(), user.c_str(), password.c_str(),
                              database.empty() ? nullptr : database.c_str(),
                              static_cast<unsigned int>(port), nullptr, 0);
        // The number comes from the handle, not from mysql_real_connect's return value, so rc is 0
        // exactly when the connect succeeded.
        rc = my.mysql_errno(handle);
    });
    // The handle is kept even after a failed connect, so SqlClientError can still read its
    // message. The callers close it.
    sql.Handle = handle;
    return rc;
}

// Whether a failed first connection may be cured by starting the server of this computer: only
// when it is the local server that is asked for and nothing answered there (a server that
// refused the login runs already).
bool MayStartLocalServer(const std::string& host, unsigned int error) {
    // For example, 2003 with a local host allows starting the server. Any other number, or a
    // remote host, does not.
    const bool nothingListens = error == 2002 || error == 2003; // no socket, connection refused
    return nothingListens && IsLocalSqlHost(host);
}

// Calls mysql_select_db until it succeeds (at most five calls), then once more for the verdict.
int SelectDatabase(TSQL& sql, const std::string& database, std::string& error) {
    TMySqlBinding& my = MySqlClient();
    // The scope pushes the "attach" caption and pops it again on every return path.
    SqlProgressScope progress(sql, OpeningText(database, "attach"));
    const bool selected = SqlWait([&] {
        // The loop stops at the first success. On the usual path mysql_select_db therefore runs
        // twice: once in the loop and once for the result.
        for (int i = 0; i < 5; ++i)
            if (my.mysql_select_db(sql.Handle, database.c_str()) == 0) break;
        return my.mysql_select_db(sql.Handle, database.c_str()) == 0;
    });
    if (selected) return 0;
    // The error text is read before Info is cleared. With Info cleared, no database counts as
    // open. The handle stays until SqlCloseConnection releases it.
    error = SqlClientError(sql);
    sql.Info = TSQLDatabazeInfo{};
    return 1;
}

} // namespace

SqlCursor::SqlCursor(const TSQL& sql) {
    // When a busy indicator already shows, the optional stays empty and no second cursor is made.
    if (!sql.WaitCursor || BusyShown()) return;
    cursor_.emplace();
}

std::string SqlClientError(const TSQL& sql) {
    // Without a handle, or without text from the client, the result is an empty string rather than
    // a null.
    const char* text = sql.Handle ? MySqlClient().mysql_error(sql.Handle) : nullptr;
    return text ? text : "";
}

void SqlProcessMessages() {
    // Without a Qt application object there is no event loop to pump.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// Rows and Fields point into the result's memory, so they are cleared before mysql_free_result
// releases it.
void SqlFreeResult(TSQL& sql) {
    sql.Rows.clear();
    sql.Lengths.clear();
    sql.Fields = nullptr;
    if (sql.Result) MySqlClient().mysql_free_result(sql.Result);
    sql.Result = nullptr;
}

TSQL::~TSQL() {
    if (!Handle && !Result) return;
    TMySqlBinding& my = MySqlClient();
    // Without a Ready library the client's functions cannot be called, so the handle is left
    // alone.
    if (my.Status() != TMySqlBinding::Ready) return;
    SqlFreeResult(*this);
    if (Handle) my.mysql_close(Handle);
    Handle = nullptr;
}

int SqlSetCharset(TSQL& sql) {
    // All six settings are cp1250. An empty entry would be skipped in the loop below.
    sql.Charset = {"cp1250", "cp1250", "cp1250", "cp1250", "cp1250", "cp1250_general_ci"};
    const std::pair<const char*, const std::string*> statements[] = {
        {"SET NAMES ", &sql.Charset.Names},
        {"SET CHARACTER_SET ", &sql.Charset.CharacterSet},
        {"SET CHARACTER_SET_CLIENT=", &sql.Charset.Client},
        {"SET CHARACTER_SET_CONNECTION=", &sql.Charset.Connection},
        {"SET CHARACTER_SET_RESULTS=", &sql.Charset.Results},
        {"SET COLLATION_CONNECTION=", &sql.Charset.Collation},
    };
    // Bit i of the result marks statement i as failed. For example, without a handle all six fail
    // and the result is 63.
    return SqlWait([&] {
        int failed = 0;
        for (int i = 0; i < 6; ++i) {
            if (statements[i].second->empty()) continue;
            const std::string statement = statements[i].first + *statements[i].second;
            if (!sql.Handle || MySqlClient().mysql_query(sql.Handle, statement.c_str()) != 0)
                failed |= 1 << i;
        }
        return failed;
    });
}

int SqlConnect(TSQL& sql, const std::string& host, const std::string& user,
               const std::string& password, const std::string& database, std::int32_t port,
               std::string& error) {
    SqlProgressScope connecting(sql, OpeningText(database, "connect"));
    unsigned int rc = Attempt(sql, host, user, password, database, port);
    // Popped before the retry branch, so the "connect" caption does not stay beneath the search
    // caption.
    connecting.Pop();
    if (rc != 0) {
        error = SqlClientError(sql);
        SqlProgressScope searching(sql, std::string("Hledá se SQL server..."_cz));
        ShowCancelButton(sql);
        if (MayStartLocalServer(host, rc)) {
            // Not started when a server already works on its data folder: the attempts below
            // wait for that one.
            std::string startMessage;
            const int started = SqlStartLocalServer(sql.Server, startMessage);
            // A start result of 1 or 3 ends the opening with that same number. Any other result
            // falls through to the retries.
            if (started == 1 || started == 3) return started;
        }
        // Up to three further attempts, each shown as "n. pokus" and preceded by a check for
        // Cancel. If the second one succeeds, rc is 0 and the loop ends before the third.
        for (int n = 1; n <= 3 && rc != 0; ++n) {
            ProgressSetText(sql,
                            OpeningText(database, "connect: " + std::to_string(n) + ". pokus"));
            ShowCancelButton(sql);
            if (ProgressTakeCancelled(sql)) {
                error = std::string("Uživatel stornoval..."_cz);
                // 1000 marks cancelling by the user, apart from the failures 1, 3 and 4.
                return 1000;
            }
            rc = Attempt(sql, host, user, password, database, port);
            SqlProcessMessages();
        }
        if (rc != 0) {
            error = SqlClientError(sql);
            return 4;
        }
    }
    // Character set failures are not reported; the connection still counts as open.
    SqlSetCharset(sql);
    return 0;
}

int SqlOpen(TSQL& sql, const std::string& host, const std::string& user, std::string& error,
            std::int32_t port, const std::string& database, const std::string& password) {
    SqlWorkingScope working(sql);
    // A call made from an event while the connection waits is refused with 12, the same code as a
    // failed close. The name shown is the open database, else the requested one.
    if (working.busy) {
        error = "DB=" + (sql.Info.Database.empty() ? database : sql.Info.Database) +
                std::string(" (nelze zavřít)"_cz);
        return 12;
    }
    // Set before the cursor scope, so this open shows the wait cursor.
    sql.WaitCursor = true;
    SqlCursor cursor(sql);
    if (database.empty()) {
        error = "DB=\"\"";
        return 11;
    }
    if (!sql.Info.Database.empty()) {
        // Closing resets Info, so the name is copied for the message first.
        const std::string old = sql.Info.Database;
        if (SqlCloseConnection(sql) != 0) {
            error = "DB=" + old + std::string(" (nelze zavřít)"_cz);
            return 12;
        }
    }
    TMySqlBinding& my = MySqlClient();
    if (my.Status() != TMySqlBinding::Ready) {
        error = std::string("Knihovna klienta MySQL (libmariadb.so.3) chybí nebo je neúplná..."_cz);
        return 1;
    }
    const int rc = SqlConnect(sql, host, user, password, database, port, error);
    if (rc != 0) {
        // The handle Attempt left behind, possibly unconnected, is closed on the worker, so no
        // half-made connection remains.
        if (sql.Handle) SqlRunBlocking([&] { my.mysql_close(sql.Handle); });
        sql.Handle = nullptr;
        return rc;
    }

    const char* hostInfo = my.mysql_get_host_info(sql.Handle);
    std::string hostText = hostInfo ? hostInfo : "";
    // Only the first word of the host info is kept: "Localhost via UNIX socket" gives "Localhost",
    // which ReExecute turns back into lower case.
    sql.Info.Host = hostText.substr(0, hostText.find(' '));
    sql.Info.Database = database;
    sql.Info.User = user;
    sql.Info.Password = password;
    sql.Info.Port = port;

    // On 101 the handle stays with Info cleared; SqlCloseConnection releases it later.
    if (SelectDatabase(sql, database, error) != 0) return 101;

    sql.Rows.clear();
    sql.Lengths.clear();
    sql.RowCount = 0;
    sql.ColumnCount = 0;
    // Each log that has a file name is armed: its threshold is set and an oversized file is moved
    // aside.
    for (TSQL_Login* log : {&sql.QueryLog, &sql.ErrorLog, &sql.SlowLog}) ArmSqlLog(*log);
    return 0;
}

int SqlClose(TSQL& sql) {
    const SqlWorkingScope working(sql);
    // Unlike SqlCloseConnection, this refuses with 1 while another operation runs.
    if (working.busy) return 1;
    return SqlCloseConnection(sql);
}

int SqlCloseConnection(TSQL& sql) {
    SqlCursor cursor(sql);
    SqlProgressScope closing(sql, std::string("Zavírá se databáze..."_cz));
    TMySqlBinding& my = MySqlClient();
    // Read before Info is reset; it decides below whether the logs are disarmed.
    const bool open = !sql.Info.Database.empty();
    sql.Info = TSQLDatabazeInfo{};
    // A connection whose database selection failed is released here as well.
    if (my.Status() == TMySqlBinding::Ready) {
        SqlFreeResult(sql);
        // Closing says goodbye to the server: a write, bounded by the write timeout.
        if (sql.Handle) SqlRunBlocking([&] { my.mysql_close(sql.Handle); });
    }
    // The handle is forgotten even when the library is not Ready.
    sql.Handle = nullptr;
    sql.RowCount = 0;
    sql.ColumnCount = 0;
    // DisarmSqlLog clears the file name, so each log stays off until a name is set again.
    if (open)
        for (TSQL_Login* log : {&sql.QueryLog, &sql.ErrorLog, &sql.SlowLog})
            if (!log->FileName.empty()) DisarmSqlLog(*log);
    return 0;
}

int SqlTryLogin(const std::string& host, std::int32_t port, const std::string& user,
                const std::string& password, int connectSeconds, int answerSeconds,
                std::string& error) {
    TMySqlBinding& my = MySqlClient();
    if (my.Status() != TMySqlBinding::Ready) {
        error = std::string(kMySqlClientMissing);
        return -1;
    }
    // A local connection: the login test never touches another TSQL. Its destructor finds no
    // handle, because it is closed below.
    TSQL sql;
    TServeryDatabaze wait;
    wait.CasPripojeni = connectSeconds;
    wait.CasOdpovedi = answerSeconds;
    // An empty database tests the login without choosing one. The timeouts come from the
    // arguments, not from Servers().
    const unsigned int rc = Attempt(sql, host, user, password, "", port, wait);
    error = rc != 0 ? SqlClientError(sql) : std::string();
    if (sql.Handle) SqlRunBlocking([&] { my.mysql_close(sql.Handle); });
    sql.Handle = nullptr;
    // 0 on success, otherwise the client's error number; -1 comes only from a missing library.
    return static_cast<int>(rc);
}
