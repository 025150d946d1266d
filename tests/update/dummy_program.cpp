// A stand-in for the program: appends a line to "runs.txt" beside itself with the size of its own
// executable and its arguments. With the first argument "RESTART" it hands over to the updater
// with the remaining arguments, works on for a moment, notes "ended" and ends.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/dialogs/restart.h"
#include "common/cp1250.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return 1;
    const fs::path runs = self.parent_path() / "runs.txt";
    {
        std::ofstream out(runs, std::ios::app);
        out << fs::file_size(self, ec);
        for (int i = 1; i < argc; ++i) out << ' ' << argv[i];
        out << '\n';
    }
    if (argc > 1 && std::string(argv[1]) == "RESTART") {
        std::string parameters;
        for (int i = 2; i < argc; ++i) parameters += std::string(i > 2 ? " " : "") + argv[i];
        if (!StartUpdater(self, Utf8ToCp1250(parameters))) return 2;
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        std::ofstream(runs, std::ios::app) << "ended\n";
    }
    return 0;
}
