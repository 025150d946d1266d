#pragma once
// Trying a source of the SERVERY page with the values in the dialog, through the same code the
// kinds use: a page download, a database login, an FTP login. Each ends within its own waits
// (the download times of the page, the database times of the page, the FTP watchdog) and keeps
// the window painting meanwhile. The result says in Czech what answered and what did not.

#include "common/servers.h"

#include <string>

struct TSourceCheck {
    bool ok = false;    // the source did what the program needs of it
    std::string text;   // one or two Czech sentences (Windows-1250)
    std::string detail; // the server's or client's own words, when there are any (may be empty)
};

// The page at the address (a scheme and host, "/" added); with a user, the login goes in front of
// "www." as the portal's downloads send it.
TSourceCheck CheckWebSource(const std::string& address, const std::string& user,
                            const std::string& password, const TServeryWeb& waits);

// A login at the database server, without choosing a database.
TSourceCheck CheckDatabaseSource(const TServer& server, const TServeryDatabaze& waits);

// A login at the FTP server and a change into the update folder.
TSourceCheck CheckUpdateSource(const TServeryAktualizace& server);
