#include "clipboard.h"
#include "cp1250.h"
#include "download.h"
#include "temp_dir.h"
#include "test_desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

TEST(Clipboard, CopyPutsThePlainTextThere) {
    CopyToClipboard("Příliš žluťoučký kůň"_cz);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Příliš žluťoučký kůň"));
}

TEST(Clipboard, FindProcessWindowFindsOurVisibleEnabledWindow) {
    QWidget hidden;
    QWidget disabled;
    disabled.setEnabled(false);
    disabled.show();
    EXPECT_EQ(FindProcessWindow(QCoreApplication::applicationPid()), nullptr);
    QWidget shown;
    shown.show();
    EXPECT_EQ(FindProcessWindow(QCoreApplication::applicationPid()), &shown);
    EXPECT_EQ(FindProcessWindow(QCoreApplication::applicationPid() + 1), nullptr);
}

namespace {

namespace fs = std::filesystem;

// A private desktop whose text editor is a script that notes the file it was asked to open.
class PasteIntoEditor : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        savedTmp_ = tmp ? std::optional<std::string>(tmp) : std::nullopt;
        SetDownloadFolder(work_.path());
    }
    void TearDown() override {
        SetDownloadFolder({});
        if (savedTmp_)
            setenv("TMPDIR", savedTmp_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

    // The editor's entry runs `exec`, where EDITOR stands for the script.
    void InstallEditor(const std::string& exec = "EDITOR %F") {
        const fs::path editor =
            desktop_.write("editor.sh", "#!/bin/sh\nprintf '%s' \"$1\" > '" +
                                            (desktop_ / "opened").string() + "'\n");
        fs::permissions(editor, fs::perms::owner_all);
        std::string line = exec;
        line.replace(line.find("EDITOR"), 6, editor.string());
        desktop_.write("data/applications/editor.desktop",
                       "[Desktop Entry]\nType=Application\nName=Editor\nExec=" + line + "\n");
        desktop_.write("config/mimeapps.list",
                       "[Default Applications]\ntext/plain=editor.desktop;\n");
    }

    // The file the editor was started with, once it has noted it (empty after 5 s).
    std::string Opened() {
        for (int i = 0; i < 500 && !fs::exists(desktop_ / "opened"); ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(10ms);
        }
        return ReadBytes(desktop_ / "opened");
    }

    // Runs `action`, answers the message box it shows and returns the box's text.
    template <typename Action> QString MessageOf(Action action) {
        QString text;
        QTimer::singleShot(50ms, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
            }
        });
        action();
        return text;
    }

    TempDir desktop_;
    TestDesktop folders_{desktop_.path()};
    TempDir work_;
    std::optional<std::string> savedTmp_;
};

} // namespace

TEST_F(PasteIntoEditor, TextGoesToANewFileOpenedInTheEditor) {
    InstallEditor();
    PasteIntoTextEditor("Počasí\r\nzítra"_cz);
    const fs::path file = Opened();
    EXPECT_EQ(file, work_ / "schranka.txt");
    EXPECT_EQ(ReadBytes(file), "Počasí\r\nzítra\r\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Počasí\r\nzítra"));
    // A second paste does not overwrite the file the editor may still show.
    fs::remove(desktop_ / "opened");
    PasteIntoTextEditor("druhy");
    EXPECT_EQ(fs::path(Opened()), work_ / "schranka_2.txt");
}

TEST_F(PasteIntoEditor, EditorsStartedThroughAnotherProgramGetTheFile) {
    // Packaged editors start through a launcher or a shell; the file goes to the editor, never
    // to the launcher as its program or to the shell as a script. (The last entry quotes as the
    // desktop entry standard says: backslashes doubled in the file.)
    for (const char* exec :
         {"/usr/bin/env APP_HINT=1 EDITOR %F", R"(/bin/sh -c 'exec "$0" "$1"' EDITOR %f)",
          R"(/bin/sh -c "exec \\"\\$0\\" \\"\\$1\\"" EDITOR %f)"}) {
        SCOPED_TRACE(exec);
        fs::remove(desktop_ / "opened");
        InstallEditor(exec);
        PasteIntoTextEditor("echo spusten > /dev/null");
        const fs::path file = Opened();
        EXPECT_EQ(file.parent_path(), work_.path());
        EXPECT_EQ(ReadBytes(file), "echo spusten > /dev/null\r\n");
    }
}

TEST_F(PasteIntoEditor, FailuresShowTheirErrorBox) {
    EXPECT_EQ(MessageOf([] { PasteIntoTextEditor("text"); }), "Err 1"); // no editor
    InstallEditor();
    // Neither the working folder nor the temporary folder can take the file.
    SetDownloadFolder("/proc/no-such-folder");
    setenv("TMPDIR", "/proc/no-such-folder", 1);
    EXPECT_EQ(MessageOf([] { PasteIntoTextEditor("text"); }), "Err 2");
}
