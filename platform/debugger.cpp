/*
 * Tells whether a tracer is attached by reading this process's /proc status text and taking its
 * TracerPid field, which the parser finds in any text it is given.
 */
#include "platform/debugger.h"

#include <cerrno>
#include <charconv>
#include <string>

#include <fcntl.h>
#include <unistd.h>

long TracerPidOf(std::string_view statusText) {
    constexpr std::string_view kKey = "TracerPid:";
    std::size_t at = 0;
    while ((at = statusText.find(kKey, at)) != std::string_view::npos) {
        // The key counts only at the start of a line, so a match inside another line is skipped.
        if (at == 0 || statusText[at - 1] == '\n') {
            std::size_t from = at + kKey.size();
            while (from < statusText.size() &&
                   (statusText[from] == ' ' || statusText[from] == '\t'))
                ++from;
            long pid = 0;
            // With no digits after the key, from_chars leaves pid at 0: "TracerPid:\n" gives 0.
            std::from_chars(statusText.data() + from, statusText.data() + statusText.size(), pid);
            return pid;
        }
        at += kKey.size();
    }
    return 0;
}

bool IsDevelopmentEnvironmentRunning() {
    // Read with the system's calls: no stream (and its locale) is set up at start for this.
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string text;
    char buffer[4096];
    ssize_t got;
    // A read broken by a signal (EINTR) is retried; the loop ends at end of file or any other
    // error.
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return TracerPidOf(text) != 0;
}
