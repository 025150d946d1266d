// The menu item "Aktualizace programu..." of the main window against a real FTP server on
// loopback: which box it shows or which error it announces, and the close countdown afterwards.
// (A confirmed update that succeeds ends the process; the real program shows that in
// update_x11_test.cpp.)

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "app/dialogs/dialogs.h"
#include "app/dialogs/message_form.h"
#include "common/cp1250.h"
#include "common/identity.h"
#include "common/paths.h"
#include "tests/support/ftp_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window/form_fixture.h"
#include "tests/support/window/modal.h"

namespace {

namespace fs = std::filesystem;
using Snippets = std::vector<std::string>;

constexpr const char* kServerFolder = "www/soft_update/hlasovnik/";

void SetDate(const fs::path& file, std::chrono::year_month_day day) {
    using namespace std::chrono;
    fs::last_write_time(file, file_clock::from_sys(sys_seconds{sys_days{day} + hours{12}}));
}

// The server's update: "Slova.txt" of 2016-05-02 and an updater.
void ServeNewWords(const TestFtpServer& ftp) {
    ftp.write(std::string(kServerFolder) + "update.ini", "Slova.txt=2016-05-02\r\n");
    ftp.write(std::string(kServerFolder) + "update.dat", "#!/bin/sh\n");
    ftp.write(std::string(kServerFolder) + "Slova.txt", "new words");
}

// Servery.ini of the program folder sends the update to the test's server.
void PointAtServer(const fs::path& programFolder, int port, const std::string& password) {
    std::ofstream(programFolder / "Servery.ini")
        << "[Aktualizace]\nServer=127.0.0.1\nPort=" << port << "\nUzivatel=" << TestFtpServer::kUser
        << "\nHeslo=" << password << "\nAdresar=/" << kServerFolder << "\n";
}

// Answers every message box the window opens with the button captioned `answer`, noting the
// buttons each box offered; lives as long as the boxes may come.
class BoxAnswers {
public:
    explicit BoxAnswers(QString answer) : answer_(std::move(answer)) {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Answer(); });
        poll_.start();
    }
    // Per box: its buttons' captions joined by blanks.
    std::vector<QString> buttons;
    QString firstText;

private:
    void Answer() {
        auto* form = qobject_cast<TMessageForm*>(QApplication::activeModalWidget());
        if (!form || !form->isVisible() || form == last_) return;
        last_ = form;
        EXPECT_EQ(form->windowTitle(), "Hlasovnik");
        if (buttons.empty()) firstText = form->Label1->text();
        QString captions;
        QPushButton* chosen = nullptr;
        for (QPushButton* b : form->Buttons) {
            if (b->isHidden()) continue;
            captions += (captions.isEmpty() ? "" : " ") + b->text();
            if (b->text() == answer_) chosen = b;
        }
        buttons.push_back(captions);
        if (chosen) chosen->click();
    }

    QString answer_;
    QTimer poll_;
    QPointer<TMessageForm> last_;
};

TEST(UpdateMenu, BoxesErrorsAndTheCountdownAfterwards) {
    struct Case {
        const char* what;
        std::string password;
        TestFtpFaults faults;
        std::chrono::year_month_day localDate;
        QString answer;
        std::vector<QString> boxes; // the buttons of each box shown
        Snippets spoken;            // empty: no error announced
    };
    using namespace std::chrono;
    TestFtpFaults refuseDownload;
    refuseDownload.failRetr = {"Slova.txt"};
    const Snippets error = {"chyba.wav", "_pozor.snd", "_chyba.snd", "_cislo.snd"};
    const QString ok = "&OK", yesNo = "&Ano &Ne";
    const std::vector<Case> cases = {
        {"nothing newer", TestFtpServer::kPassword, {}, 2016y / 5 / 2, "&OK", {ok}, {}},
        {"declined", TestFtpServer::kPassword, {}, 2016y / 5 / 1, "&Ne", {yesNo}, {}},
        {"login refused", "spatne", {}, 2016y / 5 / 1, "", {}, error},
        {"download refused",
         TestFtpServer::kPassword,
         refuseDownload,
         2016y / 5 / 1,
         "&Ano",
         {yesNo},
         error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFtpServer ftp(c.faults);
        ServeNewWords(ftp);

        FormFixture f;
        f.Settings([](TIni& ini) {
            ini.Text.Cas = 60;
            ini.Obecne.CasChyby = 1;
            ini.Obecne.Asynchro = false;
        });
        SetProgramFolder(f.programFolder());
        PointAtServer(f.programFolder(), ftp.port(), c.password);
        std::ofstream(f.programFolder() / "Slova.txt") << "old words";
        std::ofstream(f.programFolder() / "update.dat") << "#!/bin/sh\n";
        SetDate(f.programFolder() / "Slova.txt", c.localDate);
        SetDate(f.programFolder() / "update.dat", 2016y / 5 / 2);

        TForm1& form = f.Start({"pozor"});
        // The free text is read aloud first, when a voice can say it; that phrase is what the
        // window said before the update.
        ASSERT_TRUE(FormFixture::WaitFor([&] { return !form.Speech().Synthesising(); }, 25000));
        const Snippets shown = form.Speech().Snippets();
        BoxAnswers answers(c.answer);
        form.MenuAktualizaceProgramuClick();
        SetProgramFolder(std::nullopt);

        EXPECT_EQ(answers.buttons, c.boxes);
        if (c.boxes == std::vector<QString>{ok}) {
            EXPECT_EQ(answers.firstText,
                      ToQString("Žádná nová verze programu nebyla nalezena..."_cz));
        }
        if (c.boxes == std::vector<QString>{yesNo}) {
            EXPECT_TRUE(
                answers.firstText.startsWith(ToQString("Byla nalezena nová verze programu"_cz)));
        }

        // An error is announced with its number and shortens the countdown; otherwise the window
        // keeps what it showed and counts its full time again.
        if (c.spoken.empty()) {
            EXPECT_EQ(form.Speech().Snippets(), shown);
            EXPECT_EQ(form.CloseInterval(), 60000);
        } else {
            const Snippets spoken = form.Speech().Snippets();
            EXPECT_TRUE(spoken.size() > c.spoken.size() &&
                        std::equal(c.spoken.begin(), c.spoken.end(), spoken.begin()))
                << ::testing::PrintToString(spoken);
            EXPECT_EQ(form.CloseInterval(), 1000);
            std::string shot = std::string("update_error_") + c.what + ".png";
            std::replace(shot.begin(), shot.end(), ' ', '_');
            f.SaveScreenshot(shot);
        }
        EXPECT_TRUE(form.CloseTimerEnabled());
        EXPECT_EQ(ReadBytes(f.programFolder() / "Slova.txt"), "old words");
    }
}

// The apply lets window events run between its copies: F5 meanwhile must not start a second
// check. Here it comes while the question is open.
TEST(UpdateMenu, F5DuringTheUpdateIsIgnored) {
    TestFtpServer ftp;
    ServeNewWords(ftp);
    FormFixture f;
    SetProgramFolder(f.programFolder());
    PointAtServer(f.programFolder(), ftp.port(), TestFtpServer::kPassword);
    TForm1& form = f.Start({"pozor"});

    int questions = 0;
    WhenModalOpen([&](QWidget* window) {
        ++questions;
        form.MenuAktualizaceProgramuClick();
        qobject_cast<TMessageForm*>(window)->Buttons[1]->click();
    });
    form.MenuAktualizaceProgramuClick();
    SetProgramFolder(std::nullopt);
    EXPECT_EQ(questions, 1);
    // One check went to the server, one log with it.
    const std::string log =
        ReadBytes(ftp.root() / kServerFolder / "log" / (Cp1250ToUtf8(ComputerName()) + "_ftp.log"));
    const std::string started(std::string_view("Spuštěn test aktualizace"_cz));
    std::size_t count = 0;
    for (std::size_t at = log.find(started); at != std::string::npos;
         at = log.find(started, at + 1))
        ++count;
    EXPECT_EQ(count, 1u);
}

} // namespace
