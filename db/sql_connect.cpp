// Opening and closing the connection: connection attempts, starting the local server, the
// character set and the database selection.

#include "cp1250.h"
#include "mysql_binding.h"
#include "sql_internal.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

TSQL Databaze;

namespace {

const std::string kQuote = "\"";

std::string OpeningText(const std::string& database, const std::string& step) {
    return std::string("Otevírá se databáze "_cz) + kQuote + database + kQuote + "... (" + step +
           ")";
}

// One connection attempt on a fresh handle (the previous one is closed). The client's error
// number, 0 on success.
unsigned int Attempt(TSQL& sql, const std::string& host, const std::string& user,
                     const std::string& password, const std::string& database, std::int32_t port) {
    TMySqlBinding& my = MySqlClient();
    SqlFreeResult(sql);
    if (sql.Handle) my.mysql_close(sql.Handle);
    sql.Handle = my.mysql_init(nullptr);
    if (!sql.Handle) return 2008; // out of memory
    // A server that never answers must not hold the window for minutes.
    const unsigned int timeout = 10;
    my.mysql_options(sql.Handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    ++my.connectCalls;
    my.mysql_real_connect(sql.Handle, host.c_str(), user.c_str(), password.c_str(),
                          database.c_str(), static_cast<unsigned int>(port), nullptr, 0);
    return my.mysql_errno(sql.Handle);
}

// Calls mysql_select_db until it succeeds (at most five calls), then once more for the verdict.
int SelectDatabase(TSQL& sql, const std::string& database, std::string& error) {
    TMySqlBinding& my = MySqlClient();
    SqlProgressScope progress(sql, OpeningText(database, "attach"));
    for (int i = 0; i < 5; ++i)
        if (my.mysql_select_db(sql.Handle, database.c_str()) == 0) break;
    if (my.mysql_select_db(sql.Handle, database.c_str()) == 0) return 0;
    error = SqlClientError(sql);
    sql.Info = TSQLDatabazeInfo{};
    return 1;
}

} // namespace

SqlCursor::SqlCursor(const TSQL& sql) {
    if (!sql.WaitCursor) return;
    const QCursor* current = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                 ? QGuiApplication::overrideCursor()
                                 : nullptr;
    if (current && current->shape() == Qt::WaitCursor) return;
    cursor_.emplace();
}

std::string SqlClientError(const TSQL& sql) {
    const char* text = sql.Handle ? MySqlClient().mysql_error(sql.Handle) : nullptr;
    return text ? text : "";
}

void SqlProcessMessages() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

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
    if (my.Status() != TMySqlBinding::Ready) return;
    SqlFreeResult(*this);
    if (Handle) my.mysql_close(Handle);
    Handle = nullptr;
}

int SqlSetCharset(TSQL& sql) {
    sql.Charset = {"cp1250", "cp1250", "cp1250", "cp1250", "cp1250", "cp1250_general_ci"};
    const std::pair<const char*, const std::string*> statements[] = {
        {"SET NAMES ", &sql.Charset.Names},
        {"SET CHARACTER_SET ", &sql.Charset.CharacterSet},
        {"SET CHARACTER_SET_CLIENT=", &sql.Charset.Client},
        {"SET CHARACTER_SET_CONNECTION=", &sql.Charset.Connection},
        {"SET CHARACTER_SET_RESULTS=", &sql.Charset.Results},
        {"SET COLLATION_CONNECTION=", &sql.Charset.Collation},
    };
    int failed = 0;
    for (int i = 0; i < 6; ++i) {
        if (statements[i].second->empty()) continue;
        const std::string statement = statements[i].first + *statements[i].second;
        if (!sql.Handle || MySqlClient().mysql_query(sql.Handle, statement.c_str()) != 0)
            failed |= 1 << i;
    }
    return failed;
}

int SqlConnect(TSQL& sql, const std::string& host, const std::string& user,
               const std::string& password, const std::string& database, std::int32_t port,
               std::string& error) {
    SqlProgressScope connecting(sql, OpeningText(database, "connect"));
    unsigned int rc = Attempt(sql, host, user, password, database, port);
    connecting.Pop();
    if (rc != 0) {
        error = SqlClientError(sql);
        SqlProgressScope searching(sql, std::string("Hledá se SQL server..."_cz));
        ShowCancelButton(sql);
        std::string startMessage;
        const int started = SqlStartLocalServer(sql.Server, startMessage);
        if (started != 0) return started;
        for (int n = 1; n <= 3 && rc != 0; ++n) {
            ProgressSetText(sql,
                            OpeningText(database, "connect: " + std::to_string(n) + ". pokus"));
            ShowCancelButton(sql);
            if (ProgressTakeCancelled(sql)) {
                error = std::string("Uživatel stornoval..."_cz);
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
    SqlSetCharset(sql);
    return 0;
}

int SqlOpen(TSQL& sql, const std::string& host, const std::string& user, std::string& error,
            std::int32_t port, const std::string& database, const std::string& password) {
    sql.WaitCursor = true;
    SqlCursor cursor(sql);
    if (database.empty()) {
        error = "DB=\"\"";
        return 11;
    }
    if (!sql.Info.Database.empty()) {
        const std::string old = sql.Info.Database;
        if (SqlClose(sql) != 0) {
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
        if (sql.Handle) my.mysql_close(sql.Handle);
        sql.Handle = nullptr;
        return rc;
    }

    const char* hostInfo = my.mysql_get_host_info(sql.Handle);
    std::string hostText = hostInfo ? hostInfo : "";
    sql.Info.Host = hostText.substr(0, hostText.find(' '));
    sql.Info.Database = database;
    sql.Info.User = user;
    sql.Info.Password = password;
    sql.Info.Port = port;

    if (SelectDatabase(sql, database, error) != 0) return 101;

    sql.Rows.clear();
    sql.Lengths.clear();
    sql.RowCount = 0;
    sql.ColumnCount = 0;
    for (TSQL_Login* log : {&sql.QueryLog, &sql.ErrorLog, &sql.SlowLog}) ArmSqlLog(*log);
    return 0;
}

int SqlClose(TSQL& sql) {
    SqlCursor cursor(sql);
    SqlProgressScope closing(sql, std::string("Zavírá se databáze..."_cz));
    TMySqlBinding& my = MySqlClient();
    const bool open = !sql.Info.Database.empty();
    sql.Info = TSQLDatabazeInfo{};
    // A connection whose database selection failed is released here as well.
    if (my.Status() == TMySqlBinding::Ready) {
        SqlFreeResult(sql);
        if (sql.Handle) my.mysql_close(sql.Handle);
    }
    sql.Handle = nullptr;
    sql.RowCount = 0;
    sql.ColumnCount = 0;
    if (open)
        for (TSQL_Login* log : {&sql.QueryLog, &sql.ErrorLog, &sql.SlowLog})
            if (!log->FileName.empty()) DisarmSqlLog(*log);
    return 0;
}
