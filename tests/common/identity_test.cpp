/*
 * Checks the host identity helpers. These are the table mapping a TOsVersion to a Windows name,
 * the extraction of PRETTY_NAME from os-release text, and the user name, computer name and IPv4
 * address. The last three are compared with what getpwuid, gethostname and getaddrinfo report for
 * the same process.
 */
#include "common/cp1250.h"
#include "common/identity.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Each version holds platform, major, minor and a fourth field. The fourth field separates 'A'
// from the other 4.10 rows, and the rows with no match expect an empty name.
TEST(Identity, WindowsNameTable) {
    const struct {
        TOsVersion version;
        const char* name;
    } cases[] = {
        {{1, 4, 0, 0}, "WINDOWS 95"},
        {{1, 4, 10, 'A'}, "WINDOWS 98SE"},
        {{1, 4, 10, 'B'}, "WINDOWS 98"},
        {{1, 4, 10, 0}, "WINDOWS 98"},
        {{1, 4, 90, 0}, "WINDOWS ME"},
        {{1, 5, 0, 0}, ""},
        {{2, 1, 0, 0}, "WINDOWS NT"},
        {{2, 4, 0, 0}, "WINDOWS NT"},
        {{2, 5, 0, 0}, "WINDOWS 2000"},
        {{2, 5, 1, 0}, "WINDOWS XP"},
        {{2, 5, 2, 0}, "WINDOWS SERVER 2003"},
        {{2, 6, 0, 0}, "WINDOWS VISTA"},
        {{2, 6, 1, 0}, "WINDOWS 7"},
        {{2, 6, 2, 0}, "WINDOWS SERVER 2012"},
        {{2, 6, 3, 0}, ""},
        {{2, 10, 0, 0}, ""},
        {{0, 0, 0, 0}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowsName(c.version), c.name)
            << c.version.platform << " " << c.version.major << "." << c.version.minor;
}

// The value of PRETTY_NAME is returned without its double or single quotes and without a trailing
// CR. Backslash escapes inside double quotes are undone, and "Linux" is returned when the key is
// missing.
TEST(Identity, DistributionNameFromOsRelease) {
    EXPECT_EQ(PrettyNameOfOsRelease("NAME=\"Debian GNU/Linux\"\n"
                                    "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(PrettyNameOfOsRelease("PRETTY_NAME='Fedora \"40\"'\r\n"), "Fedora \"40\"");
    EXPECT_EQ(PrettyNameOfOsRelease("PRETTY_NAME=\"Sys \\\"X\\\" \\\\ ř\"\n"),
              std::string("Sys \"X\" \\ ř"_cz));
    EXPECT_EQ(PrettyNameOfOsRelease("PRETTY_NAME=Plain\n"), "Plain");
    EXPECT_EQ(PrettyNameOfOsRelease("NAME=x\n"), "Linux");
    EXPECT_FALSE(LinuxDistributionName().empty()); // every supported system has os-release
}

TEST(Identity, UserComputerAndAddress) {
    EXPECT_EQ(CurrentUserName(), getpwuid(geteuid())->pw_name);
    char host[256] = {};
    // Passing sizeof host − 1 leaves the last, zeroed byte in place, so host stays terminated even
    // if the name is cut.
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(ComputerName(), host);
    // A dotted IPv4 address; empty only where the host's own name does not resolve.
    const std::string ip = LocalIPAddress();
    in_addr parsed{};
    // An empty address is accepted only when the host's own name really fails to resolve over
    // IPv4.
    if (!ip.empty()) {
        EXPECT_EQ(inet_pton(AF_INET, ip.c_str(), &parsed), 1) << ip;
    } else {
        addrinfo hints{}, *list = nullptr;
        hints.ai_family = AF_INET;
        EXPECT_NE(getaddrinfo(host, nullptr, &hints, &list), 0);
        if (list) freeaddrinfo(list);
    }
}

} // namespace
