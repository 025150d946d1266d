#include "platform/desktop.h"

#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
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

// The string-level escapes of a desktop entry value: \s \n \t \r \\.
std::string UnescapeValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (const char next = value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += '\\';
            out += next;
            break;
        }
    }
    return out;
}

// One argument of an Exec line: its text, and whether it was quoted (field codes are expanded only
// outside quotes, where the standard allows them).
struct ExecWord {
    std::string text;
    bool quoted = false;
};

// The arguments of an Exec line as the freedesktop Desktop Entry standard quotes them: separated by
// unquoted spaces; inside double quotes a backslash escapes '"', '`', '$' and '\'. Single quotes
// (which the standard does not use, but which entries written for a shell do) keep everything up
// to the closing quote, and outside quotes a backslash keeps the next character. Empty for an
// unterminated quote.
std::vector<ExecWord> SplitExec(std::string_view exec) {
    const std::string value = UnescapeValue(exec);
    std::vector<ExecWord> words;
    ExecWord word;
    bool inWord = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) words.push_back(std::move(word));
            word = {};
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '"' || c == '\'') {
            word.quoted = true;
            const std::size_t close = value.find(c, i + 1);
            if (c == '\'') {
                if (close == std::string::npos) return {};
                word.text += value.substr(i + 1, close - i - 1);
                i = close;
                continue;
            }
            for (++i; i < value.size() && value[i] != '"'; ++i) {
                if (value[i] == '\\' && i + 1 < value.size()) ++i;
                word.text += value[i];
            }
            if (i == value.size()) return {};
        } else if (c == '\\' && i + 1 < value.size()) {
            word.text += value[++i];
        } else {
            word.text += c;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

// The full path of a program named in an Exec line; empty when it cannot be run.
fs::path ResolveProgram(const std::string& program) {
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0 ? fs::path(program) : fs::path();
    const QString found = QStandardPaths::findExecutable(QFile::decodeName(program.c_str()));
    return found.isEmpty() ? fs::path() : fs::path(QFile::encodeName(found).toStdString());
}

// An installed application: its entry file and the keys of its "Desktop Entry" group.
struct Application {
    fs::path entryFile;
    Group keys;

    std::string Value(const std::string& key) const {
        const auto it = keys.find(key);
        return it == keys.end() ? std::string() : it->second;
    }
};

// The application of a desktop-file id, with a program that can be run; none when the entry is
// missing, hidden, not an application or its program is not there.
std::optional<Application> FindApplication(const std::string& id) {
    for (const auto& dir : ApplicationDirs()) {
        const fs::path file = FindDesktopFile(dir, id);
        if (file.empty()) continue;
        // The first entry found hides those of the same id in later folders.
        KeyFile entry = ReadKeyFile(file);
        const auto group = entry.find("Desktop Entry");
        if (group == entry.end()) return std::nullopt;
        Application app{file, std::move(group->second)};
        if (app.Value("Hidden") == "true" || app.Value("Type") != "Application")
            return std::nullopt;
        const std::vector<ExecWord> words = SplitExec(app.Value("Exec"));
        if (words.empty() || ResolveProgram(words.front().text).empty()) return std::nullopt;
        return app;
    }
    return std::nullopt;
}

// The name of the application in the user's language (Name[cs_CZ], Name[cs], then Name).
std::string LocalName(const Application& app) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !value[0]) continue;
        std::string locale(value);
        locale = locale.substr(0, locale.find_first_of(".@"));
        for (std::string tag = locale; !tag.empty();) {
            if (std::string name = app.Value("Name[" + tag + "]"); !name.empty()) return name;
            const auto underscore = tag.find('_');
            tag = underscore == std::string::npos ? std::string() : tag.substr(0, underscore);
        }
        break;
    }
    return app.Value("Name");
}

// The command of the application's Exec line with its field codes expanded for the target.
DesktopCommand CommandOf(const Application& app, std::string_view target) {
    const std::vector<ExecWord> words = SplitExec(app.Value("Exec"));
    DesktopCommand command;
    if (words.empty()) return command;
    command.program = ResolveProgram(words.front().text);
    if (command.program.empty()) return command;
    bool targetPlaced = false;
    for (std::size_t w = 1; w < words.size(); ++w) {
        const ExecWord& word = words[w];
        if (word.quoted) {
            command.arguments.push_back(word.text);
            continue;
        }
        // A code standing alone may vanish (%i without an icon, %f without a target) or become
        // two arguments (%i); inside a word it becomes text.
        const std::string& t = word.text;
        if (t.size() == 2 && t[0] == '%') {
            switch (t[1]) {
            case 'f':
            case 'F':
            case 'u':
            case 'U':
                targetPlaced = true;
                if (!target.empty()) command.arguments.emplace_back(target);
                continue;
            case 'i':
                if (const std::string icon = app.Value("Icon"); !icon.empty()) {
                    command.arguments.emplace_back("--icon");
                    command.arguments.push_back(icon);
                }
                continue;
            default:
                break;
            }
        }
        std::string expanded;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i] != '%' || i + 1 == t.size()) {
                expanded += t[i];
                continue;
            }
            switch (t[++i]) {
            case '%':
                expanded += '%';
                break;
            case 'f':
            case 'F':
            case 'u':
            case 'U':
                targetPlaced = true;
                expanded += target;
                break;
            case 'c':
                expanded += LocalName(app);
                break;
            case 'k':
                expanded += app.entryFile.native();
                break;
            case 'i':
                expanded += app.Value("Icon");
                break;
            default: // the deprecated %d %D %n %N %v %m and unknown codes are dropped
                break;
            }
        }
        if (t.size() == 2 && t[0] == '%' && expanded.empty()) continue;
        command.arguments.push_back(std::move(expanded));
    }
    // An entry that names no place for a file still gets it: the page or file is what was asked.
    if (!targetPlaced && !target.empty()) command.arguments.emplace_back(target);
    return command;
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

std::optional<Application> DefaultEntryFor(std::string_view mimeType) {
    if (mimeType.empty()) return std::nullopt;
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
                if (std::optional<Application> app = FindApplication(id)) return app;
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
            if (std::optional<Application> app = FindApplication(id)) return app;
        }
    }
    return std::nullopt;
}

// The MIME type asked for by `file`: for an existing file from its name and content, otherwise
// from its extension alone, looked up on an empty stand-in file "_.<extension>" made in the
// temporary folder and deleted afterwards. Empty when there is none.
std::string TypeOfFile(const fs::path& file) {
    if (file.empty()) return {};
    QMimeDatabase db;
    std::error_code ec;
    if (fs::is_regular_file(file, ec))
        return db.mimeTypeForFile(QFile::decodeName(file.c_str())).name().toStdString();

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
    return type.toStdString();
}

} // namespace

fs::path SystemTempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && tmp[0] ? tmp : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

DesktopCommand DefaultCommandFor(std::string_view mimeType, std::string_view target) {
    const std::optional<Application> app = DefaultEntryFor(mimeType);
    return app ? CommandOf(*app, target) : DesktopCommand{};
}

DesktopCommand AssociatedCommand(const fs::path& file, std::string_view target) {
    return DefaultCommandFor(TypeOfFile(file), target);
}

fs::path DefaultApplicationFor(std::string_view mimeType) {
    return DefaultCommandFor(mimeType, {}).program;
}

fs::path FindAssociatedProgram(const fs::path& file) {
    return AssociatedCommand(file, {}).program;
}

fs::path TextEditorCommand() {
    return DefaultApplicationFor("text/plain");
}
