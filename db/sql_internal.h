#pragma once
// Pieces the access layer's sources share.

#include "common/wait_cursor.h"
#include "db/sql.h"
#include "db/sql_progress.h"

#include <functional>
#include <optional>
#include <string>

// The SQL wait cursor for one operation, when the connection asks for it and none shows yet.
class SqlCursor {
public:
    explicit SqlCursor(const TSQL& sql);

private:
    std::optional<WaitCursor> cursor_;
};

// One progress message, popped when the scope ends unless popped before.
class SqlProgressScope {
public:
    SqlProgressScope(TSQL& sql, const std::string& message) : sql_(sql) {
        ProgressPush(sql_, message);
    }
    ~SqlProgressScope() { Pop(); }
    SqlProgressScope(const SqlProgressScope&) = delete;
    SqlProgressScope& operator=(const SqlProgressScope&) = delete;
    void Pop() {
        if (!popped_) ProgressPop(sql_);
        popped_ = true;
    }

private:
    TSQL& sql_;
    bool popped_ = false;
};

// Connects with the stored or given values, sets the character set; 0, 1, 3, 4 or 1000.
int SqlConnect(TSQL& sql, const std::string& host, const std::string& user,
               const std::string& password, const std::string& database, std::int32_t port,
               std::string& error);

// Frees the current result and forgets its rows.
void SqlFreeResult(TSQL& sql);

// The client's text of the last failure ("" without a connection).
std::string SqlClientError(const TSQL& sql);

// Lets pending window messages run.
void SqlProcessMessages();

// Runs a blocking client call on a worker thread and keeps the window's event loop running until
// it returns, so the window paints and its timers fire meanwhile. The connection's handle belongs
// to the worker for that time; the public operations refuse to start on a connection that is at
// work (TSQL::Working).
void SqlRunBlocking(const std::function<void()>& call);

// SqlRunBlocking for a call with a result.
template <class Call> auto SqlWait(Call call) -> decltype(call()) {
    decltype(call()) result{};
    SqlRunBlocking([&] { result = call(); });
    return result;
}

// Marks the connection at work for one public operation. `busy` is true when it already was
// (a call from an event handled while the connection waits for its server).
class SqlWorkingScope {
public:
    explicit SqlWorkingScope(TSQL& sql) : sql_(sql), busy(sql.Working) { sql_.Working = true; }
    ~SqlWorkingScope() {
        if (!busy) sql_.Working = false;
    }
    SqlWorkingScope(const SqlWorkingScope&) = delete;
    SqlWorkingScope& operator=(const SqlWorkingScope&) = delete;

private:
    TSQL& sql_;

public:
    const bool busy;
};

// Closes without the check for a running operation (SqlOpen closes the previous database).
int SqlCloseConnection(TSQL& sql);
