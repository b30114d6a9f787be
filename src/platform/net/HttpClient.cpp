/*
 * Hands web requests to a worker and brings each reply back through the main-thread queue to the
 * callback that asked for it. A request's callback and owner are stored under its id, and whoever
 * removes that entry, a reply, a cancel or the shutdown, settles the request. A reply that finds
 * no entry is dropped.
 */
#include "platform/Http.h"
#include "platform/MainThreadQueue.h"
#include "platform/net/HttpWorker.h"

#include <cctype>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace rt {

namespace {

bool httpAddress(const std::string& url)
{
    std::size_t colon = url.find("://");
    if (colon == std::string::npos || colon + 3 >= url.size())
        return false;
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i)
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    return scheme == "http" || scheme == "https";
}

// A time-out of zero or less means none, as curl has it.
long wholeMs(double ms)
{
    if (!(ms > 0))
        return 0;
    if (ms > 24.0 * 3600 * 1000)
        return 24L * 3600 * 1000;
    // Rounded up, because 0.4 ms cut down to 0 would mean no time-out at all.
    return static_cast<long>(std::ceil(ms));
}

// The frame-thread side of the client: what is waiting for a reply, and whose callback that is.
class Requests {
public:
    static Requests& instance()
    {
        static Requests r;
        return r;
    }

    Requests()
    {
        // The worker posts into the queue until it is joined, so the queue must outlive this.
        MainThreadQueue::instance();
    }

    HttpClient::RequestId submit(const std::string& url, bool post, std::string body, double timeoutMs,
                                 HttpClient::Done done, Owner owner)
    {
        HttpClient::RequestId id;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            id = nextId_++;
            // Stored before the worker starts, so even the fastest reply finds its entry.
            pending_.emplace(id, Pending{std::move(done), std::move(owner)});
        }
        if (!httpAddress(url)) {
            HttpResponse refused;
            refused.error = "only http and https addresses are fetched: " + url.substr(0, 80);
            // A refusal takes the same way through the queue as a worker's reply, so callers
            // handle both alike.
            deliver(id, std::move(refused));
            return id;
        }
        worker_.start({id, url, post, std::move(body), wholeMs(timeoutMs)});
        return id;
    }

    void cancel(HttpClient::RequestId id)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Nothing is aborted for an unknown, finished or already cancelled id. Once the entry
            // is gone, a reply already in the queue has no effect.
            if (pending_.erase(id) == 0)
                return;
        }
        worker_.abort(id);
    }

    // A request counts until finish has taken it, so a reply still waiting in the queue keeps this
    // true.
    bool busy() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return !pending_.empty();
    }

    void shutdown()
    {
        // The worker stops before the table is emptied; replies it has already posted then find no
        // entry.
        worker_.shutdown();
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.clear();
    }

private:
    struct Pending {
        HttpClient::Done done;
        Owner owner;
    };

    static void deliver(HttpClient::RequestId id, HttpResponse response)
    {
        // The request table lives as long as the process; `finish` checks the request's owner.
        MainThreadQueue::instance().post([id, r = std::move(response)] { instance().finish(id, r); },
                                         Owner::wholeProcess());
    }

    void finish(HttpClient::RequestId id, const HttpResponse& response)
    {
        // A placeholder to move the entry into, as an Owner has to be given one to watch.
        Pending p{nullptr, Owner(std::weak_ptr<void>())};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = pending_.find(id);
            if (it == pending_.end())
                return;
            // Moved out and erased under the lock but called after it, so the callback may submit
            // or cancel requests itself without locking the mutex twice.
            p = std::move(it->second);
            pending_.erase(it);
        }
        if (!p.owner.alive())
            return;
        if (p.done)
            p.done(response);
    }

    mutable std::mutex mutex_;
    std::unordered_map<HttpClient::RequestId, Pending> pending_;
    HttpClient::RequestId nextId_ = 1;
    // Declared last and so destroyed first, while the mutex and the table still exist.
    net::HttpWorker worker_{[](HttpClient::RequestId id, HttpResponse r) { deliver(id, std::move(r)); }};
};

} // namespace

HttpClient& HttpClient::instance()
{
    static HttpClient client;
    // Sets up the request table, its worker and the queue along with the first use of the client.
    Requests::instance();
    return client;
}

HttpClient::RequestId HttpClient::postForm(const std::string& url, const FormFields& fields, double timeoutMs, Done done,
                                           Owner owner)
{
    return Requests::instance().submit(url, true, encodeForm(fields), timeoutMs, std::move(done), std::move(owner));
}

HttpClient::RequestId HttpClient::get(const std::string& url, double timeoutMs, Done done, Owner owner)
{
    return Requests::instance().submit(url, false, {}, timeoutMs, std::move(done), std::move(owner));
}

void HttpClient::cancel(RequestId id) { Requests::instance().cancel(id); }

bool HttpClient::busy() const { return Requests::instance().busy(); }

namespace net {
void shutdownHttpClient() { Requests::instance().shutdown(); }
} // namespace net

} // namespace rt
