#include "single_instance.h"

#include <algorithm>
#include <memory>

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

// What a later start sends to the running instance.
constexpr char kShowRequest[] = "show\n";
constexpr int kConnectTimeoutMs = 1000;
// sun_path holds 108 bytes on Linux, the terminating zero included.
constexpr int kSocketPathLimit = 107;

QString RuntimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    QDir().mkpath(folder);
    return folder;
}

} // namespace

QString SingleInstance::SafeName(std::string_view key, int maxLength) {
    static const char hex[] = "0123456789ABCDEF";
    QString name;
    for (const char ch : key) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.') {
            name += QChar(c);
        } else {
            name += QChar('%');
            name += QChar(hex[c >> 4]);
            name += QChar(hex[c & 15]);
        }
    }
    if (name.size() <= maxLength) return name;
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray(key.data(), static_cast<qsizetype>(key.size())),
                                 QCryptographicHash::Sha1)
            .toHex();
    return QStringLiteral("h.") + QString::fromLatin1(digest).left(maxLength - 2);
}

SingleInstance::SingleInstance(std::string_view key, QObject* parent) : QObject(parent) {
    const QString folder = RuntimeFolder();
    // Room for the folder, the separator and the ".lock" of the lock file beside the socket.
    const int room = std::max(16, static_cast<int>(kSocketPathLimit - folder.size() - 1 - 5));
    path_ = folder + QLatin1Char('/') + SafeName(key, room);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::AskRunningToShow() {
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
    socket.write(kShowRequest);
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::Claim() {
    // Two starts at the same moment: the lock makes one of them check and listen first.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    lock.tryLock(5000);
    if (AskRunningToShow()) return false;
    // Nobody answers: whatever is left at the path belongs to an instance that has died.
    QLocalServer::removeServer(path_);
    // A socket that cannot be made leaves the instance unguarded, but it still runs.
    if (!server_.listen(path_))
        qWarning("Hlasovnik: cannot listen on %s", qPrintable(server_.errorString()));
    return true;
}

void SingleInstance::OnNewConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        auto request = std::make_shared<QByteArray>();
        auto take = [this, socket, request] {
            request->append(socket->readAll());
            if (request->startsWith(kShowRequest)) {
                request->clear();
                Q_EMIT ShowRequested();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, take);
        connect(socket, &QLocalSocket::disconnected, this, [socket, take] {
            take();
            socket->deleteLater();
        });
        take();
    }
}
