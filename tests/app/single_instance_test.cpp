// One instance per key: the second claim asks the first to show itself; a socket left by a
// crashed instance is taken over.

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "single_instance.h"

namespace {

std::string UniqueKey(const char* name) {
    return std::string("Hlasovnik_test_") + name + std::to_string(::getpid());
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
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    ASSERT_LT(static_cast<std::size_t>(native.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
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

} // namespace
