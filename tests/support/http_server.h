#pragma once
// A real HTTP server on the loopback interface for the tests of web downloads and page readers.
// It listens on a free port in a background thread from construction until destruction, serves the
// pages registered on it and records every request. Pages are reached through
// url("/path") = "http://www.localhost:PORT/path" (libcurl resolves *.localhost to loopback),
// which keeps the "http://" and "www." that a login is inserted in front of.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TestHttpServer {
public:
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const;
    // "http://www.localhost:PORT", without a trailing slash.
    std::string base() const;
    std::string url(std::string_view path) const { return base() + std::string(path); }

    // The page at the path (the query does not count): the bytes as given. A path holding a query
    // ("/a?b=1") gives the page for exactly that query, before a page of the bare path.
    void page(const std::string& path, std::string body, std::string contentType = "text/html");
    // The page only for HTTP Basic authentication with this user and password; 401 otherwise.
    void pageWithLogin(const std::string& path, const std::string& user,
                       const std::string& password, std::string body);
    // The page after a delay.
    void slowPage(const std::string& path, std::string body, std::chrono::milliseconds delay);
    // Accepts the request and never answers (until the server stops).
    void stall(const std::string& path);
    // Announces the whole body, sends its first half, then closes the connection.
    void drop(const std::string& path, std::string body);
    // A 302 redirect to the target.
    void redirect(const std::string& path, std::string target);
    // The page with a Set-Cookie header.
    void pageSettingCookie(const std::string& path, std::string cookie, std::string body);

    struct Request {
        std::string target;        // path and query as sent
        std::string authorization; // the Authorization header, "" when none
        std::string cookie;        // the Cookie header, "" when none
    };
    std::vector<Request> requests() const;

    // What a page made for its request answers.
    struct Answer {
        std::string body;
        std::string contentType = "text/html; charset=utf-8";
        int status = 200;
        std::string setCookie; // a Set-Cookie header, none when empty
    };
    using PageMaker = std::function<Answer(const Request&)>;
    // Every path that begins with `prefix` (the query does not count), answered by `make` on the
    // server's threads; a page registered for the exact path or target goes first, and of two
    // prefixes the longer one.
    void pages(const std::string& prefix, PageMaker make);
    // Requests are recorded for requests(); a server that runs long may stop recording them.
    void recordRequests(bool record);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
