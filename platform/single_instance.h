#pragma once
// One running instance per launch keyword. The first process for a key listens on a local socket
// in the user's runtime folder; a later process for the same key asks it to show itself and ends.
// A socket left behind by a crashed instance is taken over.

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <memory>
#include <string_view>

class QLockFile;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` is the fixed program text followed by the first launch parameter exactly as typed.
    explicit SingleInstance(std::string_view key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Claims the key. True: this process is the instance (it now listens). False: another
    // instance runs; it has been asked to show itself and this process should end.
    bool Claim();

    // The socket's full path: the runtime folder and the key made safe for a file name.
    const QString& SocketPath() const { return path_; }

    // A key turned into a file name: letters, digits, '-', '_' and '.' stay, every other byte
    // becomes %XX; an over-long result is replaced by a hash of the key.
    static QString SafeName(std::string_view key, int maxLength);

Q_SIGNALS:
    // Another start with the same key asked this instance to come to the front.
    void ShowRequested();

private:
    void OnNewConnection();
    bool AskRunningToShow();

    QString path_;
    QLocalServer server_;
};
