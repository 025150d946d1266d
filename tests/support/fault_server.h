#pragma once
// A loopback web server that misbehaves on purpose, for the fault tests of every download: each
// connection reads the request and then answers with the one fault the server was made with. It
// runs on threads of its own from construction until destruction; the destructor closes every
// connection still open.
//
//   FaultServer server(WebFault::Trickle);
//   Servery.ini: Predpoved=server.base()

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

enum class WebFault {
    Refused,            // nothing listens on the port
    Silent,             // the connection is accepted, nothing is ever said
    HeadersThenSilence, // a 200 with its headers, then nothing
    BodyCut,            // half the announced body, then the connection closes
    Trickle,            // a 200 whose body comes one byte a second
    Garbage,            // bytes that are no HTTP at all
    Huge,               // a 200 of 300 MB (sent while the client takes it)
    RedirectLoop,       // a redirect to itself, for ever
    RedirectScheme,     // a redirect to a file:// address
    GzipBomb,           // 300 MB of zeros packed into about 300 KB of gzip
    LyingCharset,       // a page said to be UTF-8 that is Windows-1250
};

// The fault's name, for the test names.
std::string_view WebFaultName(WebFault fault);

class FaultServer {
public:
    // `page` is the body of the faults that send one (the cut body and the lying charset); other
    // faults make their own.
    explicit FaultServer(WebFault fault, std::string page = {});
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    // "http://www.localhost:PORT", without a trailing slash (a closed port for Refused).
    std::string base() const;
    // Connections accepted so far.
    int connections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
