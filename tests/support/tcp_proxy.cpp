/*
 * Forwards TCP between loopback clients and a target server on one background thread. That thread
 * polls the listener and each pair of client and server sockets. Construction binds a free
 * loopback port and starts the thread; destruction sets stop and joins it. StallServerAfter and
 * DropAnswerTo only set fields under the mutex, and the thread reads those fields as bytes pass.
 * One is a byte budget that, once spent, silences the link that carried the last bytes. The other
 * is a marker that, once seen in client bytes, makes that link close at the server's next answer.
 */
#include "tests/support/tcp_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Owns one descriptor and closes it on reset, destruction or move-assignment; a moved-from Fd
// holds -1 and so closes nothing.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Loops because send may write only part of the data. MSG_NOSIGNAL turns a closed peer into an
// error return instead of a SIGPIPE that would end the test program. A return of 0 counts as
// failure.
bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// One accepted client and its own connection to the target; Run removes the link once its client
// Fd has been reset.
struct Link {
    Fd client, server;
    bool stalled = false; // silent until `silentUntil`
    std::chrono::steady_clock::time_point silentUntil;
    bool awaitingDrop = false; // the marked statement went to the server; drop at its answer
};

} // namespace

struct TcpProxy::Impl {
    std::string host;
    int targetPort = 0;
    Fd listener;
    int port = 0;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    // Empty means no stall is pending. The budget is shared by all links, so it counts server
    // bytes from whichever links answer first.
    std::optional<std::size_t> stallBudget; // server bytes still forwarded before the stall
    std::chrono::milliseconds stallLength{0};
    std::string dropMarker;
    std::thread thread;

    void Run() {
        std::vector<std::unique_ptr<Link>> links;
        while (!stop) {
            // fds[0] is the listener; link i has its client at 1+2i and its server at 2+2i, and
            // the loop below indexes by exactly this layout.
            std::vector<pollfd> fds{{listener.get(), POLLIN, 0}};
            for (const auto& link : links) {
                if (link->stalled && std::chrono::steady_clock::now() >= link->silentUntil)
                    link->stalled = false;
                // A stalled link asks for no events, so neither side is read, while its sockets
                // stay open and data waits in the kernel. The stall ends on the first pass after
                // silentUntil, within one 20 ms poll.
                const short events = link->stalled ? 0 : POLLIN;
                fds.push_back({link->client.get(), events, 0});
                fds.push_back({link->server.get(), events, 0});
            }
            // On a timeout nothing is read, but the loop still comes round, so stalls can expire
            // and stop is seen within 20 ms.
            if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
            // Only the links that are in fds are visited. Accept runs after the erase, so a new
            // link gets its slots in the next pass's fds.
            const std::size_t polled = links.size();
            for (std::size_t i = 0; i < polled; ++i) {
                Link& link = *links[i];
                const short fromClient = fds[1 + 2 * i].revents;
                const short fromServer = fds[2 + 2 * i].revents;
                bool open = true;
                // POLLHUP and POLLERR also lead to recv, which then returns 0 or -1 and closes the
                // link. A link already closed by its client side does not read its server side.
                if (fromClient & (POLLIN | POLLHUP | POLLERR)) open = ClientBytes(link);
                if (open && (fromServer & (POLLIN | POLLHUP | POLLERR))) open = ServerBytes(link);
                if (!open) {
                    link.client.reset();
                    link.server.reset();
                }
            }
            std::erase_if(links, [](const auto& link) { return link->client.get() < 0; });
            if (fds[0].revents & POLLIN) Accept(links);
        }
    }

    // The connect blocks the forwarding thread until it completes. The host must be a numeric IPv4
    // address, since inet_pton does no name lookup. On any failure both Fds go out of scope, which
    // closes the accepted client.
    void Accept(std::vector<std::unique_ptr<Link>>& links) {
        Fd client(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (client.get() < 0) return;
        Fd server(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(static_cast<uint16_t>(targetPort));
        if (::inet_pton(AF_INET, host.c_str(), &target.sin_addr) != 1 ||
            ::connect(server.get(), reinterpret_cast<sockaddr*>(&target), sizeof target) != 0)
            return; // the client sees its connection closed
        auto link = std::make_unique<Link>();
        link->client = std::move(client);
        link->server = std::move(server);
        links.push_back(std::move(link));
    }

    // Forwards one recv of client bytes. The marker is searched for only within this one read, so
    // a marker split across two reads is not found. A match clears the marker, so it triggers once
    // and on this link only.
    bool ClientBytes(Link& link) {
        char buffer[65536];
        const ssize_t n = ::recv(link.client.get(), buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        {
            std::lock_guard lock(mutex);
            if (!dropMarker.empty() &&
                std::string_view(buffer, static_cast<std::size_t>(n)).find(dropMarker) !=
                    std::string_view::npos) {
                dropMarker.clear();
                link.awaitingDrop = true;
            }
        }
        return SendAll(link.server.get(), buffer, static_cast<std::size_t>(n));
    }

    // Example: with a budget of 100 and a 300-byte answer, recv takes 100 bytes, forwards them and
    // silences the link with 200 bytes left in the socket. With a budget of 0, nothing is read and
    // the link is stalled at once.
    bool ServerBytes(Link& link) {
        char buffer[65536];
        std::size_t room = sizeof buffer;
        {
            std::lock_guard lock(mutex);
            if (stallBudget) room = std::min(room, *stallBudget);
        }
        const ssize_t n = room == 0 ? 0 : ::recv(link.server.get(), buffer, room, 0);
        if (room > 0 && n <= 0) return false;
        // Once awaitingDrop is set, whatever the server sends next closes the link, and the bytes
        // already read are thrown away.
        if (link.awaitingDrop) return false; // the answer to the marked statement: never delivered
        if (n > 0 && !SendAll(link.client.get(), buffer, static_cast<std::size_t>(n))) return false;
        std::lock_guard lock(mutex);
        if (stallBudget) {
            *stallBudget -= static_cast<std::size_t>(n);
            if (*stallBudget == 0) {
                link.stalled = true;
                link.silentUntil = std::chrono::steady_clock::now() + stallLength;
                stallBudget.reset();
            }
        }
        return true;
    }
};

// Port 0 lets the kernel pick a port, and getsockname then reads the chosen one. A failure throws
// before any thread exists, and impl_ closes the listener.
TcpProxy::TcpProxy(const std::string& targetHost, int targetPort) : impl_(new Impl) {
    impl_->host = targetHost;
    impl_->targetPort = targetPort;
    impl_->listener = Fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address = Loopback(0); // a free port
    socklen_t size = sizeof address;
    if (::bind(impl_->listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(impl_->listener.get(), 16) != 0 ||
        ::getsockname(impl_->listener.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("TcpProxy: cannot listen on loopback");
    impl_->port = ntohs(address.sin_port);
    // The thread starts last, once every field it reads is set.
    impl_->thread = std::thread([this] { impl_->Run(); });
}

TcpProxy::~TcpProxy() {
    // Run sees stop within one 20 ms poll. Its links are closed when it returns, because the
    // vector holding them is local to Run.
    impl_->stop = true;
    impl_->thread.join();
}

int TcpProxy::port() const {
    return impl_->port;
}

void TcpProxy::StallServerAfter(std::size_t bytes, std::chrono::milliseconds length) {
    std::lock_guard lock(impl_->mutex);
    // A second call replaces a pending budget rather than adding to it.
    impl_->stallBudget = bytes;
    impl_->stallLength = length;
}

void TcpProxy::DropAnswerTo(const std::string& marker) {
    std::lock_guard lock(impl_->mutex);
    // An empty marker turns dropping off, since ClientBytes ignores an empty marker.
    impl_->dropMarker = marker;
}
