#pragma once
// The portal databases of the tests on the private MariaDB server: made afresh from a script of
// statements (UTF-8 in the file, sent in Windows-1250 as the program sends its text).

#include <filesystem>
#include <string>

#include "tests/db/db_test_support.h"

// Drops `database` when it exists, creates it and runs the statements of `script` in it (each
// ends with ";" at the end of a line, "--" starts a comment). False on failure.
bool MakeDatabase(const std::string& database, const std::string& script);
// Runs the statements of `script` in `database`, as MakeDatabase does.
bool RunScript(const std::string& database, const std::string& script);
bool DropDatabase(const std::string& database);

// The portal fixture of this folder's fixtures/marela.sql.
std::string PortalFixtureScript();
