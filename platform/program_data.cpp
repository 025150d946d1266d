#include "platform/program_data.h"

#include <cstdint>

#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Search {
    std::uintptr_t start = 0;
    std::size_t size = 0;
    off_t offset = -1; // where the block lies in the program file; -1: not in it
};

// The program is the first object dl_iterate_phdr visits: its segments loaded from the file
// tell where the block lies in the file.
int FindInProgram(dl_phdr_info* info, std::size_t, void* data) {
    auto& search = *static_cast<Search*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) continue;
        const std::uintptr_t first = info->dlpi_addr + segment.p_vaddr;
        if (search.start < first || search.start - first > segment.p_filesz ||
            segment.p_filesz - (search.start - first) < search.size)
            continue;
        search.offset = static_cast<off_t>(segment.p_offset + (search.start - first));
        break;
    }
    return 1; // the program only, never a library
}

} // namespace

void* MapProgramData(const void* block, std::size_t size) {
    Search search;
    search.start = reinterpret_cast<std::uintptr_t>(block);
    search.size = size;
    const long page = sysconf(_SC_PAGESIZE);
    if (size == 0 || page <= 0) return nullptr;
    dl_iterate_phdr(FindInProgram, &search);
    if (search.offset < 0 || search.offset % page != 0) return nullptr;
    // The running program's own file, even when a newer one has taken its name since.
    const int file = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (file < 0) return nullptr;
    void* mapping = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, file, search.offset);
    close(file);
    return mapping == MAP_FAILED ? nullptr : mapping;
}

void UnmapProgramData(void* mapping, std::size_t size) {
    if (mapping) munmap(mapping, size);
}
