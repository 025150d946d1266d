/*
 * Points the XDG variables at folders under a given or temporary folder. The system's MIME folders
 * are linked in after the desktop's own share folder. On destruction each variable gets back its
 * previous value, or is unset if it had none. Objects nest: each one saves what the one before it
 * set.
 */
#include "tests/support/test_desktop.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The system's MIME database folders, as the environment named them when the first desktop was
// made (before any test changed it).
const std::vector<fs::path>& SystemMimeFolders() {
    // Computed once per process, on first use. Later desktops therefore link the folders of the
    // starting environment, not the holders an earlier desktop put into XDG_DATA_DIRS.
    static const std::vector<fs::path> folders = [] {
        const char* value = std::getenv("XDG_DATA_DIRS");
        // An unset or empty XDG_DATA_DIRS takes the usual default list.
        std::string_view dirs = value && value[0] ? value : "/usr/local/share:/usr/share";
        std::vector<fs::path> found;
        while (!dirs.empty()) {
            const auto colon = dirs.find(':');
            const fs::path dir(dirs.substr(0, colon));
            dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
            std::error_code ec;
            // A folder is kept only if it is absolute and has an existing mime subfolder. The path
            // is resolved through links, so the links made later point at the real folder.
            const fs::path mime = fs::canonical(dir / "mime", ec);
            if (!ec && dir.is_absolute() && fs::is_directory(mime, ec)) found.push_back(mime);
        }
        return found;
    }();
    return folders;
}

} // namespace

// own_ is declared before folder_, so the TempDir already exists when its path is read.
TestDesktop::TestDesktop() : own_(std::in_place), folder_(own_->path()) {
    Install();
}

TestDesktop::TestDesktop(const fs::path& folder) : folder_(folder) {
    Install();
}

void TestDesktop::Install() {
    const std::vector<fs::path>& mime = SystemMimeFolders();
    std::string dataDirs = (folder_ / "share").string();
    for (std::size_t i = 0; i < mime.size(); ++i) {
        const fs::path holder = folder_ / ("system-mime-" + std::to_string(i));
        fs::create_directories(holder);
        std::error_code ec;
        // Each MIME folder gets a holder of its own, so nothing but mime is visible through it. A
        // failing link is ignored, for example one that already exists when a folder is reused.
        fs::create_directory_symlink(mime[i], holder / "mime", ec);
        dataDirs += ":" + holder.string();
    }
    for (const char* sub : {"config", "etc-xdg", "data/applications", "share/applications"})
        fs::create_directories(folder_ / sub);

    // std::nullopt means the variable is unset rather than set to an empty value.
    const std::pair<const char*, std::optional<std::string>> variables[] = {
        {"XDG_CONFIG_HOME", (folder_ / "config").string()},
        {"XDG_CONFIG_DIRS", (folder_ / "etc-xdg").string()},
        {"XDG_DATA_HOME", (folder_ / "data").string()},
        {"XDG_DATA_DIRS", dataDirs},
        {"XDG_CURRENT_DESKTOP", std::nullopt},
    };
    for (const auto& [name, value] : variables) {
        const char* old = std::getenv(name);
        // Only the value before this desktop is saved, and the destructor restores exactly the
        // variables set here.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
}

TestDesktop::~TestDesktop() {
    for (const auto& [name, value] : saved_)
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
}
