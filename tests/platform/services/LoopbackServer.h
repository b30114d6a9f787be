#pragma once
#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/MainThreadQueue.h"

namespace nltest {

// A cpp-httplib server on 127.0.0.1 at a free port, listening on its own thread for one test.
class LoopbackServer {
public:
    LoopbackServer()
    {
        // The socket listens once bound; connections wait in its backlog until the loop runs.
        server_.set_payload_max_length(64u * 1024u * 1024u);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // NOTE: a stop() before the loop runs is lost and the loop never ends, so wait for it.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer()
    {
        server_.stop();
        thread_.join();
    }

    httplib::Server& server() { return server_; }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Drains the frame-thread queue until `done` holds or the time runs out; true when it held.
inline bool drainUntil(const std::function<bool()>& done, int timeoutMs = 2000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        rt::MainThreadQueue::instance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Waits (without draining) until something has been posted to the frame-thread queue.
inline bool waitForPost(int timeoutMs = 2000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (rt::MainThreadQueue::instance().empty()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace nltest
