#include "common/download.h"

#include "common/cp1250.h"
#include "common/curl_binding.h"
#include "common/text_helpers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// A page larger than this is refused rather than exhausting memory.
constexpr std::int64_t kMaxDownloadBytes = 256LL * 1024 * 1024;
// How long the transfer loop waits for network activity before it looks at the window events.
constexpr int kEventSliceMs = 10;
constexpr const char* kUserAgent = "Mozilla/5.0 (X11; Linux x86_64) Hlasovnik/1.0";
constexpr const char* kCookieFileName = "cookies.txt";

// Settings and the cookie store shared by every download of the process.
struct DownloadState {
    std::mutex mutex; // guards the fields below (downloads may come from any thread)
    long connectMs = 10'000;
    long totalMs = 30'000;
    std::filesystem::path folder;
    std::filesystem::path (*makeFolder)() = nullptr; // makes `folder` when first needed
    bool cookieFileLoaded = false;
    DownloadProgress progress;

    CURLSH* share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> shareLocks;
};

DownloadState& State() {
    static DownloadState state;
    return state;
}

// The working folder, made now when it is first needed; the caller holds the lock.
const std::filesystem::path& Folder(DownloadState& s) {
    if (s.makeFolder) {
        s.folder = s.makeFolder();
        s.makeFolder = nullptr;
    }
    return s.folder;
}

void LockShare(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<DownloadState*>(user)->shareLocks[data].lock();
}

void UnlockShare(CURL*, curl_lock_data data, void* user) {
    static_cast<DownloadState*>(user)->shareLocks[data].unlock();
}

// libcurl is loaded and started on the first download; the share that holds the cookies, DNS
// cache and TLS sessions lives for the rest of the process. Nullptr without the library.
const TCurlBinding* Share(CURLSH*& share) {
    static std::once_flag once;
    std::call_once(once, [] {
        const TCurlBinding* curl = Curl();
        if (!curl) return;
        DownloadState& s = State();
        s.share = curl->share_init();
        if (!s.share) return;
        curl->share_setopt(s.share, CURLSHOPT_LOCKFUNC, LockShare);
        curl->share_setopt(s.share, CURLSHOPT_UNLOCKFUNC, UnlockShare);
        curl->share_setopt(s.share, CURLSHOPT_USERDATA, &s);
        curl->share_setopt(s.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        curl->share_setopt(s.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl->share_setopt(s.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    });
    share = State().share;
    return Curl();
}

// Handles exist only once the library is loaded.
struct EasyCleanup {
    void operator()(CURL* easy) const { Curl()->easy_cleanup(easy); }
};
struct MultiCleanup {
    void operator()(CURLM* multi) const { Curl()->multi_cleanup(multi); }
};
using Easy = std::unique_ptr<CURL, EasyCleanup>;
using Multi = std::unique_ptr<CURLM, MultiCleanup>;

// One transfer: the body received so far and the progress counters.
struct Transfer {
    std::string body;
    bool tooLarge = false;
    std::int64_t received = 0;
    std::int64_t total = 0;
};

// How a transfer ended: libcurl's result and the server's last HTTP status (0 when none came).
struct Outcome {
    CURLcode result = CURLE_FAILED_INIT;
    long status = 0;
};

// The connect and overall timeouts of a transfer.
struct Timeouts {
    long connectMs = 0;
    long totalMs = 0;
};

Timeouts CurrentTimeouts() {
    DownloadState& s = State();
    std::lock_guard lock(s.mutex);
    return {s.connectMs, s.totalMs};
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (static_cast<std::int64_t>(t->body.size() + n) > kMaxDownloadBytes) {
        t->tooLarge = true;
        return 0; // ends the transfer with an error
    }
    // Once the size is announced the body gets its room at once, with an eighth more for its line
    // breaks to become CR LF in place: a large body that moves is held twice while it moves.
    // (Room never written to takes no memory.)
    if (t->total > 0 && t->total <= kMaxDownloadBytes) {
        const auto room = static_cast<std::size_t>(t->total + t->total / 8);
        if (t->body.capacity() < room) t->body.reserve(room);
    }
    t->body.append(data, n);
    return n;
}

int TrackProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    t->received = received;
    t->total = total;
    return 0;
}

void AppendPercent(std::string& out, unsigned char b) {
    out += '%';
    if (b < 0x10) out += '0';
    out += HexUpper(b);
}

// The URL as libcurl takes it: program text is Windows-1250, so a byte above ASCII is sent as its
// character's UTF-8 bytes, percent-encoded (a byte without a character as itself); spaces and
// control bytes are percent-encoded too.
std::string UrlForTransfer(std::string_view url) {
    std::string out;
    out.reserve(url.size());
    for (const char ch : url) {
        const auto b = static_cast<unsigned char>(ch);
        const char16_t cp = b >= 0x80 ? cp1250::kHighTable[b - 0x80] : 0;
        if (cp >= 0x800) {
            AppendPercent(out, static_cast<unsigned char>(0xE0 | (cp >> 12)));
            AppendPercent(out, static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F)));
            AppendPercent(out, static_cast<unsigned char>(0x80 | (cp & 0x3F)));
        } else if (cp != 0) {
            AppendPercent(out, static_cast<unsigned char>(0xC0 | (cp >> 6)));
            AppendPercent(out, static_cast<unsigned char>(0x80 | (cp & 0x3F)));
        } else if (b <= 0x20 || b >= 0x7F) {
            AppendPercent(out, b);
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

// Joins the handle to the shared cookie store; the cookie file of the working folder is read by
// the first handle that names it (when its transfer starts) and written when a handle is cleaned
// up. True when the handle is the one that reads the file.
bool UseCookieStore(const TCurlBinding& curl, CURLSH* share, CURL* e) {
    std::string cookieFile;
    bool loadCookieFile = false;
    {
        DownloadState& s = State();
        std::lock_guard lock(s.mutex);
        if (!Folder(s).empty()) {
            cookieFile = (s.folder / kCookieFileName).native();
            loadCookieFile = !s.cookieFileLoaded;
            s.cookieFileLoaded = true;
        }
    }
    if (share) curl.easy_setopt(e, CURLOPT_SHARE, share);
    // An empty cookie file name switches the cookie engine on without reading a file.
    curl.easy_setopt(e, CURLOPT_COOKIEFILE, loadCookieFile ? cookieFile.c_str() : "");
    if (!cookieFile.empty()) curl.easy_setopt(e, CURLOPT_COOKIEJAR, cookieFile.c_str());
    return loadCookieFile;
}

// Prepares an easy handle for the URL.
Easy NewEasy(const TCurlBinding& curl, CURLSH* share, const std::string& url, Transfer& transfer,
             const Timeouts& timeouts) {
    Easy easy(curl.easy_init());
    if (!easy) return easy;
    CURL* e = easy.get();

    curl.easy_setopt(e, CURLOPT_URL, url.c_str());
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, timeouts.totalMs);
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl.easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl.easy_setopt(e, CURLOPT_USERAGENT, kUserAgent);
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
    curl.easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
    curl.easy_setopt(e, CURLOPT_XFERINFOFUNCTION, TrackProgress);
    curl.easy_setopt(e, CURLOPT_XFERINFODATA, &transfer);
    curl.easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    UseCookieStore(curl, share, e);
    return easy;
}

// A handle without a transfer that reaches the cookie store, the cookie file's cookies read into
// it; empty without libcurl.
Easy CookieStoreHandle(const TCurlBinding*& curl) {
    CURLSH* share = nullptr;
    curl = Share(share);
    if (!curl) return nullptr;
    Easy easy(curl->easy_init());
    if (!easy) return easy;
    if (UseCookieStore(*curl, share, easy.get()))
        curl->easy_setopt(easy.get(), CURLOPT_COOKIELIST, "RELOAD");
    return easy;
}

bool OnWindowThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The hook hears the downloads of the window thread only (it may draw), or every download of a
// process without one.
void ReportProgress(const Transfer& t, std::int64_t& lastReceived, std::int64_t& lastTotal) {
    if (t.received == lastReceived && t.total == lastTotal) return;
    if (QCoreApplication::instance() && !OnWindowThread()) return;
    lastReceived = t.received;
    lastTotal = t.total;
    DownloadProgress progress;
    {
        DownloadState& s = State();
        std::lock_guard lock(s.mutex);
        progress = s.progress;
    }
    if (progress) progress(t.received, t.total);
}

// Window events, without user input, when called on the window thread.
void ProcessWindowEvents() {
    if (OnWindowThread()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Runs the transfers of the URLs, up to `atOnce` of them at the same time, each to its end:
// bodies[i] is the body of urls[i], and ok[i] tells whether the whole of it arrived. Every
// transfer keeps its own connect and overall timeout; one waiting for a free place has not yet
// started its clock. The progress hook sees the bytes of all transfers together. `outcomes`, when
// given, receives how each transfer ended.
std::vector<bool> FetchAll(const std::vector<std::string>& urls, int atOnce,
                           std::vector<std::string>& bodies,
                           const Timeouts& timeouts = CurrentTimeouts(),
                           std::vector<Outcome>* outcomes = nullptr,
                           const std::atomic<bool>* stop = nullptr) {
    std::vector<bool> ok(urls.size(), false);
    bodies.assign(urls.size(), std::string());
    if (outcomes) outcomes->assign(urls.size(), Outcome());
    CURLSH* share = nullptr;
    const TCurlBinding* curl = Share(share);
    // Without libcurl every download is a failed one.
    if (!curl || urls.empty()) return ok;
    Multi multi(curl->multi_init());
    if (!multi) return ok;

    std::vector<Transfer> transfers(urls.size());
    std::vector<Easy> easies(urls.size());
    std::size_t next = 0;   // the first URL not yet started
    std::size_t active = 0; // transfers in the multi handle
    const std::size_t limit = static_cast<std::size_t>(std::max(atOnce, 1));
    const auto startMore = [&] {
        for (; next < urls.size() && active < limit; ++next) {
            Easy easy =
                NewEasy(*curl, share, UrlForTransfer(urls[next]), transfers[next], timeouts);
            if (!easy || curl->multi_add_handle(multi.get(), easy.get()) != CURLM_OK) continue;
            easies[next] = std::move(easy);
            ++active;
        }
    };
    // Ends the finished transfers and notes their results.
    const auto collectFinished = [&] {
        int left = 0;
        while (CURLMsg* msg = curl->multi_info_read(multi.get(), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            const auto it = std::find_if(easies.begin(), easies.end(), [&](const Easy& e) {
                return e.get() == msg->easy_handle;
            });
            if (it == easies.end()) continue;
            const auto i = static_cast<std::size_t>(it - easies.begin());
            const CURLcode result = msg->data.result;
            if (outcomes) {
                (*outcomes)[i].result = result;
                curl->easy_getinfo(it->get(), CURLINFO_RESPONSE_CODE, &(*outcomes)[i].status);
            }
            curl->multi_remove_handle(multi.get(), it->get());
            it->reset(); // writes the cookie jar
            --active;
            ok[i] = result == CURLE_OK && !transfers[i].tooLarge;
            if (ok[i]) bodies[i] = std::move(transfers[i].body);
            transfers[i].body = std::string();
        }
    };

    std::int64_t lastReceived = 0;
    std::int64_t lastTotal = 0;
    startMore();
    while (active > 0) {
        // Asked to stop: what has not arrived whole has failed.
        if (stop && stop->load()) break;
        int running = 0;
        if (curl->multi_perform(multi.get(), &running) != CURLM_OK) break;
        collectFinished();
        startMore();
        Transfer sum;
        for (const Transfer& t : transfers) {
            sum.received += t.received;
            sum.total += t.total;
        }
        ReportProgress(sum, lastReceived, lastTotal);
        if (active > 0) {
            if (curl->multi_poll(multi.get(), nullptr, 0, kEventSliceMs, nullptr) != CURLM_OK)
                break;
            ProcessWindowEvents();
        }
    }
    // Transfers still in the multi handle (it failed) leave it before their handles go.
    for (Easy& easy : easies)
        if (easy) curl->multi_remove_handle(multi.get(), easy.get());
    return ok;
}

// Runs the transfer of the URL to its end; true when the whole body arrived.
bool Fetch(std::string_view url, std::string& body, const std::atomic<bool>* stop = nullptr) {
    std::vector<std::string> bodies;
    const std::vector<bool> ok =
        FetchAll({std::string(url)}, 1, bodies, CurrentTimeouts(), nullptr, stop);
    if (ok.empty() || !ok.front()) return false;
    body = std::move(bodies.front());
    return true;
}

// The page as program text, reworked in place: one near the size limit is never held twice.
void ToProgramText(std::string& text) {
    JoinLinesInPlace(text);
    // Plain ASCII reads the same in both encodings.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return;
    const bool byteOrderMark = text.starts_with("\xEF\xBB\xBF");
    if (!Utf8ToCp1250InPlace(text)) return;
    // A byte-order mark has no Windows-1250 form; it is dropped rather than turned into "?".
    if (byteOrderMark && !text.empty()) text.erase(0, 1);
}

} // namespace

int DownloadToFile(std::string_view url, const std::filesystem::path& file) {
    std::string body;
    if (!Fetch(url, body)) return 1;
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return 2;
    const bool written = std::fwrite(body.data(), 1, body.size(), f) == body.size();
    const bool closed = std::fclose(f) == 0;
    if (written && closed) return 0;
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 2;
}

std::string DownloadText(std::string_view url) {
    std::string text;
    if (!Fetch(url, text)) return {};
    ToProgramText(text);
    return text;
}

std::string DownloadText(std::string_view url, const std::atomic<bool>& stop) {
    std::string text;
    if (!Fetch(url, text, &stop)) return {};
    ToProgramText(text);
    return text;
}

std::vector<std::string> DownloadTexts(const std::vector<std::string>& urls, int atOnce) {
    std::vector<std::string> texts;
    const std::vector<bool> ok = FetchAll(urls, atOnce, texts);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (ok[i])
            ToProgramText(texts[i]);
        else
            texts[i].clear();
    }
    return texts;
}

std::vector<std::string> DownloadFiles(const std::vector<std::string>& urls, int atOnce) {
    std::vector<std::string> bodies;
    const std::vector<bool> ok = FetchAll(urls, atOnce, bodies);
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (!ok[i]) bodies[i].clear();
    return bodies;
}

std::string UrlWithLogin(std::string_view url, std::string_view user, std::string_view password) {
    const std::size_t www = url.find("www.");
    if (url.find("http://") == std::string_view::npos || www == std::string_view::npos) return {};
    std::string withLogin(url.substr(0, www));
    withLogin += PercentEncode(user);
    withLogin += ':';
    withLogin += PercentEncode(password);
    withLogin += '@';
    withLogin += url.substr(www);
    return withLogin;
}

std::string DownloadTextWithLogin(std::string_view url, std::string_view user,
                                  std::string_view password) {
    const std::string withLogin = UrlWithLogin(url, user, password);
    if (withLogin.empty()) return {};
    return DownloadText(withLogin);
}

TDownloadCheck CheckDownload(std::string_view url, std::chrono::milliseconds connect,
                             std::chrono::milliseconds total) {
    TDownloadCheck check;
    CURLSH* share = nullptr;
    if (!Share(share)) {
        check.code = -1;
        return check;
    }
    std::vector<std::string> bodies;
    std::vector<Outcome> outcomes;
    const Timeouts timeouts{static_cast<long>(connect.count()), static_cast<long>(total.count())};
    FetchAll({std::string(url)}, 1, bodies, timeouts, &outcomes);
    check.code = static_cast<int>(outcomes.front().result);
    check.status = outcomes.front().status;
    check.bytes = static_cast<std::int64_t>(bodies.front().size());
    return check;
}

std::string DescribeNetFailure(int code) {
    switch (code) {
    case -1:
        return std::string("chybí knihovna libcurl"_cz);
    case CURLE_OK:
        return std::string("v pořádku"_cz);
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return std::string("adresa nemá platný tvar"_cz);
    case CURLE_COULDNT_RESOLVE_HOST:
        return std::string("server tohoto jména neexistuje (nebo chybí připojení k síti)"_cz);
    case CURLE_COULDNT_CONNECT:
        return std::string("na adrese a portu nic neběží (spojení odmítnuto)"_cz);
    case CURLE_OPERATION_TIMEDOUT:
        return std::string("čas na odpověď vypršel"_cz);
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
        return std::string("server odmítl přihlášení"_cz);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
        return std::string("zabezpečené spojení selhalo (certifikát serveru)"_cz);
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return std::string("server spojení přerušil"_cz);
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASS_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
        return std::string("odpověď serveru nedává smysl (jiná služba na tomto portu?)"_cz);
    case CURLE_TOO_MANY_REDIRECTS:
        return std::string("server přesměrovává stále dokola"_cz);
    case CURLE_WRITE_ERROR:
        return std::string("stránka je příliš velká"_cz);
    default:
        return std::string("chyba přenosu č. "_cz) + std::to_string(code);
    }
}

void SetDownloadTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
    DownloadState& s = State();
    std::lock_guard lock(s.mutex);
    s.connectMs = static_cast<long>(connect.count());
    s.totalMs = static_cast<long>(total.count());
}

std::chrono::milliseconds DownloadTimeout() {
    DownloadState& s = State();
    std::lock_guard lock(s.mutex);
    return std::chrono::milliseconds(s.totalMs);
}

void SetDownloadFolder(const std::filesystem::path& folder) {
    DownloadState& s = State();
    std::lock_guard lock(s.mutex);
    if (folder != s.folder) s.cookieFileLoaded = false;
    s.folder = folder;
    s.makeFolder = nullptr;
}

void SetDownloadFolder(std::filesystem::path (*make)()) {
    DownloadState& s = State();
    std::lock_guard lock(s.mutex);
    s.cookieFileLoaded = false;
    s.folder.clear();
    s.makeFolder = make;
}

std::filesystem::path DownloadFolder() {
    DownloadState& s = State();
    std::lock_guard lock(s.mutex);
    return Folder(s);
}

std::filesystem::path CookieFile() {
    DownloadState& s = State();
    std::lock_guard lock(s.mutex);
    return Folder(s).empty() ? std::filesystem::path() : s.folder / kCookieFileName;
}

std::vector<std::string> DownloadCookies() {
    const TCurlBinding* curl = nullptr;
    Easy easy = CookieStoreHandle(curl);
    if (!easy) return {};
    curl_slist* raw = nullptr;
    if (curl->easy_getinfo(easy.get(), CURLINFO_COOKIELIST, &raw) != CURLE_OK) return {};
    const auto release = [curl](curl_slist* l) { curl->slist_free_all(l); };
    const std::unique_ptr<curl_slist, decltype(release)> list(raw, release);
    std::vector<std::string> lines;
    for (const curl_slist* item = list.get(); item; item = item->next)
        lines.emplace_back(item->data);
    return lines;
}

void AddDownloadCookies(const std::vector<std::string>& lines) {
    const TCurlBinding* curl = nullptr;
    Easy easy = CookieStoreHandle(curl);
    if (!easy) return;
    for (const std::string& line : lines)
        curl->easy_setopt(easy.get(), CURLOPT_COOKIELIST, line.c_str());
    curl->easy_setopt(easy.get(), CURLOPT_COOKIELIST, "FLUSH");
}

void SetDownloadProgress(DownloadProgress progress) {
    DownloadState& s = State();
    std::lock_guard lock(s.mutex);
    s.progress = std::move(progress);
}
