/*
 * Runs a web page no one watches, so it answers every request itself. The constructor switches off
 * script windows, clipboard, plugins, the PDF viewer, images and icons, and mutes audio. It then
 * connects each signal that would ask a user (certificates, logins, permissions, file system, full
 * screen, protocol handlers, downloads) to a handler that refuses it. The overrides below refuse
 * script dialogs, file pickers and new windows. The download handler is attached to the profile,
 * so it cancels downloads for every page sharing that profile, and each SilentPage built on it
 * adds one more such connection.
 */
#include "kinds/leaflet/browser/engine/silent_page.h"

#include <QAuthenticator>
#include <QWebEngineCertificateError>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>

SilentPage::SilentPage(QWebEngineProfile* profile) : QWebEnginePage(profile) {
    QWebEngineSettings* s = settings();
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    // Nobody sees the page: pictures would only cost time.
    s->setAttribute(QWebEngineSettings::AutoLoadImages, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    setAudioMuted(true);

    connect(this, &QWebEnginePage::certificateError,
            [](QWebEngineCertificateError error) { error.rejectCertificate(); });
    connect(this, &QWebEnginePage::selectClientCertificate,
            [](QWebEngineClientCertificateSelection selection) { selection.selectNone(); });
    // A null authenticator cancels the login.
    connect(this, &QWebEnginePage::authenticationRequired,
            [](const QUrl&, QAuthenticator* login) { *login = QAuthenticator(); });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired,
            [](const QUrl&, QAuthenticator* login, const QString&) { *login = QAuthenticator(); });
    connect(this, &QWebEnginePage::featurePermissionRequested,
            [this](const QUrl& origin, Feature feature) {
                // Every feature an origin asks for is denied, whichever feature it is.
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fileSystemAccessRequested,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fullScreenRequested,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(profile, &QWebEngineProfile::downloadRequested,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });
}

void SilentPage::javaScriptAlert(const QUrl&, const QString&) {}

// False is the answer a cancelled confirm box gives.
bool SilentPage::javaScriptConfirm(const QUrl&, const QString&) {
    return false;
}

// False means the prompt was cancelled; `result` is left untouched.
bool SilentPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) {
    return false;
}

void SilentPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                          const QString&) {}

QStringList SilentPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) {
    return {};
}

// No page is returned, so a window that script or a link asks for never opens.
QWebEnginePage* SilentPage::createWindow(WebWindowType) {
    return nullptr;
}
