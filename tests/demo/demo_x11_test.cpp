// The demo as a user starts it, each start its own process, on a real X server (the test runs
// under Xvfb at 1920 × 1080): every kind draws and speaks its sample content, the kind menu's
// choice restarts into the demo, and afterwards nothing of the demo is left (no process, socket,
// data or temporary folder), whether its window was closed from the desktop or the program was
// killed. The user's own settings, lists and Servery.ini in the program folder stay as they
// were, byte for byte.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>

#include <X11/keysym.h>

#include <csignal>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"
#include "tests/support/window/x11_windows.h"

namespace {

namespace fs = std::filesystem;

const std::string kWindowName = "HLASOVNIK";

std::string Screenshot(const std::string& name) {
    return std::string(HL_SCREENSHOT_DIR) + "/" + name;
}

// A link to the build's file where the file systems allow, a copy otherwise: the program finds
// its folder from its own path, so it must lie in the test's folder, not be a symbolic link.
void Place(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_hard_link(from, to, ec);
    if (ec) fs::copy_file(from, to);
}

std::string ReadFileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The user's own files in the program folder, as a user who set the program up has them.
const std::map<std::string, std::string>& UserFiles() {
    static const std::map<std::string, std::string> files = {
        {"Hlasovnik.ini",
         "[Obecn\xe9]\r\nWavy=acapela\r\n[MHD]\r\nZast\xe1vka=Hrn\xe8\xed\xf8sk\xe1\r\n"
         "\xc8\x61s=7\r\n; m\xe1 vlastn\xed pozn\xe1mka\r\n"},
        {"Mhd.dat", "Kr\xe1lovo Pole\r\nSemilasso\r\n"},
        {"Doprava.dat", "Praha\r\nOlomouc\r\n"},
        {"Vesmir.dat", "raketa\r\n"},
        {"Albert_hlidat.dat", "sýr\r\n"},
        {"Albert_kapitoly.dat", "Maso\r\n"},
        {"Servery.ini",
         "[Web]\r\nPortal=http://www.portal.invalid\r\n[Pocasi]\r\nServer=db.invalid\r\n"},
    };
    return files;
}

// A program folder of the tests' own with the program, its viewers, updater, browser, printer and
// SVG modules and demo from the build, and the user's own files.
class DemoFolder {
public:
    DemoFolder() {
        const fs::path build = HL_PROGRAM_DIR;
        for (const char* part : {"hlasovnik", "update.dat", "tv_prohlizec", "letak_prohlizec",
                                 "libhl_browser.so", "libhl_print.so", "libhl_svg.so"})
            if (fs::exists(build / part)) Place(build / part, dir_ / part);
        fs::create_directory_symlink(build / "Wav", dir_ / "Wav");
        fs::create_directory_symlink(build / "obr", dir_ / "obr");
        fs::create_directory(dir_ / "demo");
        Place(build / "demo" / "hlasovnik_demo", dir_ / "demo" / "hlasovnik_demo");
        fs::create_directory_symlink(build / "demo" / "mariadb", dir_ / "demo" / "mariadb");
        for (const auto& [name, bytes] : UserFiles()) dir_.write(name, bytes);
    }
    const fs::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
};

// What the demo left: processes that name the test's temporary folder in their environment or
// command line, anything in that folder, any socket or lock in the runtime folder.
std::vector<std::string> Leftovers(const fs::path& temporary, const fs::path& runtime) {
    std::vector<std::string> left;
    const std::string tmp = temporary.string();
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string environment = ReadFileText(it->path() / "environ");
        std::string command = ReadFileText(it->path() / "cmdline");
        for (char& c : command)
            if (c == '\0') c = ' ';
        if (environment.find("TMPDIR=" + tmp) != std::string::npos ||
            command.find(tmp) != std::string::npos)
            left.push_back("process " + pid + ": " + command.substr(0, 200));
    }
    for (fs::recursive_directory_iterator it(temporary, ec), end; !ec && it != end;
         it.increment(ec))
        left.push_back("file " + it->path().string());
    for (fs::directory_iterator it(runtime, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) == 0 &&
            (S_ISSOCK(info.st_mode) || it->path().extension() == ".lock"))
            left.push_back("socket " + it->path().string());
    }
    return left;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Every process whose environment names the folder, killed.
void KillEverythingOf(const fs::path& temporary) {
    const std::string mark = "TMPDIR=" + temporary.string();
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        if (ReadFileText(it->path() / "environ").find(mark) != std::string::npos)
            ::kill(std::stoi(pid), SIGKILL);
    }
}

class Demo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Connected());
        fs::create_directory(work_ / "run");
        ::chmod((work_ / "run").c_str(), 0700);
        fs::create_directory(work_ / "tmp");
    }

    // Whatever happens to the test, nothing it started stays behind.
    void TearDown() override {
        if (process_ && process_->processId() > 0)
            ::kill(-static_cast<pid_t>(process_->processId()), SIGKILL);
        KillEverythingOf(temporary());
        if (process_) process_->waitForFinished(5000);
        for (const auto& [name, bytes] : UserFiles())
            EXPECT_EQ(ReadFileText(folder().path() / name), bytes) << name << " was changed";
    }

    static const DemoFolder& folder() {
        static const DemoFolder shared;
        return shared;
    }
    fs::path temporary() const { return work_ / "tmp"; }
    fs::path runtime() const { return work_ / "run"; }

    // Starts "hlasovnik --demo <parameters>" in a process group of its own.
    QProcess& Start(const QStringList& parameters, const std::string& screenshot) {
        process_ = std::make_unique<QProcess>();
        process_->setChildProcessModifier([] { ::setsid(); });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime().string()));
        env.insert("TMPDIR", QString::fromStdString(temporary().string()));
        env.insert("HLASOVNIK_TRANSCRIPT", "1");
        env.insert("HLASOVNIK_SCREENSHOT", QString::fromStdString(screenshot));
        // The hidden browser of the leaflet runs inside the program (see tests/CMakeLists.txt).
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":new_delete_type_mismatch=0");
        process_->setProcessEnvironment(env);
        process_->start(QString::fromStdString((folder().path() / "hlasovnik").string()),
                        QStringList{"--demo"} + parameters);
        EXPECT_TRUE(process_->waitForStarted(20000));
        return *process_;
    }

    // The first spoken phrase, "" when none came in time.
    std::string Phrase(QProcess& process, int milliseconds) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            process.waitForReadyRead(200);
            stderr_ += process.readAllStandardError().toStdString();
            const std::size_t at = stderr_.find("phrase:");
            if (at != std::string::npos && stderr_.find('\n', at) != std::string::npos)
                return stderr_.substr(at, stderr_.find('\n', at) - at);
            if (process.state() == QProcess::NotRunning) break;
        }
        return {};
    }

    // Waits until the demo has cleared up; what is left then.
    std::vector<std::string> LeftoversAfter(int milliseconds) {
        std::vector<std::string> left;
        WaitUntil([&] { return (left = Leftovers(temporary(), runtime())).empty(); }, milliseconds);
        return left;
    }

    XServer x;
    std::string stderr_;

private:
    TempDir work_;
    std::unique_ptr<QProcess> process_;
};

struct KindCase {
    QStringList parameters;
    int width, height;             // the kind's window
    std::vector<const char*> said; // snippets its phrase holds
};

TEST_F(Demo, EveryKindShowsItsSamplesAndClosingFromTheDesktopLeavesNothing) {
    const KindCase cases[] = {
        {{"MHD"}, 1200, 560, {"_prvni_spoj_do_mesta_jede.snd", "_nasleduje.snd"}},
        {{"DOPRAVA", "1"}, 1000, 800, {"_nalezeno.snd", "_spojeni.snd", "_prvni_spoj.snd"}},
        {{"TELEVIZE", "1"}, 1000, 620, {"_tv_ct2.snd", "_v_televizi_bude_vesmir.snd"}},
        // "venku je" or "venku jsou", as the sample reading of the moment asks.
        {{"TEPLOTA"}, 420, 565, {"_venku_j", "_predpoved.snd"}},
        {{"MARELA"}, 1000, 650, {"_pocet_neprectenych_vzkazu.snd"}},
        {{"ALBERT"}, 1000, 800, {"_nalezeno.snd", "_zbozi.snd"}},
        {{"DOMUCTO"}, 920, 450, {"_bilance_tento_mesic.snd", "_jidlo.snd"}},
    };
    for (const KindCase& kind : cases) {
        const std::string name = kind.parameters.join('_').toStdString();
        SCOPED_TRACE(name);
        stderr_.clear();
        const std::string png = Screenshot("demo_" + name + ".png");
        fs::remove(png);
        QProcess& process = Start(kind.parameters, png);

        const std::string phrase = Phrase(process, 90000);
        ASSERT_FALSE(phrase.empty()) << stderr_;
        EXPECT_EQ(phrase.find("_chyba.snd"), std::string::npos) << phrase;
        for (const char* snippet : kind.said)
            EXPECT_NE(phrase.find(snippet), std::string::npos) << snippet << " in " << phrase;
        // The kind's own window, not an error's (its picture is written once drawn).
        EXPECT_TRUE(WaitUntil(
            [&] {
                return QImage(QString::fromStdString(png)).size() == QSize(kind.width, kind.height);
            },
            10000));

        const auto window = x.WaitForWindow(
            kWindowName,
            [&](const XTopLevel& w) { return w.pid == static_cast<long>(process.processId()); },
            10000);
        ASSERT_TRUE(window);
        x.CloseWindow(window->id);
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_EQ(Joined(LeftoversAfter(10000)), "");
    }
}

TEST_F(Demo, KilledOrInterruptedMidDemoLeavesNothing) {
    for (const int signal : {SIGKILL, SIGINT}) {
        SCOPED_TRACE(signal == SIGKILL ? "killed" : "Ctrl+C");
        stderr_.clear();
        QProcess& process = Start({"DOMUCTO"}, Screenshot("demo_killed.png"));
        ASSERT_FALSE(Phrase(process, 90000).empty()) << stderr_;
        // The demo's servers run while the program does.
        ASSERT_FALSE(Leftovers(temporary(), runtime()).empty());
        // A kill reaches the program; Ctrl+C in a terminal the whole foreground process group.
        const auto pid = static_cast<pid_t>(process.processId());
        ::kill(signal == SIGINT ? -pid : pid, signal);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(Joined(LeftoversAfter(15000)), "");
    }
}

TEST_F(Demo, TheKindMenusChoiceStaysInTheDemo) {
    const std::string png = Screenshot("demo_menu_choice.png");
    fs::remove(png);
    QProcess& process = Start({}, png);
    // The kind menu: HODINY, TEPLOTA, MHD, …; Down twice and Enter restart into MHD.
    const auto menu = x.WaitForWindow(
        kWindowName,
        [&](const XTopLevel& w) {
            return w.pid == static_cast<long>(process.processId()) && w.width == 340;
        },
        60000);
    ASSERT_TRUE(menu) << stderr_;
    x.SendKey(menu->id, XK_Down);
    x.SendKey(menu->id, XK_Down);
    x.SendKey(menu->id, XK_Return);
    ASSERT_TRUE(process.waitForFinished(20000));

    // The program the updater started again shows the sample departures (outside the demo the
    // portal would not answer and the window would hold the error).
    const auto departures = x.WaitForWindow(
        kWindowName, [](const XTopLevel& w) { return w.width == 1200 && w.height == 560; }, 90000);
    ASSERT_TRUE(departures);
    ASSERT_TRUE(WaitUntil(
        [&] { return QImage(QString::fromStdString(png)).size() == QSize(1200, 560); }, 30000));
    x.CloseWindow(departures->id);
    EXPECT_EQ(Joined(LeftoversAfter(20000)), "");
}

} // namespace
