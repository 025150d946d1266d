/*
 * Copies Windows-1250 text to the system clipboard and opens it in the desktop's text editor.
 * PasteIntoTextEditor copies the text, writes it as UTF-8 to a work file in the download folder
 * (or the temporary folder when that is empty), and runs the default plain-text command on it.
 * Failures show a critical message box. FindProcessWindow gives a window only inside a widget
 * application and only for this process's own id.
 */
#include "clipboard.h"

#include "cp1250.h"
#include "desktop.h"
#include "download.h"
#include "paths.h"
#include "process.h"
#include "text_file.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QWidget>

void CopyToClipboard(std::string_view text) {
    // Without a clipboard the text is dropped silently.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(ToQString(text));
}

QWidget* FindProcessWindow(std::int64_t processId) {
    // A core or GUI application without widgets has no top-level widgets, so it gets nullptr, as
    // does any other process's id.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
        processId != QCoreApplication::applicationPid())
        return nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The first visible, enabled top-level window is returned, in QApplication's order.
    for (QWidget* window : windows)
        if (window->isVisible() && window->isEnabled()) return window;
    return nullptr;
}

namespace {

void ShowError(const char* text) {
    QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(),
                          QString::fromLatin1(text), QMessageBox::Ok);
}

} // namespace

void PasteIntoTextEditor(std::string_view text) {
    CopyToClipboard(text);
    std::filesystem::path folder = DownloadFolder();
    if (folder.empty()) folder = TempFolder();
    std::filesystem::path file;
    // "Err 2" means the work file could not be made or written. "Err 1" means no editor command
    // was found or it did not start. The text stays on the clipboard in both cases.
    if (CreateWorkFile(folder, "schranka", true, "txt", file) != 0 ||
        WriteTextFile(file, Cp1250ToUtf8(text)) != 0) {
        ShowError("Err 2");
        return;
    }
    const DesktopCommand editor = DefaultCommandFor("text/plain", file.native());
    if (editor.program.empty() || !RunProgram(editor.program, editor.arguments, true))
        ShowError("Err 1");
}
