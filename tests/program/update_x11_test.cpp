// F5, "Aktualizace programu...", in the real program on a real X server (Xvfb at 1920 × 1080)
// against a real FTP server on loopback that holds a newer version of the program: the question
// box appears over the window; "Ano" puts the new version in place through update.dat, which
// starts the program again; "Ne" or ten seconds without an answer leave everything as it was.
// The window's countdown stands while the box is open.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "common/cp1250.h"
#include "common/identity.h"
#include "settings/ini.h"
#include "tests/support/ftp_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window/program_folder.h"
#include "tests/support/window/screen_capture.h"
#include "tests/support/window/x11_windows.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDisplaySeconds = 2;
constexpr int kQuestionSeconds = 10;
constexpr const char* kServerFolder = "www/soft_update/hlasovnik/";

std::vector<std::string> NamesStartingWith(const fs::path& folder, std::string_view prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix))
            names.push_back(entry.path().filename().string());
    return names;
}

// The program folder with its program dated 2016-05-01, the server with the program of
// 2016-05-02 (the same program with a few bytes more, so the two versions tell apart) and an
// updater; the free text "Ahoj" shown for two seconds.
struct ProgramWithUpdate {
    TestFtpServer ftp;
    ProgramFolder folder;
    std::string oldProgram, newProgram;
    std::unique_ptr<QProcess> process;
    long pid = 0;
    std::optional<XTopLevel> window;

    explicit ProgramWithUpdate(XServer& x) {
        TIni ini;
        ini.Text.Cas = kDisplaySeconds;
        folder.Settings(ini);
        std::ofstream(folder / "Servery.ini")
            << "[Aktualizace]\nServer=127.0.0.1\nPort=" << ftp.port()
            << "\nUzivatel=" << TestFtpServer::kUser << "\nHeslo=" << TestFtpServer::kPassword
            << "\nAdresar=/" << kServerFolder << "\n";

        oldProgram = ReadBytes(folder / "hlasovnik");
        newProgram = oldProgram + "\nnova verze 2016-05-02\n";
        using namespace std::chrono;
        fs::last_write_time(folder / "hlasovnik", file_clock::from_sys(sys_seconds{
                                                      sys_days{year{2016} / 5 / 1} + hours{12}}));
        ftp.write(std::string(kServerFolder) + "update.ini", "hlasovnik=2016-05-02\r\n");
        ftp.write(std::string(kServerFolder) + "hlasovnik", newProgram);
        ftp.write(std::string(kServerFolder) + "update.dat", ReadBytes(folder / "update.dat"));

        const fs::path png = folder / "text.png";
        process = folder.Start({"Ahoj"},
                               {QString::fromStdString("HLASOVNIK_SCREENSHOT=" + png.string())});
        WaitUntil([&] { return fs::exists(png); }, 10000);
        pid = static_cast<long>(process->processId());
        window = x.WaitForWindow(
            "HLASOVNIK", [this](const XTopLevel& w) { return w.pid == pid && w.width > 60; },
            20000);
    }

    // F5 on the window; the question box once it is open.
    std::optional<XTopLevel> AskForUpdate(XServer& x) {
        x.SendKey(window->id, XK_F5);
        return x.WaitForWindow(
            "Hlasovnik", [this](const XTopLevel& w) { return w.pid == pid; }, 20000);
    }

    // The program, its backup and its staging as they were: only the check has run.
    void ExpectNothingChanged() {
        EXPECT_TRUE(ReadBytes(folder / "hlasovnik") == oldProgram);
        EXPECT_FALSE(fs::exists(folder / "hlasovnik.ex_"));
        EXPECT_EQ(NamesStartingWith(folder.path(), "_Old_"), std::vector<std::string>{});
        EXPECT_EQ(NamesStartingWith(folder.path(), "_New_"), std::vector<std::string>{});
    }
};

// The box's buttons "Ano" and "Ne", side by side at its bottom (window coordinates).
struct QuestionButtons {
    int ano, ne, y;
};
QuestionButtons ButtonsOf(const XTopLevel& box) {
    constexpr int kWidth = 85, kHeight = 25;
    const int gap = (box.width - 2 * kWidth) / 3;
    return {gap + kWidth / 2, kWidth + 2 * gap + kWidth / 2, box.height - 10 - kHeight / 2};
}

TEST(UpdateMenu, AnoPutsTheNewVersionInPlaceAndStartsTheProgramAgain) {
    XServer x;
    ASSERT_TRUE(x.Connected());
    ProgramWithUpdate program(x);
    ASSERT_TRUE(program.window);
    const auto box = program.AskForUpdate(x);
    ASSERT_TRUE(box);
    // The question stands above the window, centred on the screen.
    EXPECT_EQ(box->x, (x.ScreenWidth() - box->width) / 2);
    EXPECT_GT(box->stackIndex, program.window->stackIndex);
    Pause(300);
    SaveScreen("x11_update_question.png");

    const QuestionButtons buttons = ButtonsOf(*box);
    x.Click(*box, buttons.ano, buttons.y, 1);

    // The program hands over to update.dat and ends at once ...
    ASSERT_TRUE(program.process->waitForFinished(60000));
    EXPECT_EQ(program.process->exitCode(), 0);
    // ... which puts the new version in place and starts it again with its launch text.
    std::optional<XTopLevel> again = x.WaitForWindow(
        "HLASOVNIK", [&](const XTopLevel& w) { return w.pid != program.pid && w.width > 60; },
        60000);
    ASSERT_TRUE(again);
    EXPECT_EQ(ReadBytes("/proc/" + std::to_string(again->pid) + "/cmdline"),
              (program.folder / "hlasovnik").string() + '\0' + "Ahoj" + '\0');
    EXPECT_TRUE(ReadBytes(program.folder / "hlasovnik") == program.newProgram);
    EXPECT_FALSE(fs::exists(program.folder / "hlasovnik.ex_"));
    EXPECT_EQ(NamesStartingWith(program.folder.path(), "_New_"), std::vector<std::string>{});
    const std::vector<std::string> backups = NamesStartingWith(program.folder.path(), "_Old_");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(ReadBytes(program.folder / backups[0] / "hlasovnik") == program.oldProgram);
    // The transfer log went up to the server.
    const std::string log = ReadBytes(program.ftp.root() / kServerFolder / "log" /
                                      (Cp1250ToUtf8(ComputerName()) + "_ftp.log"));
    EXPECT_NE(log.find(std::string("Ukončena aktualizace: Download souborů proběhl úspěšně..."_cz)),
              std::string::npos);

    // The new version shows its text for its time and closes by itself.
    EXPECT_TRUE(
        WaitUntil([&] { return x.WindowsOf(again->pid).empty(); }, kDisplaySeconds * 1000 + 15000));
}

TEST(UpdateMenu, NeOrNoAnswerLeavesEverythingAsItWas) {
    for (const bool answerNe : {true, false}) {
        SCOPED_TRACE(answerNe ? "Ne" : "no answer");
        XServer x;
        ASSERT_TRUE(x.Connected());
        ProgramWithUpdate program(x);
        ASSERT_TRUE(program.window);
        QElapsedTimer open;
        const auto box = program.AskForUpdate(x);
        open.start();
        ASSERT_TRUE(box);

        // Well past the window's display time the question is still open, and the window waits.
        Pause(kDisplaySeconds * 1000 + 1500);
        EXPECT_EQ(program.process->state(), QProcess::Running);
        EXPECT_FALSE(x.Windows("Hlasovnik").empty());

        if (answerNe) {
            const QuestionButtons buttons = ButtonsOf(*box);
            x.Click(*box, buttons.ne, buttons.y, 1);
            ASSERT_TRUE(WaitUntil([&] { return x.Windows("Hlasovnik").empty(); }, 5000));
        } else {
            // The box answers "Ne" by itself after ten seconds.
            ASSERT_TRUE(WaitUntil([&] { return x.Windows("Hlasovnik").empty(); },
                                  kQuestionSeconds * 1000 + 5000));
            EXPECT_GE(open.elapsed(), kQuestionSeconds * 1000 - 500);
            EXPECT_EQ(program.process->state(), QProcess::Running);
        }
        ExpectClosesAfterItsFullTime(*program.process, kDisplaySeconds);
        program.ExpectNothingChanged();
    }
}

} // namespace
