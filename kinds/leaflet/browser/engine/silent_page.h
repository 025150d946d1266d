#pragma once
// A web page that never asks anybody anything: script dialogs are answered as if cancelled,
// file pickers get no file, certificate errors, logins, permissions, full screen, downloads and
// new windows are refused, and the console stays quiet. The hidden browser has no one to ask.

#include <QWebEnginePage>

class SilentPage : public QWebEnginePage {
public:
    explicit SilentPage(QWebEngineProfile* profile);

protected:
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                          const QString& defaultValue, QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};
