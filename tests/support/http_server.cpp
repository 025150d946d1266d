#include "tests/support/http_server.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <httplib.h>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <thread>

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

namespace {

// Every connection is served at once by a thread of its own. The library's pool has a fixed
// number of workers, each held by its connection until the client closes it, so a test that
// opens more connections at once (a list of pages downloaded together) would see the rest wait
// for a worker, and that wait would count against their downloads' time limits.
class ThreadPerConnection : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> serve) override {
        std::lock_guard lock(mutex_);
        // Threads whose connection has ended are joined as new ones come.
        for (auto it = threads_.begin(); it != threads_.end();) {
            if (*it->done) {
                it->thread.join();
                it = threads_.erase(it);
            } else {
                ++it;
            }
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        threads_.push_back({std::thread([serve = std::move(serve), done] {
                                serve();
                                *done = true;
                            }),
                            done});
    }
    void shutdown() override {
        std::lock_guard lock(mutex_);
        for (Connection& c : threads_) c.thread.join();
        threads_.clear();
    }

private:
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex mutex_;
    std::list<Connection> threads_;
};

using Body = std::shared_ptr<const std::string>;

// Sends the body as it is, without a content coding. The library compresses any text a client
// accepts compressed (curl accepts every coding it knows) at brotli's highest quality before its
// first byte goes out, which for a large page takes seconds of the download's time limit; a body
// handed over through a provider goes out as it is, at once.
void SetBody(httplib::Response& res, const Body& body, const std::string& contentType) {
    if (body->empty()) {
        res.set_content("", contentType);
        return;
    }
    res.set_content_provider(body->size(), contentType,
                             [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                 return sink.write(body->data() + offset, length);
                             });
}

Body Share(std::string body) {
    return std::make_shared<const std::string>(std::move(body));
}

} // namespace

struct TestHttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    int listening = -1; // the listening socket

    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::map<std::string, Handler> handlers;
    // By prefix, the longest first.
    std::map<std::string, Handler, std::greater<>> prefixes;
    std::vector<Request> requests;
    bool recording = true;

    void add(const std::string& path, Handler handler) {
        std::lock_guard lock(mutex);
        handlers[path] = std::move(handler);
    }

    void serve(const httplib::Request& req, httplib::Response& res) {
        Handler handler;
        {
            std::lock_guard lock(mutex);
            if (recording)
                requests.push_back({req.target, req.get_header_value("Authorization"),
                                    req.get_header_value("Cookie")});
            // A page registered with its query answers only that query.
            auto it = handlers.find(req.target);
            if (it == handlers.end()) it = handlers.find(req.path);
            if (it != handlers.end()) {
                handler = it->second;
            } else {
                // Longer prefixes sort first in descending order.
                for (const auto& [prefix, made] : prefixes)
                    if (req.path.starts_with(prefix)) {
                        handler = made;
                        break;
                    }
            }
        }
        if (handler) {
            handler(req, res);
        } else {
            res.status = 404;
            SetBody(res, Share("not found"), "text/plain");
        }
    }

    // Waits for the delay; returns false when the server stops first.
    bool wait(std::chrono::milliseconds delay) {
        std::unique_lock lock(mutex);
        return !stopped.wait_for(lock, delay, [this] { return stopping; });
    }
};

TestHttpServer::TestHttpServer() : impl_(std::make_unique<Impl>()) {
    Impl& impl = *impl_;
    impl.server.set_keep_alive_timeout(1);
    const auto serve = [&impl](const httplib::Request& req, httplib::Response& res) {
        impl.serve(req, res);
    };
    impl.server.Get(".*", serve);
    impl.server.Post(".*", serve);
    impl.server.new_task_queue = [] { return new ThreadPerConnection; };
    impl.server.set_socket_options([&impl](socket_t sock) {
        httplib::default_socket_options(sock);
        impl.listening = sock;
    });
    // Bound before the thread starts: connections made at once wait in the listen queue. The
    // library listens with a queue of five (fixed when it was built); on a busy machine its
    // accept thread may not run before more connections come, and the kernel would drop the
    // rest, to be tried again after a second, beyond their connect time limit. Listening again
    // makes the queue long enough for any test.
    impl.port = impl.server.bind_to_any_port("127.0.0.1");
    if (impl.listening >= 0) ::listen(impl.listening, SOMAXCONN);
    impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
    // Stopping works only once the accept loop runs.
    for (int i = 0; i < 5000 && !impl.server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->stopped.notify_all();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int TestHttpServer::port() const {
    return impl_->port;
}

std::string TestHttpServer::base() const {
    return "http://www.localhost:" + std::to_string(impl_->port);
}

void TestHttpServer::page(const std::string& path, std::string body, std::string contentType) {
    impl_->add(path, [body = Share(std::move(body)), contentType = std::move(contentType)](
                         const httplib::Request&, httplib::Response& res) {
        SetBody(res, body, contentType);
    });
}

void TestHttpServer::pageWithLogin(const std::string& path, const std::string& user,
                                   const std::string& password, std::string body) {
    const std::string expected = httplib::make_basic_authentication_header(user, password).second;
    impl_->add(path, [expected, body = Share(std::move(body))](const httplib::Request& req,
                                                               httplib::Response& res) {
        if (req.get_header_value("Authorization") == expected) {
            SetBody(res, body, "text/html");
        } else {
            res.status = 401;
            res.set_header("WWW-Authenticate", "Basic realm=\"test\"");
            SetBody(res, Share("login required"), "text/plain");
        }
    });
}

void TestHttpServer::slowPage(const std::string& path, std::string body,
                              std::chrono::milliseconds delay) {
    Impl* impl = impl_.get();
    impl_->add(path, [impl, delay, body = Share(std::move(body))](const httplib::Request&,
                                                                  httplib::Response& res) {
        impl->wait(delay);
        SetBody(res, body, "text/html");
    });
}

void TestHttpServer::stall(const std::string& path) {
    Impl* impl = impl_.get();
    impl_->add(path, [impl](const httplib::Request&, httplib::Response& res) {
        impl->wait(std::chrono::hours(1));
        res.status = 503;
    });
}

void TestHttpServer::drop(const std::string& path, std::string body) {
    impl_->add(path, [body = std::move(body)](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(body.size(), "text/html",
                                 [body](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset > 0) return false; // the connection is closed
                                     sink.write(body.data(), body.size() / 2);
                                     return true;
                                 });
    });
}

void TestHttpServer::redirect(const std::string& path, std::string target) {
    impl_->add(path, [target = std::move(target)](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(target);
    });
}

void TestHttpServer::pageSettingCookie(const std::string& path, std::string cookie,
                                       std::string body) {
    impl_->add(path, [cookie = std::move(cookie), body = Share(std::move(body))](
                         const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", cookie);
        SetBody(res, body, "text/html");
    });
}

void TestHttpServer::pages(const std::string& prefix, PageMaker make) {
    std::lock_guard lock(impl_->mutex);
    impl_->prefixes[prefix] = [make = std::move(make)](const httplib::Request& req,
                                                       httplib::Response& res) {
        Answer answer = make(
            {req.target, req.get_header_value("Authorization"), req.get_header_value("Cookie")});
        res.status = answer.status;
        if (!answer.setCookie.empty()) res.set_header("Set-Cookie", answer.setCookie);
        SetBody(res, Share(std::move(answer.body)), answer.contentType);
    };
}

void TestHttpServer::recordRequests(bool record) {
    std::lock_guard lock(impl_->mutex);
    impl_->recording = record;
}

std::vector<TestHttpServer::Request> TestHttpServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}
