/*
 * Loads a MySQL client library at run time and fills the object's function pointers from it. Load
 * tries the given names in order, keeps the first that opens, and reports LibraryMissing,
 * EntryMissing or Ready; Unload undoes all of it. MySqlClient creates one binding on first use and
 * loads it with the default names.
 */
#include "db/mysql_binding.h"

#include <dlfcn.h>

#include "platform/dynamic_symbol.h"

TMySqlBinding::~TMySqlBinding() {
    Unload();
}

void TMySqlBinding::ClearEntries() {
    mysql_init = nullptr;
    mysql_real_connect = nullptr;
    mysql_errno = nullptr;
    mysql_error = nullptr;
    mysql_get_host_info = nullptr;
    mysql_select_db = nullptr;
    mysql_query = nullptr;
    mysql_store_result = nullptr;
    mysql_num_rows = nullptr;
    mysql_num_fields = nullptr;
    mysql_fetch_fields = nullptr;
    mysql_fetch_row = nullptr;
    mysql_fetch_lengths = nullptr;
    mysql_free_result = nullptr;
    mysql_close = nullptr;
    mysql_real_escape_string = nullptr;
    mysql_options = nullptr;
}

int TMySqlBinding::Load(std::initializer_list<const char*> names) {
    // Unload resets status, name, entries and connectCalls, so a failed reload leaves nothing of
    // the previous library.
    Unload();
    for (const char* name : names) {
        // RTLD_NOW resolves the library's own references at load, so a broken file fails here;
        // RTLD_NODELETE keeps it mapped after dlclose.
        handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (handle_) {
            libraryName_ = name;
            break;
        }
    }
    if (!handle_) {
        status_ = LibraryMissing;
        return status_;
    }
    // &= runs every lookup even after one fails; any failure gives EntryMissing.
    bool all = true;
    all &= ResolveSymbol(handle_, "mysql_init", mysql_init);
    all &= ResolveSymbol(handle_, "mysql_real_connect", mysql_real_connect);
    all &= ResolveSymbol(handle_, "mysql_errno", mysql_errno);
    all &= ResolveSymbol(handle_, "mysql_error", mysql_error);
    all &= ResolveSymbol(handle_, "mysql_get_host_info", mysql_get_host_info);
    all &= ResolveSymbol(handle_, "mysql_select_db", mysql_select_db);
    all &= ResolveSymbol(handle_, "mysql_query", mysql_query);
    all &= ResolveSymbol(handle_, "mysql_store_result", mysql_store_result);
    all &= ResolveSymbol(handle_, "mysql_num_rows", mysql_num_rows);
    all &= ResolveSymbol(handle_, "mysql_num_fields", mysql_num_fields);
    all &= ResolveSymbol(handle_, "mysql_fetch_fields", mysql_fetch_fields);
    all &= ResolveSymbol(handle_, "mysql_fetch_row", mysql_fetch_row);
    all &= ResolveSymbol(handle_, "mysql_fetch_lengths", mysql_fetch_lengths);
    all &= ResolveSymbol(handle_, "mysql_free_result", mysql_free_result);
    all &= ResolveSymbol(handle_, "mysql_close", mysql_close);
    all &= ResolveSymbol(handle_, "mysql_real_escape_string", mysql_real_escape_string);
    all &= ResolveSymbol(handle_, "mysql_options", mysql_options);
    status_ = all ? Ready : EntryMissing;
    return status_;
}

void TMySqlBinding::Unload() {
    // Entries are cleared before dlclose so no pointer into the released library stays in the
    // object.
    ClearEntries();
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
    libraryName_.clear();
    status_ = NotLoaded;
    connectCalls = 0;
}

TMySqlBinding& MySqlClient() {
    // Never destroyed: connections closed at program end still call into it.
    static TMySqlBinding* const binding = [] {
        // The static is initialised once even under concurrent first calls, so one binding is
        // created.
        auto* b = new TMySqlBinding;
        b->Load();
        return b;
    }();
    return *binding;
}
