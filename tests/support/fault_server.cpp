/*
 * Runs a loopback TCP listener whose acceptor thread hands each accepted socket to a thread of its
 * own. On that thread, Serve reads the request head and answers with the one fault chosen at
 * construction; Garbage skips the read. Stopping is cooperative: sends, reads, pauses and accepts
 * check the shared stop flag between short polls or sleeps. Once the destructor sets that flag,
 * every loop can end before its thread is joined. The accepted count is atomic, so tests may read
 * it while connections still arrive.
 */
#include "tests/support/fault_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Sends all of the bytes unless the peer is gone or the server stops; false then.
bool SendAll(int fd, std::string_view bytes, const std::atomic<bool>& stop) {
    // Polling for writability with a 100 ms limit before each send lets the loop notice stop even
    // while the client reads nothing. A send returning 0 or an error ends it, and MSG_NOSIGNAL
    // turns a closed peer into an error instead of SIGPIPE.
    while (!bytes.empty() && !stop.load()) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // Stop can end the loop with bytes still left, so the result says whether everything went out,
    // not merely whether no error came.
    return bytes.empty();
}

// Waits up to `time` for the server to stop; false when it did.
bool Pause(std::chrono::milliseconds time, const std::atomic<bool>& stop) {
    const auto until = std::chrono::steady_clock::now() + time;
    // Sleeping in 10 ms steps bounds how long a stop waits on a pause; a 1 s pause takes about a
    // hundred steps.
    while (std::chrono::steady_clock::now() < until)
        if (stop.load())
            return false;
        else
            std::this_thread::sleep_for(10ms);
    return !stop.load();
}

// Reads the request's head; false when the peer closed first.
bool ReadRequest(int fd, std::string& path, const std::atomic<bool>& stop) {
    std::string head;
    char buffer[4096];
    // Reading ends at the blank line that closes the head, or once 64 KiB have arrived, so headers
    // that never end cannot grow the buffer without bound. Any request body is never read.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        if (stop.load()) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    // The path is the text between the first and second spaces of the request line; for "GET
    // /a?b=1 HTTP/1.1" that is "/a?b=1".
    const std::size_t space = head.find(' ');
    path = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
    return true;
}

// Builds the status line, then the extra header lines in `more` (each ending in CRLF), an optional
// Content-Length and Connection: close. A negative length would leave Content-Length out, but
// every call here passes zero or more.
std::string Head(std::string_view status, std::string_view more, long long length) {
    std::string head = "HTTP/1.1 " + std::string(status) + "\r\n" + std::string(more);
    if (length >= 0) head += "Content-Length: " + std::to_string(length) + "\r\n";
    return head + "Connection: close\r\n\r\n";
}

// 300 MB of zeros (more than any page may hold) as gzip of about 300 KB, made once.
const std::string& GzipBomb() {
    // A function-local static is built once, on first use, with thread-safe initialisation, so
    // connections served at the same time share one copy.
    static const std::string packed = [] {
        constexpr int kMegabytes = 300;
        z_stream z{};
        // Window bits 15 + 16 make zlib wrap the deflate stream in a gzip header and trailer, here
        // at the fastest level and memory level 9.
        deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
        const std::string zeros(1 << 20, '\0');
        std::string out;
        char buffer[65536];
        for (int i = 0; i < kMegabytes; ++i) {
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
            z.avail_in = static_cast<uInt>(zeros.size());
            // Only the last megabyte is fed with Z_FINISH, so the output is a single gzip member
            // holding all 300 MB.
            const int flush = i == kMegabytes - 1 ? Z_FINISH : Z_NO_FLUSH;
            // Output is drained for as long as deflate fills the whole 64 KiB buffer; a partly
            // filled buffer means nothing more is pending for this input.
            do {
                z.next_out = reinterpret_cast<Bytef*>(buffer);
                z.avail_out = sizeof buffer;
                deflate(&z, flush);
                out.append(buffer, sizeof buffer - z.avail_out);
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        return out;
    }();
    return packed;
}

} // namespace

std::string_view WebFaultName(WebFault fault) {
    switch (fault) {
    case WebFault::Refused:
        return "Refused";
    case WebFault::Silent:
        return "Silent";
    case WebFault::HeadersThenSilence:
        return "HeadersThenSilence";
    case WebFault::BodyCut:
        return "BodyCut";
    case WebFault::Trickle:
        return "Trickle";
    case WebFault::Garbage:
        return "Garbage";
    case WebFault::Huge:
        return "Huge";
    case WebFault::RedirectLoop:
        return "RedirectLoop";
    case WebFault::RedirectScheme:
        return "RedirectScheme";
    case WebFault::GzipBomb:
        return "GzipBomb";
    case WebFault::LyingCharset:
        return "LyingCharset";
    }
    return "?";
}

// State shared by the constructor, the acceptor thread, every connection thread and the
// destructor. The stop flag and the accepted count are atomic because several threads touch them,
// and the mutex guards the connection threads the acceptor adds.
struct FaultServer::Impl {
    WebFault fault;
    std::string page;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> accepted{0};
    std::thread acceptor;
    std::mutex mutex;
    std::vector<std::thread> connections;

    void Serve(int fd) {
        std::string path;
        // Garbage answers without reading, so a client gets its bytes even before it sends a
        // request. Every other fault first needs a complete head, and a peer that closes before
        // that gets nothing.
        if (fault != WebFault::Garbage && !ReadRequest(fd, path, stop)) {
            ::close(fd);
            return;
        }
        switch (fault) {
        // Refused never reaches here, because its constructor closes the listener. Silent keeps
        // the connection open, saying nothing, until stop.
        case WebFault::Refused:
        case WebFault::Silent:
            while (Pause(1s, stop)) {
            }
            break;
        case WebFault::HeadersThenSilence:
            // Announces 100000 bytes and then sends none of them.
            if (SendAll(fd, Head("200 OK", "Content-Type: text/html\r\n", 100000), stop))
                while (Pause(1s, stop)) {
                }
            break;
        case WebFault::BodyCut:
            // With the default 200000-byte page, Content-Length says 200000 while only 100000
            // bytes follow; the close after the switch ends the body early.
            SendAll(
                fd,
                Head("200 OK", "Content-Type: text/html\r\n", static_cast<long long>(page.size())) +
                    page.substr(0, page.size() / 2),
                stop);
            break;
        case WebFault::Trickle:
            if (SendAll(fd, Head("200 OK", "Content-Type: text/html\r\n", 100000), stop))
                while (SendAll(fd, "x", stop) && Pause(1s, stop)) {
                }
            break;
        case WebFault::Garbage: {
            // A fixed seed makes the 64 KiB the same on every run.
            std::mt19937 random(24);
            std::string bytes(65536, '\0');
            for (char& c : bytes) c = static_cast<char>(random());
            SendAll(fd, bytes, stop);
            break;
        }
        case WebFault::Huge: {
            constexpr long long kSize = 300LL << 20;
            if (!SendAll(fd, Head("200 OK", "Content-Type: text/html\r\n", kSize), stop)) break;
            const std::string chunk(1 << 20, 'a');
            // Sends 300 chunks of 1 MiB of 'a' (300 << 20 bytes in all), stopping at the first
            // send that fails.
            for (long long sent = 0; sent < kSize && SendAll(fd, chunk, stop);
                 sent += chunk.size()) {
            }
            break;
        }
        case WebFault::RedirectLoop:
            // Location is the request's own path, so following it asks for the same URL again.
            SendAll(fd, Head("302 Found", "Location: " + path + "\r\n", 0), stop);
            break;
        case WebFault::RedirectScheme:
            SendAll(fd, Head("302 Found", "Location: file:///etc/passwd\r\n", 0), stop);
            break;
        case WebFault::GzipBomb:
            SendAll(fd,
                    Head("200 OK", "Content-Type: text/html\r\nContent-Encoding: gzip\r\n",
                         static_cast<long long>(GzipBomb().size())) +
                        GzipBomb(),
                    stop);
            break;
        case WebFault::LyingCharset:
            SendAll(fd,
                    Head("200 OK", "Content-Type: text/html; charset=utf-8\r\n",
                         static_cast<long long>(page.size())) +
                        page,
                    stop);
            break;
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
};

FaultServer::FaultServer(WebFault fault, std::string page) : impl_(std::make_unique<Impl>()) {
    Impl& impl = *impl_;
    impl.fault = fault;
    impl.page = page.empty() ? std::string(200000, 'p') : std::move(page);
    // Building the gzip here keeps its cost out of the first download's time limit.
    if (fault == WebFault::GzipBomb) GzipBomb();
    impl.listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(impl.listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0, left by the zero-initialisation, lets the kernel choose a free port, which
    // getsockname then reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(impl.listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(impl.listener, reinterpret_cast<sockaddr*>(&address), &length);
    impl.port = ntohs(address.sin_port);
    if (fault == WebFault::Refused) {
        // The port was free a moment ago and nothing listens on it now.
        ::close(impl.listener);
        impl.listener = -1;
        return;
    }
    ::listen(impl.listener, 64);
    // The acceptor and connection threads capture impl by reference; it outlives them because the
    // destructor joins them all.
    impl.acceptor = std::thread([&impl] {
        while (!impl.stop.load()) {
            pollfd p{impl.listener, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            const int fd = ::accept4(impl.listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ++impl.accepted;
            // The acceptor is the only thread that grows connections, and the destructor reads the
            // list only after the acceptor has been joined.
            std::lock_guard lock(impl.mutex);
            impl.connections.emplace_back([&impl, fd] { impl.Serve(fd); });
        }
    });
}

FaultServer::~FaultServer() {
    Impl& impl = *impl_;
    // Setting stop first lets the acceptor and every connection loop end. The acceptor is joined
    // first, so no thread is added while the connections are being joined.
    impl.stop = true;
    if (impl.acceptor.joinable()) impl.acceptor.join();
    for (std::thread& t : impl.connections) t.join();
    // For Refused the listener was already closed and set to -1 in the constructor.
    if (impl.listener >= 0) ::close(impl.listener);
}

std::string FaultServer::base() const {
    return "http://www.localhost:" + std::to_string(impl_->port);
}

int FaultServer::connections() const {
    return impl_->accepted.load();
}
