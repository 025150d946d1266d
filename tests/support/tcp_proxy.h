#pragma once
// A TCP forwarder on the loopback interface, in front of a real server, that can misbehave on
// request: stop forwarding the server's bytes in the middle of an answer, or drop a connection
// once a statement has reached the server but before its answer reaches the client. It listens
// on a free port and forwards in a background thread from construction until destruction.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

class TcpProxy {
public:
    TcpProxy(const std::string& targetHost, int targetPort);
    ~TcpProxy();
    TcpProxy(const TcpProxy&) = delete;
    TcpProxy& operator=(const TcpProxy&) = delete;

    int port() const;

    // After `bytes` more bytes from the server, the connection carrying them goes silent for
    // `length`: nothing is forwarded either way, and it stays open. Then it forwards again (a
    // client that waits without a limit gets its answer late instead of never).
    void StallServerAfter(std::size_t bytes, std::chrono::milliseconds length);
    // The next client bytes that contain `marker` are forwarded; as soon as the server answers,
    // the connection is closed on both sides without the answer. Happens once.
    void DropAnswerTo(const std::string& marker);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
