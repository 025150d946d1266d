/*
 * Connects the core's observer hooks to Qt windows. InstallCoreWindows registers a busy cursor, an
 * SQL progress view, the FTP window factory and the refused-copy box, and ShowRefusedCopy is that
 * box.
 */
#include "app/progress/core_windows.h"

#include <QApplication>
#include <QMessageBox>

#include "app/progress/busy_cursor.h"
#include "app/progress/ftp_okno.h"
#include "app/progress/sql_progress_window.h"
#include "update/aktualizace.h"

void InstallCoreWindows() {
    // Function-local statics live for the rest of the process, so the pointers handed to the core
    // stay valid.
    static TBusyCursor busyCursor;
    static TSQLProgressWindow sqlProgress;
    SetBusyView(&busyCursor);
    SetSqlProgressView(&sqlProgress);
    NastavitFTPOkno(VyrobitFTPOkno);
    NastavitOknoChybyKopirovani(ShowRefusedCopy);
}

void ShowRefusedCopy(const QString& text) {
    // Only a widget application can show a message box; otherwise the text is dropped.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    // Each CR of the text begins a line of the box.
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox::critical(nullptr, QString(), shown, QMessageBox::Ok);
}
