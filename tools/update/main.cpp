// update.dat: waits for the program to end, puts its staged files in place and starts it again.
// The command line is described in updater.h.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/update/updater.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto command = ParseUpdaterCommand(arguments);
    if (!command) {
        std::fprintf(stderr, "Použití: update.dat [--pid=PID] PROGRAM [PARAMETR …]\n");
        return kUpdaterUsage;
    }
    // A program that has not ended within a minute is left alone.
    return RunUpdater(*command, std::chrono::seconds(60));
}
