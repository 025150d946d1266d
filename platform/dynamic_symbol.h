#pragma once
// Libraries loaded at run time (the MySQL client, libcurl, ALSA): one entry point looked up by
// name.

#include <dlfcn.h>

// Points `target` at the symbol `name` of the loaded library; false when the library lacks it.
template <typename F> bool ResolveSymbol(void* handle, const char* name, F& target) {
    target = reinterpret_cast<F>(dlsym(handle, name));
    return target != nullptr;
}
