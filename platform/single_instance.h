#pragma once
// One running instance per launch keyword. The first process for a key listens on a local socket
// in a folder only the user can enter (the runtime folder, else one of the program's own); a later
// process for the same key asks it to show itself and ends. A socket left behind by a crashed
// instance is taken over.
//
// A plain Unix-domain socket watched by the event loop: the check runs before the first window
// is shown, and Qt's network module would cost the start-up several milliseconds to load.

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <string_view>

#include <sys/types.h>

class QSocketNotifier;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` is the fixed program text followed by the first launch parameter exactly as typed.
    explicit SingleInstance(std::string_view key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Claims the key. True: this process is the instance (it now listens). False: another
    // instance runs; it has been asked to show itself and this process should end.
    bool Claim();

    // Stops answering later starts (the window is closing): a start from now on runs on its own.
    void StopListening();

    // The socket's full path: the private folder and the key made safe for a file name; empty
    // when the user has no private folder (the instance then runs unguarded).
    const QString& SocketPath() const { return path_; }

    // A key turned into a file name: letters, digits, '-', '_' and '.' stay, every other byte
    // becomes %XX; an over-long result is replaced by a hash of the key.
    static QString SafeName(std::string_view key, int maxLength);

Q_SIGNALS:
    // Another start with the same key asked this instance to come to the front.
    void ShowRequested();

private:
    bool Listen();
    void OnNewConnection();
    void OnRequestData(int fd);
    void DropConnection(int fd);
    bool AskRunningToShow();

    QString path_;
    int listenFd_ = -1;
    // The socket file this instance made, so that it removes only its own.
    dev_t socketDevice_ = 0;
    ino_t socketInode_ = 0;
    std::unique_ptr<QSocketNotifier> listenNotifier_;
    // Connections of later starts, with what each has sent so far.
    struct Connection {
        std::unique_ptr<QSocketNotifier> notifier;
        QByteArray received;
    };
    std::map<int, Connection> connections_;
};
