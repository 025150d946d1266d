#include "app/dialogs/restart.h"

#include <string>
#include <unistd.h>
#include <vector>

#include "common/cp1250.h"
#include "platform/process.h"

bool StartUpdater(const std::filesystem::path& programPath, std::string_view parameters) {
    std::vector<std::string> arguments = {"--pid=" + std::to_string(::getpid()),
                                          programPath.native()};
    // Blanks separate the words, as on a command line; runs of blanks make no empty words.
    std::size_t start = 0;
    while (start < parameters.size()) {
        const std::size_t end = std::min(parameters.find(' ', start), parameters.size());
        if (end > start) arguments.push_back(Cp1250ToUtf8(parameters.substr(start, end - start)));
        start = end + 1;
    }
    return RunProgram(programPath.parent_path() / "update.dat", arguments, false);
}
