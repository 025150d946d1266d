#include "update/ftp_klient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <cstdio>
#include <functional>
#include <optional>
#include <unistd.h>

#include "common/cp1250.h"
#include "common/curl_binding.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::chrono::milliseconds g_hlidac{5000};
std::chrono::milliseconds g_zaseknuti{30000};
std::filesystem::path g_certifikaty;

TFTP_VyrobaOkna& VyrobaOkna() {
    static TFTP_VyrobaOkna vyroba;
    return vyroba;
}

// How long the transfer loop waits for network activity before it looks at the window events.
constexpr int kEventSliceMs = 10;

// Window events, without user input, when called on the window thread.
void ProcessWindowEvents(bool userInput) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents(userInput ? QEventLoop::AllEvents
                                                  : QEventLoop::ExcludeUserInputEvents);
}

// No line the update runs over is slower than this: a download below it for the whole stall
// limit is given up.
constexpr long kMinRate = 4096; // bytes per second

// A path part or file name as an URL segment: every byte but the unreserved ones percent-encoded.
std::string Segment(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
            b == '-' || b == '.' || b == '_' || b == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

// A name the current folder can hold: one path part, not "." or "..".
bool PlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

struct SlistFree {
    void operator()(curl_slist* list) const { Curl()->slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

Slist Commands(std::initializer_list<std::string> commands) {
    curl_slist* list = nullptr;
    for (const std::string& c : commands) {
        curl_slist* grown = Curl()->slist_append(list, c.c_str());
        if (!grown) break;
        list = grown;
    }
    return Slist(list);
}

size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

size_t AppendText(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// A download into an open file that refuses more than the expected bytes.
struct Prijem {
    std::FILE* file = nullptr;
    std::int64_t expected = 0;
    std::int64_t received = 0;
};

size_t WriteFile(char* data, size_t size, size_t count, void* user) {
    auto* p = static_cast<Prijem*>(user);
    const size_t n = size * count;
    p->received += static_cast<std::int64_t>(n);
    if (p->received > p->expected) return 0; // longer than listed: ends the transfer
    return std::fwrite(data, 1, n, p->file);
}

size_t ReadFile(char* data, size_t size, size_t count, void* user) {
    std::FILE* f = static_cast<std::FILE*>(user);
    const size_t n = std::fread(data, 1, size * count, f);
    if (n == 0 && std::ferror(f)) return CURL_READFUNC_ABORT;
    return n;
}

struct Counter {
    std::int64_t bytes = 0;
};

int TrackProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
    static_cast<Counter*>(user)->bytes = dlnow > 0 ? dlnow : ulnow;
    return 0;
}

} // namespace

// The libcurl handle with its connection, and the login.
struct TFTP_Klient::Spojeni {
    const TCurlBinding* curl = nullptr;
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    std::string user, password;

    ~Spojeni() {
        if (multi) curl->multi_cleanup(multi);
        // Closes the connection (QUIT when it still answers).
        if (easy) curl->easy_cleanup(easy);
    }

    // The handle made ready for one operation on the URL; connections stay open.
    void Prepare(const std::string& url) {
        curl->easy_reset(easy);
        curl->easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
        curl->easy_setopt(easy, CURLOPT_USERNAME, user.c_str());
        curl->easy_setopt(easy, CURLOPT_PASSWORD, password.c_str());
        curl->easy_setopt(easy, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
        if (!g_certifikaty.empty()) curl->easy_setopt(easy, CURLOPT_CAINFO, g_certifikaty.c_str());
        curl->easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
        curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Without a transfer libcurl reports the size as header text: not wanted anywhere.
        curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard);
        curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION, Discard);
        const long stall = static_cast<long>(
            std::chrono::duration_cast<std::chrono::seconds>(g_zaseknuti).count());
        curl->easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L); // transfers raise it
        curl->easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(stall, 1L));
        curl->easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(stall, 1L));
    }

    // Runs the prepared operation to its end, or until the deadline passes (the transfer is then
    // dropped: `fired` is set). `progress` hears the bytes moved so far; a `display` that says
    // the user gave up ends it as well, and takes the user's input when it says so.
    CURLcode Run(std::optional<Clock::time_point> deadline, bool& fired,
                 const std::function<void(std::int64_t)>& progress = {},
                 const TFTP_Prubeh* display = nullptr) {
        fired = false;
        Counter counter;
        curl->easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, TrackProgress);
        curl->easy_setopt(easy, CURLOPT_XFERINFODATA, &counter);
        curl->easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        if (curl->multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
        CURLcode result = CURLE_FAILED_INIT;
        std::int64_t reported = -1;
        int running = 1;
        while (running > 0) {
            if (curl->multi_perform(multi, &running) != CURLM_OK) break;
            if (progress && counter.bytes != reported) {
                reported = counter.bytes;
                progress(reported);
            }
            if (running == 0) break;
            if ((deadline && Clock::now() >= *deadline) || (display && display->Zruseno())) {
                fired = true;
                break;
            }
            if (curl->multi_poll(multi, nullptr, 0, kEventSliceMs, nullptr) != CURLM_OK) break;
            ProcessWindowEvents(display && display->BereVstup());
        }
        int left = 0;
        while (CURLMsg* msg = curl->multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) result = msg->data.result;
        curl->multi_remove_handle(multi, easy);
        if (fired) result = CURLE_OPERATION_TIMEDOUT;
        return result;
    }
};

std::vector<std::string> JmenaVypisu(std::string_view vypis) {
    std::vector<std::string> jmena;
    for (std::size_t from = 0; from < vypis.size();) {
        std::size_t end = vypis.find('\n', from);
        if (end == std::string_view::npos) end = vypis.size();
        std::string_view name = vypis.substr(from, end - from);
        from = end + 1;
        if (!name.empty() && name.back() == '\r') name.remove_suffix(1);
        // A name that is not one entry of this folder cannot be fetched or changed into.
        if (PlainName(name)) jmena.emplace_back(name);
    }
    return jmena;
}

TFTP_Klient::TFTP_Klient() = default;

TFTP_Klient::~TFTP_Klient() {
    Odpojit();
}

void TFTP_Klient::NastavitLimity(std::chrono::milliseconds hlidac,
                                 std::chrono::milliseconds zaseknuti) {
    g_hlidac = hlidac;
    g_zaseknuti = zaseknuti;
}

void TFTP_Klient::NastavitCertifikaty(const fs::path& caFile) {
    g_certifikaty = caFile;
}

bool TFTP_Klient::Pripojeno() const {
    return Klient != nullptr;
}

std::string TFTP_Klient::Url(const std::string& name) const {
    std::string url = Zaklad;
    if (Absolutni && !Adresar.empty()) url += "%2F";
    for (const std::string& part : Adresar) url += Segment(part) + '/';
    return url + Segment(name);
}

void NastavitFTPOkno(TFTP_VyrobaOkna vyroba) {
    VyrobaOkna() = std::move(vyroba);
}

int TFTP_Klient::Init(const std::string& host, const std::string& user, const std::string& folder,
                      const std::string& password, bool sOknem, TFTP_Prubeh* cizi, int port) {
    Odpojit();
    KodPrenosu = CURLE_FAILED_INIT;
    if (sOknem && VyrobaOkna()) Okno = VyrobaOkna()();
    Cizi = cizi;
    // The watchdog: the connect, login, folder and type together get its bound.
    const Clock::time_point deadline = Clock::now() + g_hlidac;

    auto spojeni = std::make_unique<Spojeni>();
    spojeni->curl = Curl();
    if (!spojeni->curl) {
        KodPrenosu = -1;
        return kFtpChybaKlienta;
    }
    spojeni->easy = spojeni->curl->easy_init();
    spojeni->multi = spojeni->curl->multi_init();
    if (!spojeni->easy || !spojeni->multi) return kFtpChybaKlienta;
    spojeni->user = user;
    spojeni->password = password;

    const std::string hostPart = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    Zaklad = "ftp://" + hostPart + ":" + std::to_string(port > 0 ? port : 21) + "/";
    Absolutni = folder.starts_with('/');
    Adresar.clear();
    for (std::size_t from = 0; from < folder.size();) {
        const std::size_t slash = std::min(folder.find('/', from), folder.size());
        if (slash > from) Adresar.push_back(folder.substr(from, slash - from));
        from = slash + 1;
    }

    // Connect, log in and change to the folder: no transfer, only the commands before it.
    bool fired = false;
    spojeni->Prepare(Url(""));
    spojeni->curl->easy_setopt(spojeni->easy, CURLOPT_NOBODY, 1L);
    CURLcode result = spojeni->Run(deadline, fired);
    KodPrenosu = result;
    if (result != CURLE_OK)
        return !fired && result == CURLE_REMOTE_ACCESS_DENIED ? kFtpChybaAdresare
                                                              : kFtpChybaPripojeni;
    // The image type, on the same connection.
    spojeni->Prepare(Url(""));
    spojeni->curl->easy_setopt(spojeni->easy, CURLOPT_NOBODY, 1L);
    const Slist type = Commands({"TYPE I"});
    spojeni->curl->easy_setopt(spojeni->easy, CURLOPT_QUOTE, type.get());
    result = spojeni->Run(deadline, fired);
    KodPrenosu = result;
    if (result != CURLE_OK) return fired ? kFtpChybaPripojeni : kFtpChybaTypu;
    Klient = std::move(spojeni);
    return kFtpPripojeno;
}

int TFTP_Klient::Seznam(TFTP_SeznamSouboru* out, bool adresare) {
    if (!out) return 1;
    out->clear();
    if (!Klient) return 2;
    const Clock::time_point deadline = Clock::now() + g_hlidac;
    const TCurlBinding& curl = *Klient->curl;
    bool fired = false;

    std::string names;
    Klient->Prepare(Url(""));
    curl.easy_setopt(Klient->easy, CURLOPT_DIRLISTONLY, 1L);
    curl.easy_setopt(Klient->easy, CURLOPT_WRITEFUNCTION, AppendText);
    curl.easy_setopt(Klient->easy, CURLOPT_WRITEDATA, &names);
    if (Klient->Run(deadline, fired) != CURLE_OK) {
        // The watchdog drops the connection for good.
        if (fired) Klient.reset();
        return 2;
    }

    for (const std::string& name : JmenaVypisu(names)) {
        // SIZE: a 213 reply gives the size; any other reply (libcurl reports 550 as a missing
        // file, others leave the size unknown) makes the entry a folder.
        Klient->Prepare(Url(name));
        curl.easy_setopt(Klient->easy, CURLOPT_NOBODY, 1L);
        const CURLcode result = Klient->Run(deadline, fired);
        curl_off_t size = -1;
        if (result == CURLE_OK)
            curl.easy_getinfo(Klient->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
        else if (result != CURLE_REMOTE_FILE_NOT_FOUND) {
            if (fired) Klient.reset();
            out->clear();
            return 2;
        }
        const bool folder = size < 0;
        if (folder == adresare)
            out->push_back({name, folder ? 0 : static_cast<std::int64_t>(size)});
    }
    return 0;
}

int TFTP_Klient::SeznamSouboru(TFTP_SeznamSouboru* soubory) {
    return Seznam(soubory, false);
}

int TFTP_Klient::SeznamAdresaru(TFTP_SeznamSouboru* adresare) {
    return Seznam(adresare, true);
}

void TFTP_Klient::StartStatus(const std::string& text, std::int64_t velikost) {
    if (Cizi) Cizi->Start(text, velikost);
    if (Okno) Okno->Start(text, velikost);
}

void TFTP_Klient::Progress(std::int64_t bytes) {
    if (Cizi) Cizi->Progress(bytes);
    if (Okno) Okno->Progress(bytes);
}

void TFTP_Klient::StopStatus() {
    if (Cizi) Cizi->Stop();
    if (Okno) Okno->Stop();
}

bool TFTP_Klient::FromFTP(const std::string& remote, const fs::path& local, std::int64_t velikost) {
    if (!Klient || !PlainName(remote) || velikost < 0) return true;
    // The new content goes to a name beside the target and replaces it only when complete.
    fs::path part = local;
    part += ".part";
    ::unlink(part.c_str());
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (!file) return true;

    StartStatus(std::string("Stahuji soubor "_cz) + remote + "...", velikost);
    Prijem prijem{file, velikost, 0};
    Klient->Prepare(Url(remote));
    const TCurlBinding& curl = *Klient->curl;
    curl.easy_setopt(Klient->easy, CURLOPT_WRITEFUNCTION, WriteFile);
    curl.easy_setopt(Klient->easy, CURLOPT_WRITEDATA, &prijem);
    // A server that sends a little now and then never stalls, but it is given up below the floor
    // rate, and the whole download is bounded by its size at that rate.
    curl.easy_setopt(Klient->easy, CURLOPT_LOW_SPEED_LIMIT, kMinRate);
    const auto bound = 2 * g_zaseknuti + std::chrono::seconds(velikost / kMinRate);
    bool fired = false;
    const CURLcode result = Klient->Run(
        Clock::now() + bound, fired, [this](std::int64_t bytes) { Progress(bytes); },
        Okno ? Okno.get() : Cizi);
    StopStatus();

    bool ok = result == CURLE_OK && prijem.received == velikost;
    ok = (std::fflush(file) == 0 && ::fsync(fileno(file)) == 0) && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = ::rename(part.c_str(), local.c_str()) == 0;
    if (!ok) ::unlink(part.c_str());
    return !ok;
}

bool TFTP_Klient::ToFTP(const fs::path& local, const std::string& remote, std::int64_t velikost) {
    if (!Klient || !PlainName(remote)) return true;
    std::FILE* file = std::fopen(local.c_str(), "rb");
    if (!file) return true;
    StartStatus(std::string("Odesílám soubor "_cz) + Utf8ToCp1250(local.string()) + "...",
                velikost);
    Klient->Prepare(Url(remote));
    const TCurlBinding& curl = *Klient->curl;
    curl.easy_setopt(Klient->easy, CURLOPT_UPLOAD, 1L);
    curl.easy_setopt(Klient->easy, CURLOPT_READFUNCTION, ReadFile);
    curl.easy_setopt(Klient->easy, CURLOPT_READDATA, file);
    std::error_code ec;
    const auto size = fs::file_size(local, ec);
    if (!ec)
        curl.easy_setopt(Klient->easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    bool fired = false;
    const CURLcode result = Klient->Run(
        std::nullopt, fired, [this](std::int64_t bytes) { Progress(bytes); },
        Okno ? Okno.get() : Cizi);
    StopStatus();
    std::fclose(file);
    return result != CURLE_OK;
}

int TFTP_Klient::VytvoritAdresarNaFTP(const std::string& name) {
    if (!Klient || !PlainName(name)) return 1;
    // MKD after the change into the current folder: the new folder lands inside it.
    Klient->Prepare(Url(""));
    const TCurlBinding& curl = *Klient->curl;
    curl.easy_setopt(Klient->easy, CURLOPT_NOBODY, 1L);
    const Slist mkd = Commands({"MKD " + name});
    curl.easy_setopt(Klient->easy, CURLOPT_POSTQUOTE, mkd.get());
    bool fired = false;
    return Klient->Run(Clock::now() + g_hlidac, fired) == CURLE_OK ? 0 : 1;
}

int TFTP_Klient::ZmenitAdresar(const std::string& name) {
    if (!Klient) return 1;
    const std::vector<std::string> previous = Adresar;
    if (name == "..") {
        if (Adresar.empty()) return 1;
        Adresar.pop_back();
    } else if (PlainName(name)) {
        Adresar.push_back(name);
    } else {
        return 1;
    }
    Klient->Prepare(Url(""));
    Klient->curl->easy_setopt(Klient->easy, CURLOPT_NOBODY, 1L);
    bool fired = false;
    if (Klient->Run(Clock::now() + g_hlidac, fired) == CURLE_OK) return 0;
    Adresar = previous;
    return 1;
}

void TFTP_Klient::Odpojit() {
    Okno.reset();
    Klient.reset();
}
