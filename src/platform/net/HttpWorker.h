#pragma once
#include "platform/Http.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rt::net {

struct HttpRequest {
    HttpClient::RequestId id = 0;
    std::string url;
    bool post = false;
    std::string body;
    long timeoutMs = 0; // 0: no limit
};

// The one thread that runs every transfer. It drives all of them at once (a curl multi handle),
// so a slow reply never holds up the others; finished transfers are reported on this thread.
class HttpWorker {
public:
    using Finished = std::function<void(HttpClient::RequestId, HttpResponse)>;
    // Replies above this size are cut off and reported as failures.
    static constexpr std::size_t maxBodyBytes = 64u * 1024u * 1024u;

    explicit HttpWorker(Finished onFinished);
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void start(HttpRequest request);
    // The transfer is dropped without a report.
    void abort(HttpClient::RequestId id);
    // Drops every transfer and joins the thread; a later start() starts it again.
    void shutdown();

private:
    void ensureThread();
    void run();

    Finished onFinished_;
    std::mutex lifeMutex_; // held by start and shutdown, so a restart never races a join
    std::mutex mutex_;
    std::vector<HttpRequest> incoming_;
    std::vector<HttpClient::RequestId> aborts_;
    bool stop_ = false;
    void* multi_ = nullptr;
    std::thread thread_;
};

// Ends the client's worker at program exit (or between tests): running requests are dropped and
// none of their callbacks runs.
void shutdownHttpClient();

} // namespace rt::net
