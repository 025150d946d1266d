#include "platform/debugger.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

long TracerPidOf(std::string_view statusText) {
    constexpr std::string_view kKey = "TracerPid:";
    std::size_t at = 0;
    while ((at = statusText.find(kKey, at)) != std::string_view::npos) {
        if (at == 0 || statusText[at - 1] == '\n') {
            std::size_t from = at + kKey.size();
            while (from < statusText.size() &&
                   (statusText[from] == ' ' || statusText[from] == '\t'))
                ++from;
            long pid = 0;
            std::from_chars(statusText.data() + from, statusText.data() + statusText.size(), pid);
            return pid;
        }
        at += kKey.size();
    }
    return 0;
}

bool IsDevelopmentEnvironmentRunning() {
    std::ifstream in("/proc/self/status", std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    return TracerPidOf(text.str()) != 0;
}
