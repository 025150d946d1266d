#pragma once
// Blocks of the program's own read-only data as private, writable memory without copying them:
// the pages are mapped from the program file, read when first touched and copied only where
// written, so a large block costs neither a copy nor memory beside the file's pages.

#include <cstddef>

// A private, writable mapping of the `size` bytes at `block`, which must start on a page
// boundary and lie in the data the program file carries; null when it cannot be mapped.
// Given back with UnmapProgramData.
void* MapProgramData(const void* block, std::size_t size);
void UnmapProgramData(void* mapping, std::size_t size);
