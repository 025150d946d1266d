#pragma once
// Web pages and files over HTTP(S) through libcurl, straight into memory. The library is loaded
// when the first download starts; without it every download fails (an empty text, code 1).
//
// Every download follows redirects, checks HTTPS certificates against the system's store and ends
// after a connect timeout and an overall timeout (LoadServers in servers.h takes both from
// Servery.ini). All downloads of the process share one cookie store, kept in the working folder
// once SetDownloadFolder has named it, in memory before that.
//
// A download blocks its caller but not the window: while it runs, pending window events (painting,
// timers) are processed; key and mouse input waits until the download is over. A handler may
// therefore see a timer fire in the middle of its own download, and a nested download started from
// such a timer works.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Downloads the URL into the file (created or overwritten only when the download succeeded).
// 0 success; anything else failure (1 the transfer failed or the server answered with an error
// status, 2 the file could not be written).
int DownloadToFile(std::string_view url, const std::filesystem::path& file);

// The page at the URL as program text: line breaks made CR LF and the final one removed (as
// ReadTextFile reads a file), then converted from UTF-8 to Windows-1250 when the page is valid
// UTF-8 (characters Windows-1250 lacks become "?"); any other page comes back as it came.
// Empty when the download failed. Czech letters in the URL are sent as percent-encoded UTF-8,
// spaces as "%20".
std::string DownloadText(std::string_view url);
// DownloadText that gives up, as a failed download, once `stop` is set (it looks several times a
// second): a download on a thread of its own that the user no longer waits for.
std::string DownloadText(std::string_view url, const std::atomic<bool>& stop);

// DownloadText of every URL, in the order of the URLs, with up to `atOnce` downloads running at
// the same time (at least one): a list of pages costs about as long as its slowest few, not the
// sum of all. Each download has its own timeouts, as DownloadText's; a failed one gives an empty
// text in its place.
std::vector<std::string> DownloadTexts(const std::vector<std::string>& urls, int atOnce);

// The bodies of every URL exactly as they came (pictures and other files), in the order of the
// URLs, with up to `atOnce` downloads running at the same time, each with its own timeouts; a
// failed one gives an empty body in its place.
std::vector<std::string> DownloadFiles(const std::vector<std::string>& urls, int atOnce);

// DownloadText of the URL with user + ":" + password + "@" inserted in front of its first "www."
// (the server receives them as HTTP Basic authentication). Only for a URL holding both "http://"
// and "www."; otherwise empty, without any download.
std::string DownloadTextWithLogin(std::string_view url, std::string_view user,
                                  std::string_view password);

// UrlWithLogin's form of the URL: user + ":" + password + "@" (percent-encoded) in front of its
// first "www."; empty for a URL without "http://" or "www.".
std::string UrlWithLogin(std::string_view url, std::string_view user, std::string_view password);

// How a trial download went (CheckDownload), for telling a person what answered.
struct TDownloadCheck {
    int code = 0;           // libcurl's result (0: the page came whole); -1: no libcurl
    long status = 0;        // the server's last HTTP status; 0 when no server answered
    std::int64_t bytes = 0; // the size of the page that came
};
// Downloads the URL once with these timeouts (every other download keeps its own) and drops the
// page; the window keeps painting meanwhile, as for every download.
TDownloadCheck CheckDownload(std::string_view url, std::chrono::milliseconds connect,
                             std::chrono::milliseconds total);
// What a libcurl result (or -1, no libcurl) means, in Czech (Windows-1250): "čas na odpověď
// vypršel", "na adrese a portu nic neběží (spojení odmítnuto)", …
std::string DescribeNetFailure(int code);

// The connect timeout and the overall timeout of every following download.
void SetDownloadTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);
// The overall timeout of a download; other waits for a page (the hidden browser) use it too.
std::chrono::milliseconds DownloadTimeout();

// The working folder: it keeps the cookie store (file "cookies.txt"); an empty path keeps cookies
// in memory only. Cookies already collected are kept and written there.
void SetDownloadFolder(const std::filesystem::path& folder);
// The working folder given by `make`, called (under the downloads' lock) when a download or a
// caller of DownloadFolder/CookieFile first needs it.
void SetDownloadFolder(std::filesystem::path (*make)());
std::filesystem::path DownloadFolder();
// The cookie file in use (Netscape format, shared with the embedded browser); empty when none.
std::filesystem::path CookieFile();
// The cookie store as lines of a Netscape cookie file ("#HttpOnly_" in front of the domain of an
// HTTP-only cookie); empty without libcurl. The cookie file's cookies are part of it.
std::vector<std::string> DownloadCookies();
// Puts cookies, given as such lines, into the store: each replaces the cookie of the same name,
// domain and path, and one that has already expired removes it. The cookie file is rewritten.
void AddDownloadCookies(const std::vector<std::string>& lines);

// Called on the window thread while a download runs: bytes received so far and the expected
// total (0 while unknown). An empty function removes the hook.
using DownloadProgress = std::function<void(std::int64_t received, std::int64_t total)>;
void SetDownloadProgress(DownloadProgress progress);
