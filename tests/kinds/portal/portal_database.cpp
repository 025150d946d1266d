/*
 * Makes and fills the test databases through a connection to the server's test database. Connect
 * gives false when Server() is not ok. Run records a test failure, with the statement, on any
 * nonzero result. MakeDatabase drops and creates the database on one connection. RunScript then
 * opens another, selects the database and sends the script one statement at a time.
 */
#include "tests/kinds/portal/portal_database.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/cp1250.h"
#include "db/sql.h"
#include "tests/support/temp_dir.h"

namespace {

// A connection to the server's own test database, for making and dropping others.
bool Run(TSQL& sql, const std::string& statement) {
    const int rc = SqlQuery(sql, statement);
    EXPECT_EQ(rc, 0) << statement;
    return rc == 0;
}

bool Connect(TSQL& sql) {
    std::string error;
    // With no server this returns false without recording a failure.
    if (!Server().ok) return false;
    const int rc = OpenTestDatabase(sql, error);
    EXPECT_EQ(rc, 0) << error;
    return rc == 0;
}

} // namespace

bool DropDatabase(const std::string& database) {
    TSQL sql;
    return Connect(sql) && Run(sql, "DROP DATABASE IF EXISTS `" + database + "`");
}

bool MakeDatabase(const std::string& database, const std::string& script) {
    {
        // The scope closes this connection before RunScript opens its own.
        TSQL sql;
        if (!Connect(sql) || !Run(sql, "DROP DATABASE IF EXISTS `" + database + "`") ||
            !Run(sql, "CREATE DATABASE `" + database + "` CHARACTER SET utf8mb4"))
            return false;
    }
    return RunScript(database, script);
}

bool RunScript(const std::string& database, const std::string& script) {
    TSQL sql;
    if (!Connect(sql) || !Run(sql, "USE `" + database + "`")) return false;
    std::istringstream lines(script);
    std::string line, statement;
    while (std::getline(lines, line)) {
        // Blank lines and lines whose first non-blank text is "--" are skipped whole.
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 2, "--") == 0) continue;
        // A comment after the values ends the line (no value of the scripts holds " --").
        if (const auto comment = line.find(" --"); comment != std::string::npos)
            line.resize(comment);
        // Lines gather, with newlines, until one ends in ";" (trailing spaces, tabs and CR
        // ignored). Only then is the statement converted to Windows-1250 and sent. Lines after the
        // last ";" are never sent.
        statement += line + "\n";
        const auto end = line.find_last_not_of(" \t\r");
        if (end != std::string::npos && line[end] == ';') {
            if (!Run(sql, Utf8ToCp1250(statement))) return false;
            statement.clear();
        }
    }
    return true;
}

std::string PortalFixtureScript() {
    // The bytes are returned unchanged, as UTF-8, and RunScript converts them.
    return ReadBytes(TestDataDir() / "kinds" / "portal" / "fixtures" / "marela.sql");
}
