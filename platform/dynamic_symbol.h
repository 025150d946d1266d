#pragma once
// Libraries loaded at run time (the MySQL client, libcurl, ALSA): one entry point looked up by
// name. Modules of the program's own (the browser, the printer, the SVG renderer): a table of
// entry points that one exported function gives.

#include <dlfcn.h>

#include <string>

// Points `target` at the symbol `name` of the loaded library; false when the library lacks it.
template <typename F> bool ResolveSymbol(void* handle, const char* name, F& target) {
    target = reinterpret_cast<F>(dlsym(handle, name));
    return target != nullptr;
}

// Loads the module `file` for the rest of the process (what a module registers as it loads stays
// in use) and returns the table its exported function `entry` gives, when the table's `version`
// is `version`. Null otherwise, the module let go again; `error`, when given, then says why: the
// loader's reason, or that the module is of another version.
template <typename Table>
const Table* LoadModuleTable(const char* file, const char* entry, int version,
                             std::string* error = nullptr) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        if (error) {
            const char* reason = dlerror();
            *error = reason ? reason : "";
        }
        return nullptr;
    }
    const Table* (*tableOf)() = nullptr;
    const Table* table = ResolveSymbol(handle, entry, tableOf) ? tableOf() : nullptr;
    if (!table || table->version != version) {
        if (error) *error = "jiná verze knihovny";
        dlclose(handle);
        return nullptr;
    }
    return table;
}
