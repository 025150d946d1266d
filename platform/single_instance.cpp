#include "platform/single_instance.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What a later start sends to the running instance.
constexpr char kShowRequest[] = "show\n";
constexpr int kConnectTimeoutMs = 1000;
// sun_path holds 108 bytes on Linux, the terminating zero included.
constexpr int kSocketPathLimit = 107;

// The socket address of a path; false when the path does not fit.
bool MakeAddress(const QString& path, sockaddr_un& address) {
    const QByteArray native = QFile::encodeName(path);
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(native.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    return true;
}

// Writes all bytes, waiting at most `timeoutMs` for room.
bool WriteAll(int fd, const char* data, std::size_t size, int timeoutMs) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

// A folder only this user can enter: a real folder (not a link), the user's own, with no rights
// for anybody else.
bool IsPrivateFolder(const QString& folder) {
    struct stat info;
    return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Makes the folder with rights for the user only, or accepts it when it already is private. A
// folder that someone else made, or that others may enter, is never used: whoever can put a file
// there could answer in place of a running instance or hold its lock.
bool MakePrivateFolder(const QString& folder) {
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) return false;
    return IsPrivateFolder(folder);
}

// Where the sockets live: the session's runtime folder when it is private; otherwise a folder of
// the program's own in the temporary folder, and failing that in the user's cache folder. Empty
// when none of them can be had.
QString InstanceFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && IsPrivateFolder(runtime)) return QDir::cleanPath(runtime);
    const QString user = QString::number(::geteuid());
    const QString temporary = QDir::tempPath() + QStringLiteral("/hlasovnik-") + user;
    if (MakePrivateFolder(temporary)) return temporary;
    const QString home = QDir::homePath();
    if (QDir::isAbsolutePath(home) && QDir::rootPath() != home) {
        const QString cache = home + QStringLiteral("/.cache");
        QDir().mkpath(cache);
        const QString own = cache + QStringLiteral("/hlasovnik-") + user;
        if (MakePrivateFolder(own)) return own;
    }
    return QString();
}

// Holds an exclusive lock on a file while it lives (waiting at most 5 s for it), and removes the
// file when it lets go. The system drops the lock of a process that dies, so a lock is never left
// behind; a start that cannot have it in time goes on without it.
class StartLock {
public:
    explicit StartLock(const QByteArray& file) : file_(file) {
        fd_ = ::open(file_.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) return;
        for (int waited = 0; waited < 5000; waited += 5) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                locked_ = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) return;
            ::usleep(5000);
        }
    }
    ~StartLock() {
        if (fd_ < 0) return;
        if (locked_) ::unlink(file_.constData());
        ::close(fd_);
    }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

private:
    QByteArray file_;
    int fd_ = -1;
    bool locked_ = false;
};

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
    const QString folder = InstanceFolder();
    if (folder.isEmpty()) return;
    // Room for the folder, the separator and the ".lock" of the lock file beside the socket.
    const int room = std::max(16, static_cast<int>(kSocketPathLimit - folder.size() - 1 - 5));
    path_ = folder + QLatin1Char('/') + SafeName(key, room);
}

SingleInstance::~SingleInstance() {
    StopListening();
}

bool SingleInstance::AskRunningToShow() {
    if (path_.isEmpty()) return false;
    sockaddr_un address;
    if (!MakeAddress(path_, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A listening Unix socket accepts at once (or refuses at once when nobody listens).
    const bool shown =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        WriteAll(fd, kShowRequest, sizeof kShowRequest - 1, kConnectTimeoutMs);
    ::close(fd);
    return shown;
}

bool SingleInstance::Listen() {
    sockaddr_un address;
    if (!MakeAddress(path_, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // Only this user may connect: the socket is made without any rights for others.
    const mode_t previous = ::umask(077);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(previous);
    struct stat info;
    if (!bound || ::listen(fd, 8) != 0 ||
        ::lstat(QFile::encodeName(path_).constData(), &info) != 0) {
        ::close(fd);
        return false;
    }
    socketDevice_ = info.st_dev;
    socketInode_ = info.st_ino;
    listenFd_ = fd;
    listenNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(listenNotifier_.get(), &QSocketNotifier::activated, this,
            &SingleInstance::OnNewConnection);
    return true;
}

void SingleInstance::StopListening() {
    while (!connections_.empty()) DropConnection(connections_.begin()->first);
    if (listenFd_ < 0) return;
    listenNotifier_.reset();
    // The file goes first, so that a start from now on finds nobody at once. A later instance
    // may already have taken the path over: its socket stays.
    const QByteArray native = QFile::encodeName(path_);
    struct stat info;
    if (::lstat(native.constData(), &info) == 0 && info.st_dev == socketDevice_ &&
        info.st_ino == socketInode_)
        ::unlink(native.constData());
    ::close(listenFd_);
    listenFd_ = -1;
}

bool SingleInstance::Claim() {
    if (path_.isEmpty()) {
        qWarning("Hlasovnik: no private folder for the instance socket; running unguarded");
        return true;
    }
    // Two starts at the same moment: the lock makes one of them check and listen first.
    const StartLock lock(QFile::encodeName(path_ + QStringLiteral(".lock")));
    if (AskRunningToShow()) return false;
    // Nobody answers: whatever is left at the path belongs to an instance that has died.
    ::unlink(QFile::encodeName(path_).constData());
    // A socket that cannot be made leaves the instance unguarded, but it still runs.
    if (!Listen())
        qWarning("Hlasovnik: cannot listen on %s: %s", qPrintable(path_), std::strerror(errno));
    return true;
}

void SingleInstance::OnNewConnection() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        Connection& connection = connections_[fd];
        connection.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(connection.notifier.get(), &QSocketNotifier::activated, this,
                [this, fd] { OnRequestData(fd); });
        OnRequestData(fd);
    }
}

void SingleInstance::OnRequestData(int fd) {
    const auto it = connections_.find(fd);
    if (it == connections_.end()) return;
    char buffer[64];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            // A request is a few bytes; anything longer is not ours.
            if (it->second.received.size() < 64) it->second.received.append(buffer, n);
            if (it->second.received.startsWith(kShowRequest)) {
                DropConnection(fd);
                Q_EMIT ShowRequested();
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // Closed by the other side, or an error: the request is over.
        DropConnection(fd);
        return;
    }
}

void SingleInstance::DropConnection(int fd) {
    const auto it = connections_.find(fd);
    if (it == connections_.end()) return;
    it->second.notifier.reset();
    connections_.erase(it);
    ::close(fd);
}
