#pragma once
// Who and where the program runs: user, computer, address and operating system, as program text
// (Windows-1250).

#include <string>
#include <string_view>

// The user the program runs as; "" when it cannot be found.
std::string CurrentUserName();
// The computer's host name; "" on failure.
std::string ComputerName();
// The last IPv4 address the host's own name resolves to, in dotted form; "" when the lookup fails.
std::string LocalIPAddress();

// A Windows version record.
struct TOsVersion {
    int platform = 0; // 1: the 9x family, 2: the NT family
    int major = 0;
    int minor = 0;
    char servicePack = 0; // the letter of the service-pack text ('A' for 98 SE)
};
// "WINDOWS 95" … "WINDOWS SERVER 2012" by the version; "" for any other combination.
std::string WindowsName(const TOsVersion& version);

// The name of the Linux distribution the program runs on ("Debian GNU/Linux 12 (bookworm)"):
// PRETTY_NAME of /etc/os-release (or /usr/lib/os-release), "Linux" when the file has none, "" when
// there is no such file.
std::string LinuxDistributionName();
// PRETTY_NAME of an os-release text, quotes and escapes undone; "Linux" when it is missing.
std::string PrettyNameOfOsRelease(std::string_view text);
