// One instance per key: the second claim asks the first to show itself; a socket left by a
// crashed instance is taken over.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cstring>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/main/entry.h"
#include "platform/single_instance.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window/form_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string UniqueKey(const char* name) {
    return std::string("Hlasovnik_test_") + name + std::to_string(::getpid());
}

// A Unix socket bound at `path`, listening or not; -1 when it cannot be made.
int BoundSocket(const QString& path, bool listening) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    if (static_cast<std::size_t>(native.size()) >= sizeof address.sun_path) {
        ::close(fd);
        return -1;
    }
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (listening && ::listen(fd, 4) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sets an environment variable for the life of the object (nullopt: unset), then restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name).toStdString();
        if (value)
            qputenv(name, QByteArray::fromStdString(*value));
        else
            qunsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            qputenv(name_, QByteArray::fromStdString(*old_));
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

bool OnlyTheUserMayEnter(const QString& folder) {
    struct stat info;
    return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

TEST(SingleInstance, SecondClaimAsksTheFirstToShow) {
    SingleInstance first(UniqueKey("MHD"));
    ASSERT_TRUE(first.Claim());
    int shows = 0;
    QObject::connect(&first, &SingleInstance::ShowRequested, [&shows] { ++shows; });

    SingleInstance second(UniqueKey("MHD"));
    EXPECT_FALSE(second.Claim());
    EXPECT_TRUE(QTest::qWaitFor([&shows] { return shows == 1; }, 3000));

    // Another key runs beside it.
    SingleInstance other(UniqueKey("HODINY"));
    EXPECT_TRUE(other.Claim());
}

TEST(SingleInstance, TakesOverTheSocketOfACrashedInstance) {
    const std::string key = UniqueKey("stale");
    const QString path = SingleInstance(key).SocketPath();
    // A bound socket whose process is gone: the file stays, nobody listens.
    const int fd = BoundSocket(path, false);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));

    SingleInstance instance(key);
    EXPECT_TRUE(instance.Claim());
    SingleInstance second(key);
    EXPECT_FALSE(second.Claim());
}

TEST(SingleInstance, SafeNames) {
    EXPECT_EQ(SingleInstance::SafeName("Hlasovnik_exe_356s5959wdtMHD", 100),
              "Hlasovnik_exe_356s5959wdtMHD");
    // Case is kept, and separators and Czech bytes are spelled out.
    EXPECT_EQ(SingleInstance::SafeName("a/b c\xE8", 100), "a%2Fb%20c%E8");
    EXPECT_NE(SingleInstance::SafeName("mhd", 100), SingleInstance::SafeName("MHD", 100));
    // Too long: a hash of the key, still different for different keys.
    const std::string longKey(200, 'x');
    const QString hashed = SingleInstance::SafeName(longKey, 60);
    EXPECT_LE(hashed.size(), 60);
    EXPECT_NE(hashed, SingleInstance::SafeName(longKey + "y", 60));
}

TEST(SingleInstance, AWindowThatBeginsToCloseNoLongerSwallowsTheNextStart) {
    FormFixture f;
    f.Settings([](TIni& ini) { ini.Text.Cas = 0; });
    TForm1& form = f.Start({"Ahoj"});
    const std::string key = UniqueKey("closing");
    SingleInstance instance(key);
    ASSERT_TRUE(instance.Claim());
    TieInstanceToWindow(instance, form);
    EXPECT_FALSE(SingleInstance(key).Claim());

    // Closing saves the settings and releases the speech before the program ends: a start in
    // that time is a start of its own, not a request to a window that is going away.
    form.close();
    SingleInstance next(key);
    EXPECT_TRUE(next.Claim());
    // The closed instance leaves the new one's socket alone when it goes.
    instance.StopListening();
    EXPECT_FALSE(SingleInstance(key).Claim());
}

// Without a private runtime folder the socket goes to a folder of the program's own that only the
// user may enter, never into a shared one where another user could answer in its place.
TEST(SingleInstance, SocketLivesInAFolderOnlyTheUserMayEnter) {
    TempDir home, shared, runtime;
    ::chmod(shared.path().c_str(), 01777);
    ::chmod(runtime.path().c_str(), 0700);
    const fs::path open = shared / "open";
    fs::create_directory(open);
    ::chmod(open.c_str(), 0777);
    const std::string user = std::to_string(::geteuid());
    const QString sharedFolder = QString::fromStdString(shared.path().string());
    const QString ownTemporary =
        sharedFolder + QStringLiteral("/hlasovnik-") + QString::fromStdString(user);
    const QString ownCache = QString::fromStdString((home / ".cache").string()) + "/hlasovnik-" +
                             QString::fromStdString(user);

    struct Case {
        const char* what;
        std::optional<std::string> runtime;
        bool squatted; // another user holds the program's folder in the temporary folder
        QString expectedFolder;
    };
    const Case cases[] = {
        {"private runtime folder", runtime.path().string(), false,
         QString::fromStdString(runtime.path().string())},
        {"no runtime folder", std::nullopt, false, ownTemporary},
        {"runtime folder open to all", open.string(), false, ownTemporary},
        {"relative runtime folder", std::string("run"), false, ownTemporary},
        {"own folder taken by another user", std::nullopt, true, ownCache},
    };
    ScopedEnv tmpdir("TMPDIR", shared.path().string());
    ScopedEnv homeDir("HOME", home.path().string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(ownTemporary.toStdString());
        if (c.squatted) {
            if (::geteuid() != 0) continue; // only root can make a folder for another user
            fs::create_directory(ownTemporary.toStdString());
            ::chmod(QFile::encodeName(ownTemporary).constData(), 0777);
            ASSERT_EQ(::chown(QFile::encodeName(ownTemporary).constData(), 65534, 65534), 0);
        }
        ScopedEnv xdg("XDG_RUNTIME_DIR", c.runtime);
        const std::string key = UniqueKey("private");
        // Someone else's socket that answers every start, in the shared and the open folder.
        const QString safe = SingleInstance::SafeName(key, 60);
        const int foreign = BoundSocket(sharedFolder + "/" + safe, true);
        const int foreignOpen =
            BoundSocket(QString::fromStdString(open.string()) + "/" + safe, true);
        ASSERT_GE(foreign, 0);
        ASSERT_GE(foreignOpen, 0);

        SingleInstance instance(key);
        const QString folder = QFileInfo(instance.SocketPath()).path();
        EXPECT_EQ(folder, c.expectedFolder);
        EXPECT_TRUE(OnlyTheUserMayEnter(folder));
        EXPECT_TRUE(instance.Claim());
        EXPECT_FALSE(SingleInstance(key).Claim());

        instance.StopListening();
        ::close(foreign);
        ::close(foreignOpen);
        fs::remove(sharedFolder.toStdString() + "/" + safe.toStdString());
        fs::remove(open / safe.toStdString());
    }
}

} // namespace
