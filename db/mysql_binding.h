#pragma once
// The MySQL client library, loaded at run time: the MariaDB Connector/C (libmariadb.so.3), else a
// MySQL client (libmysqlclient.so.21). The program depends on neither at link time; a kind checks
// `MySqlClient().Status() == 3` before it opens a database.

#include <mysql.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/cp1250.h"

// The client library the dynamic loader is asked for first (Debian's libmariadb3).
inline constexpr char kMySqlClientLibrary[] = "libmariadb.so.3";

// The one announcement of every database kind when the client library cannot be used: it names
// the file this program loads, so that the user knows what to install.
inline constexpr std::string_view kMySqlClientMissing =
    "Chybí knihovna klienta MySQL (libmariadb.so.3)..."_cz;

class TMySqlBinding {
public:
    // Load status.
    enum : int {
        NotLoaded = 0,      // Load() was not called yet
        LibraryMissing = 1, // no candidate library could be loaded
        EntryMissing = 2,   // a library was loaded, some entry point is missing
        Ready = 3,          // all entry points present
    };

    TMySqlBinding() = default;
    ~TMySqlBinding();
    TMySqlBinding(const TMySqlBinding&) = delete;
    TMySqlBinding& operator=(const TMySqlBinding&) = delete;

    // Loads the first library of `names` that the dynamic loader finds and looks up every entry
    // point. Loading again releases the previous library first. Returns the status.
    int Load(std::initializer_list<const char*> names = {kMySqlClientLibrary,
                                                         "libmysqlclient.so.21"});
    void Unload();
    int Status() const { return status_; }
    // The file name of the loaded library ("" when none).
    const std::string& LibraryName() const { return libraryName_; }

    // Entry points, valid when Status() is Ready.
    MYSQL* (*mysql_init)(MYSQL*) = nullptr;
    MYSQL* (*mysql_real_connect)(MYSQL*, const char*, const char*, const char*, const char*,
                                 unsigned int, const char*, unsigned long) = nullptr;
    unsigned int (*mysql_errno)(MYSQL*) = nullptr;
    const char* (*mysql_error)(MYSQL*) = nullptr;
    const char* (*mysql_get_host_info)(MYSQL*) = nullptr;
    int (*mysql_select_db)(MYSQL*, const char*) = nullptr;
    int (*mysql_query)(MYSQL*, const char*) = nullptr;
    MYSQL_RES* (*mysql_store_result)(MYSQL*) = nullptr;
    my_ulonglong (*mysql_num_rows)(MYSQL_RES*) = nullptr;
    unsigned int (*mysql_num_fields)(MYSQL_RES*) = nullptr;
    MYSQL_FIELD* (*mysql_fetch_fields)(MYSQL_RES*) = nullptr;
    MYSQL_ROW (*mysql_fetch_row)(MYSQL_RES*) = nullptr;
    unsigned long* (*mysql_fetch_lengths)(MYSQL_RES*) = nullptr;
    void (*mysql_free_result)(MYSQL_RES*) = nullptr;
    void (*mysql_close)(MYSQL*) = nullptr;
    unsigned long (*mysql_real_escape_string)(MYSQL*, char*, const char*, unsigned long) = nullptr;
    int (*mysql_options)(MYSQL*, enum mysql_option, const void*) = nullptr;

    // Calls of mysql_real_connect since loading (the connection attempts made).
    int connectCalls = 0;

private:
    void ClearEntries();

    void* handle_ = nullptr;
    int status_ = NotLoaded;
    std::string libraryName_;
};

// The process-wide binding. The first call loads the library with the default names; it is
// released at program end.
TMySqlBinding& MySqlClient();
