#include "desktop.h"

#include <QApplication>
#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Group = std::map<std::string, std::string>;
using KeyFile = std::map<std::string, Group>;

std::string Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

// A desktop-entry style key file ("[Group]" lines, "key=value" lines, "#" comments). The first
// occurrence of a key in a group counts.
KeyFile ReadKeyFile(const fs::path& file) {
    KeyFile groups;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    Group* current = nullptr;
    while (std::getline(in, line)) {
        const std::string t = Trimmed(line);
        if (t.empty() || t[0] == '#') continue;
        if (t.front() == '[' && t.back() == ']') {
            current = &groups[t.substr(1, t.size() - 2)];
            continue;
        }
        const auto eq = t.find('=');
        if (!current || eq == std::string::npos) continue;
        current->emplace(Trimmed(std::string_view(t).substr(0, eq)),
                         Trimmed(std::string_view(t).substr(eq + 1)));
    }
    return groups;
}

std::vector<std::string> SplitList(std::string_view value, char delimiter) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= value.size()) {
        auto end = value.find(delimiter, start);
        if (end == std::string_view::npos) end = value.size();
        std::string item = Trimmed(value.substr(start, end - start));
        if (!item.empty()) items.push_back(std::move(item));
        start = end + 1;
    }
    return items;
}

// An XDG base folder: the variable when it holds an absolute path, otherwise the fallback.
fs::path HomeDir(const char* variable, const char* fallbackBelowHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "/") / fallbackBelowHome;
}

std::vector<fs::path> SystemDirs(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    std::vector<fs::path> dirs;
    for (const auto& d : SplitList(value && value[0] ? value : fallback, ':'))
        if (d[0] == '/') dirs.emplace_back(d);
    return dirs;
}

// Folders holding .desktop entries, most important first.
std::vector<fs::path> ApplicationDirs() {
    std::vector<fs::path> dirs{HomeDir("XDG_DATA_HOME", ".local/share") / "applications"};
    for (const auto& d : SystemDirs("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        dirs.push_back(d / "applications");
    return dirs;
}

// The association lists in the order of their precedence: per-desktop and common mimeapps.list
// in the config folders, then those beside the applications, then the older defaults.list.
std::vector<fs::path> AssociationFiles() {
    std::vector<std::string> desktops;
    if (const char* current = std::getenv("XDG_CURRENT_DESKTOP"))
        for (auto name : SplitList(current, ':')) {
            for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            desktops.push_back(name);
        }
    std::vector<fs::path> configDirs{HomeDir("XDG_CONFIG_HOME", ".config")};
    for (const auto& d : SystemDirs("XDG_CONFIG_DIRS", "/etc/xdg")) configDirs.push_back(d);

    std::vector<fs::path> files;
    auto addFrom = [&](const std::vector<fs::path>& dirs) {
        for (const auto& dir : dirs) {
            for (const auto& desktop : desktops)
                files.push_back(dir / (desktop + "-mimeapps.list"));
            files.push_back(dir / "mimeapps.list");
        }
    };
    addFrom(configDirs);
    const auto appDirs = ApplicationDirs();
    addFrom(appDirs);
    for (const auto& dir : appDirs) files.push_back(dir / "defaults.list");
    return files;
}

// The file of a desktop-file id: "foo-bar.desktop" may also stand for "foo/bar.desktop".
fs::path FindDesktopFile(const fs::path& dir, const std::string& id) {
    std::error_code ec;
    if (fs::is_regular_file(dir / id, ec)) return dir / id;
    for (auto dash = id.find('-'); dash != std::string::npos; dash = id.find('-', dash + 1)) {
        const fs::path sub = dir / id.substr(0, dash);
        if (fs::is_directory(sub, ec)) {
            fs::path found = FindDesktopFile(sub, id.substr(dash + 1));
            if (!found.empty()) return found;
        }
    }
    return {};
}

// The first word of an Exec line, with the entry's escapes and quoting undone.
std::string ExecProgram(std::string_view exec) {
    std::string value; // string-level escapes: \s \n \t \r \\ .
    for (std::size_t i = 0; i < exec.size(); ++i) {
        if (exec[i] == '\\' && i + 1 < exec.size()) {
            const char next = exec[++i];
            switch (next) {
            case 's':
                value += ' ';
                break;
            case 'n':
                value += '\n';
                break;
            case 't':
                value += '\t';
                break;
            case 'r':
                value += '\r';
                break;
            case '\\':
                value += '\\';
                break;
            default:
                value += '\\', value += next;
                break;
            }
        } else {
            value += exec[i];
        }
    }
    std::size_t i = value.find_first_not_of(" \t");
    if (i == std::string::npos) return {};
    std::string program;
    if (value[i] == '"') {
        for (++i; i < value.size() && value[i] != '"'; ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            program += value[i];
        }
    } else {
        const auto end = value.find_first_of(" \t", i);
        program = value.substr(i, end == std::string::npos ? std::string::npos : end - i);
    }
    return program;
}

// The full path of a program named in an Exec line; empty when it cannot be run.
fs::path ResolveProgram(const std::string& program) {
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0 ? fs::path(program) : fs::path();
    const QString found = QStandardPaths::findExecutable(QFile::decodeName(program.c_str()));
    return found.isEmpty() ? fs::path() : fs::path(QFile::encodeName(found).toStdString());
}

// The program of an installed application by its desktop-file id; empty when the entry is missing,
// hidden, not an application or its program is not there.
fs::path ApplicationProgram(const std::string& id) {
    for (const auto& dir : ApplicationDirs()) {
        const fs::path file = FindDesktopFile(dir, id);
        if (file.empty()) continue;
        // The first entry found hides those of the same id in later folders.
        const KeyFile entry = ReadKeyFile(file);
        const auto group = entry.find("Desktop Entry");
        if (group == entry.end()) return {};
        const Group& keys = group->second;
        auto value = [&](const char* key) {
            const auto it = keys.find(key);
            return it == keys.end() ? std::string() : it->second;
        };
        if (value("Hidden") == "true" || value("Type") != "Application") return {};
        return ResolveProgram(ExecProgram(value("Exec")));
    }
    return {};
}

std::vector<std::string> TypeWithAncestors(std::string_view mimeType) {
    QMimeDatabase db;
    const QMimeType type = db.mimeTypeForName(QString::fromUtf8(mimeType.data(), mimeType.size()));
    std::vector<std::string> names{std::string(mimeType)};
    if (!type.isValid()) return names;
    if (type.name().toStdString() != names[0]) names.push_back(type.name().toStdString());
    for (const QString& parent : type.allAncestors()) names.push_back(parent.toStdString());
    return names;
}

struct InstalledApplication {
    std::string id;
    std::vector<std::string> types; // its MimeType list
};

// Every installed application entry with the types it declares, in folder and name order.
std::vector<InstalledApplication> InstalledApplications() {
    std::vector<InstalledApplication> apps;
    for (const auto& dir : ApplicationDirs()) {
        std::error_code ec;
        std::vector<fs::path> entries;
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".desktop") entries.push_back(it->path());
        std::sort(entries.begin(), entries.end());
        for (const auto& file : entries) {
            const KeyFile entry = ReadKeyFile(file);
            const auto group = entry.find("Desktop Entry");
            if (group == entry.end()) continue;
            const auto types = group->second.find("MimeType");
            if (types == group->second.end()) continue;
            std::string id = fs::relative(file, dir, ec).string();
            std::replace(id.begin(), id.end(), '/', '-');
            apps.push_back({std::move(id), SplitList(types->second, ';')});
        }
    }
    return apps;
}

} // namespace

fs::path SystemTempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && tmp[0] ? tmp : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

fs::path DefaultApplicationFor(std::string_view mimeType) {
    if (mimeType.empty()) return {};
    const auto types = TypeWithAncestors(mimeType);
    std::vector<KeyFile> lists;
    for (const auto& file : AssociationFiles()) lists.push_back(ReadKeyFile(file));

    auto listed = [](const KeyFile& list, const char* group, const std::string& type) {
        const auto g = list.find(group);
        if (g == list.end()) return std::vector<std::string>();
        const auto k = g->second.find(type);
        return k == g->second.end() ? std::vector<std::string>() : SplitList(k->second, ';');
    };
    // The defaults, for the type and then for each parent type.
    for (const auto& type : types)
        for (const auto& list : lists)
            for (const auto& id : listed(list, "Default Applications", type))
                if (fs::path program = ApplicationProgram(id); !program.empty()) return program;
    // Otherwise the first application associated with it that is not removed.
    const auto installed = InstalledApplications();
    for (const auto& type : types) {
        std::vector<std::string> candidates, removed;
        for (const auto& list : lists) {
            for (auto& id : listed(list, "Added Associations", type)) candidates.push_back(id);
            for (auto& id : listed(list, "Removed Associations", type)) removed.push_back(id);
        }
        for (const auto& app : installed)
            if (std::find(app.types.begin(), app.types.end(), type) != app.types.end())
                candidates.push_back(app.id);
        for (const auto& id : candidates) {
            if (std::find(removed.begin(), removed.end(), id) != removed.end()) continue;
            if (fs::path program = ApplicationProgram(id); !program.empty()) return program;
        }
    }
    return {};
}

fs::path FindAssociatedProgram(const fs::path& file) {
    if (file.empty()) return {};
    QMimeDatabase db;
    std::error_code ec;
    if (fs::is_regular_file(file, ec))
        return DefaultApplicationFor(
            db.mimeTypeForFile(QFile::decodeName(file.c_str())).name().toStdString());

    // Only the type counts: look it up on an empty stand-in file with the same extension.
    std::string extension = file.extension().string();
    if (extension.empty()) extension = file.filename().string();
    std::erase(extension, '.');
    if (extension.empty()) return {};
    const fs::path standIn = SystemTempFolder() / ("_." + extension);
    const int fd = ::open(standIn.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool made = fd >= 0;
    if (made) ::close(fd);
    if (!made && !fs::is_regular_file(standIn, ec)) return {};
    const QString type =
        db.mimeTypeForFile(QFile::decodeName(standIn.c_str()), QMimeDatabase::MatchExtension)
            .name();
    if (made) fs::remove(standIn, ec);
    return DefaultApplicationFor(type.toStdString());
}

fs::path TextEditorCommand() {
    return DefaultApplicationFor("text/plain");
}

QWidget* FindWindowByName(const QString& wantedClass, const QString& wantedCaption) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const bool classMatches = wantedClass.isEmpty() ||
                                  QString::fromLatin1(w->metaObject()->className())
                                          .compare(wantedClass, Qt::CaseInsensitive) == 0 ||
                                  w->objectName().compare(wantedClass, Qt::CaseInsensitive) == 0;
        const bool captionMatches =
            wantedCaption.isEmpty() ||
            w->windowTitle().compare(wantedCaption, Qt::CaseInsensitive) == 0;
        if (classMatches && captionMatches) return w;
    }
    return nullptr;
}

int BringToFront(QWidget* window, const QString& className, const QString& caption) {
    if (!window) {
        if (className.isEmpty() || caption.isEmpty()) return 1;
        window = FindWindowByName(className, caption);
        if (!window) return 2;
    }
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (!window->isVisible()) window->show();
    window->raise();
    window->activateWindow();
    return 0;
}
