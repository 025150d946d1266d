// The program on a Wayland desktop: a headless weston compositor with XWayland, on a machine
// where Qt's Wayland platform is installed (so that Qt alone would run the window natively).
// Skipped where weston, XWayland or Qt's Wayland platform is missing, or the compositor does not
// start.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>

#include <fstream>
#include <optional>
#include <regex>
#include <string>

#include <sys/stat.h>

#include "tests/support/temp_dir.h"
#include "tests/support/window/program_folder.h"
#include "tests/support/window/x11_windows.h"

namespace {

namespace fs = std::filesystem;

// A headless weston with XWayland in a runtime folder of its own, stopped at the end.
class Weston {
public:
    Weston() {
        const QString weston = QStandardPaths::findExecutable("weston");
        if (weston.isEmpty() || QStandardPaths::findExecutable("Xwayland").isEmpty()) {
            failure_ = "weston or Xwayland is not installed";
            return;
        }
        // XWayland's socket folder, as every X server makes it.
        std::error_code ec;
        const fs::path sockets = "/tmp/.X11-unix";
        if (!fs::is_directory(sockets) &&
            (!fs::create_directory(sockets, ec) || ::chmod(sockets.c_str(), 01777) != 0)) {
            failure_ = "cannot make /tmp/.X11-unix";
            return;
        }
        ::chmod(runtime_.path().c_str(), 0700);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.path().string()));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(weston,
                       {"--backend=headless-backend.so", "--xwayland", "--socket=hl-wayland",
                        "--width=1920", "--height=1080", "--no-config", "--idle-time=0",
                        QString::fromStdString("--log=" + Log().string())});
        if (!process_.waitForStarted(10000)) {
            failure_ = "weston does not start";
            return;
        }
        // It names its X display once XWayland listens.
        const std::regex listening("xserver listening on display (:[0-9]+)");
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 15000 && process_.state() == QProcess::Running) {
            std::smatch match;
            const std::string log = ReadBytes(Log());
            if (std::regex_search(log, match, listening) && fs::exists(runtime_ / "hl-wayland")) {
                display_ = match[1];
                return;
            }
            process_.waitForFinished(100);
        }
        failure_ = "weston did not start XWayland:\n" + ReadBytes(Log());
    }

    ~Weston() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(10000)) process_.kill();
        process_.waitForFinished(5000);
    }

    // Why the compositor cannot be used; empty when it runs.
    const std::string& failure() const { return failure_; }
    // The Wayland socket (an absolute path serves as WAYLAND_DISPLAY) and XWayland's display.
    std::string Socket() const { return (runtime_ / "hl-wayland").string(); }
    const std::string& Display() const { return display_; }

private:
    fs::path Log() const { return runtime_ / "weston.log"; }

    TempDir runtime_;
    QProcess process_;
    std::string failure_;
    std::string display_;
};

bool QtWaylandInstalled() {
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    return fs::exists(plugins.toStdString() + "/platforms/libqwayland-generic.so");
}

// The Qt platform plugin a running process has loaded ("" when none yet).
std::string LoadedPlatform(long pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    const std::regex plugin("/platforms/(libq[a-z0-9_-]+\\.so)");
    std::smatch match;
    for (std::string line; std::getline(maps, line);)
        if (std::regex_search(line, match, plugin)) return match[1];
    return "";
}

TEST(WaylandDesktop, RunsOnXWaylandCentredUnlessTheUserChoseWayland) {
    if (!QtWaylandInstalled()) GTEST_SKIP() << "Qt's Wayland platform is not installed";
    Weston weston;
    if (!weston.failure().empty()) GTEST_SKIP() << weston.failure();
    XServer x(weston.Display());
    ASSERT_TRUE(x.Connected());

    const QString wayland = QString::fromStdString("WAYLAND_DISPLAY=" + weston.Socket());
    const QString display = QString::fromStdString("DISPLAY=" + weston.Display());
    const std::string notice = "Hlasovník běží přímo na Waylandu";
    const struct {
        const char* name;
        QStringList environment;
        const char* platform;
        bool notice;
    } cases[] = {
        {"XWayland at hand",
         {wayland, display, "XDG_SESSION_TYPE=wayland", "QT_QPA_PLATFORM"},
         "libqxcb.so",
         false},
        {"the user's choice",
         {wayland, display, "XDG_SESSION_TYPE=wayland", "QT_QPA_PLATFORM=wayland"},
         "libqwayland-generic.so",
         false},
        {"no X display",
         {wayland, "DISPLAY", "XDG_SESSION_TYPE=wayland", "QT_QPA_PLATFORM"},
         "libqwayland-generic.so",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        TIni ini;
        ini.Hodiny.Cas = 1;
        folder.Settings(ini);
        auto process = folder.Start({"HODINY"}, c.environment);
        const long pid = static_cast<long>(process->processId());
        std::string platform;
        std::optional<XTopLevel> window, place;
        // Until it closes by itself: its platform, and its window on XWayland if it has one with
        // the place that window asks for.
        QElapsedTimer open;
        open.start();
        while (!process->waitForFinished(100)) {
            ASSERT_LT(open.elapsed(), 30000) << "still open after 30 s";
            if (platform.empty()) platform = LoadedPlatform(pid);
            for (const XTopLevel& w : x.FramedWindows("HLASOVNIK")) {
                if (w.pid != pid || w.width != 400) continue;
                // A window that closes while it is looked at keeps what was seen before.
                if (auto asked = x.RequestedPlace(w.id)) {
                    window = w;
                    place = asked;
                }
            }
        }
        const std::string errors = process->readAllStandardError().toStdString();
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0) << errors;
        EXPECT_EQ(platform, c.platform);
        EXPECT_EQ(errors.find(notice) != std::string::npos, c.notice) << errors;
        if (std::string(c.platform) != "libqxcb.so") {
            EXPECT_FALSE(window);
            continue;
        }
        ASSERT_TRUE(window);
        // It appears in the centre of the screen (weston's own X window manager places a window
        // only when it first appears, so the window must appear at its final size) ...
        EXPECT_EQ(window->x, (1920 - 400) / 2);
        EXPECT_EQ(window->y, (1080 - 400) / 2);
        // ... and it asks for that place.
        ASSERT_TRUE(place);
        EXPECT_EQ(place->x, (1920 - 400) / 2);
        EXPECT_EQ(place->y, (1080 - 400) / 2);
        EXPECT_EQ(place->width, 400);
        EXPECT_EQ(place->height, 400);
    }
}

} // namespace
