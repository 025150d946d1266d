#pragma once
// Pieces the access layer's sources share.

#include "sql.h"
#include "sql_progress.h"
#include "wait_cursor.h"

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
