/*
 * Runs HTTP requests through one libcurl multi handle on a background thread. Callers queue
 * requests and abort ids under a mutex and wake the loop, which swaps both lists out, turns each
 * request into an easy handle with its own buffers, drives the transfers together and passes
 * finished results to the callback. The first start creates the thread and the multi handle, and
 * shutdown joins the one before freeing the other. Running transfers belong to the worker thread
 * alone, so they need no lock.
 */
#include "platform/net/HttpWorker.h"

#include <curl/curl.h>

#include <memory>
#include <unordered_map>

namespace rt::net {

namespace {

// One running transfer; the easy handle points back at it through CURLOPT_PRIVATE.
struct Transfer {
    HttpClient::RequestId id = 0;
    long timeoutMs = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // curl sends straight from this string without copying it, so it must stay unchanged until the
    // easy handle is done.
    std::string requestBody;
    std::string replyBody;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        // The easy handle goes first, since it still refers to the header list and to the buffers
        // here.
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    static size_t write(char* data, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        // Taking fewer bytes than offered makes curl end the transfer with a write error; the flag
        // lets result() name the cause. A reply of exactly 67108864 bytes still passes, one byte
        // more does not.
        if (t->replyBody.size() + n > HttpWorker::maxBodyBytes) {
            t->tooLarge = true;
            return 0;
        }
        t->replyBody.append(data, n);
        return n;
    }

    HttpResponse result(CURLcode code)
    {
        HttpResponse r;
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            // Here ok means that a whole reply arrived, whatever its status: a 404 gives ok with
            // status 404.
            r.ok = true;
            r.status = static_cast<int>(status);
            r.body = std::move(replyBody);
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.timedOut = true;
            r.error = "no reply within " + std::to_string(timeoutMs) + " ms";
        } else if (tooLarge) {
            r.error = "reply larger than " + std::to_string(HttpWorker::maxBodyBytes) + " bytes";
        } else {
            r.error = errorText[0] ? errorText : curl_easy_strerror(code);
        }
        return r;
    }
};

std::unique_ptr<Transfer> makeTransfer(HttpRequest& request)
{
    auto t = std::make_unique<Transfer>();
    t->id = request.id;
    t->timeoutMs = request.timeoutMs;
    t->easy = curl_easy_init();
    if (!t->easy)
        return t;
    CURL* e = t->easy;
    // curl keeps this raw pointer. It stays valid when the unique_ptr moves into the map, because
    // the Transfer itself does not move.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Nabelune");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    if (request.timeoutMs > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    if (request.post) {
        t->requestBody = std::move(request.body);
        // NOTE: without this, curl waits for a "100 Continue" before sending a large body (a whole
        // save travels in one field), which costs a second of the request's time-out.
        t->headers = curl_slist_append(t->headers, "Expect:");
        t->headers = curl_slist_append(t->headers, "Content-Type: application/x-www-form-urlencoded");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // With the size given, curl does not look for a terminating zero, so a body holding zero
        // bytes is sent whole.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->requestBody.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->requestBody.c_str());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        // Only a GET follows redirects. A post answered with a 302 is reported with that status.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    }
    return t;
}

} // namespace

HttpWorker::HttpWorker(Finished onFinished) : onFinished_(std::move(onFinished))
{
    // The static makes this run once per process, however many workers are built, and before this
    // worker can start its thread.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

HttpWorker::~HttpWorker() { shutdown(); }

void HttpWorker::start(HttpRequest request)
{
    std::lock_guard<std::mutex> life(lifeMutex_);
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.push_back(std::move(request));
    if (!thread_.joinable()) {
        stop_ = false;
        // Set before the thread exists, because run() reads multi_ without taking mutex_.
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { run(); });
    } else {
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
    }
}

void HttpWorker::abort(HttpClient::RequestId id)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable())
        return;
    aborts_.push_back(id);
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpWorker::shutdown()
{
    std::lock_guard<std::mutex> life(lifeMutex_);
    {
        // This lock must end before the join: run() takes mutex_ to see stop_, so holding it would
        // leave both threads waiting.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable())
            return;
        stop_ = true;
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
    }
    thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
    incoming_.clear();
    aborts_.clear();
}

void HttpWorker::run()
{
    auto* multi = static_cast<CURLM*>(multi_);
    std::unordered_map<HttpClient::RequestId, std::unique_ptr<Transfer>> active;
    for (;;) {
        std::vector<HttpRequest> fresh;
        std::vector<HttpClient::RequestId> gone;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_)
                break;
            fresh.swap(incoming_);
            gone.swap(aborts_);
        }
        // New requests go in before aborts are handled, so a request queued and aborted within one
        // round is found in the map and dropped.
        for (auto& request : fresh) {
            auto t = makeTransfer(request);
            if (!t->easy || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                HttpResponse r;
                r.error = "could not start the request";
                onFinished_(request.id, std::move(r));
                continue;
            }
            active.emplace(request.id, std::move(t));
        }
        for (auto id : gone) {
            auto it = active.find(id);
            if (it == active.end())
                continue;
            curl_multi_remove_handle(multi, it->second->easy);
            active.erase(it);
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE)
                continue;
            char* privateData = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &privateData);
            auto* t = reinterpret_cast<Transfer*>(privateData);
            // Everything needed is taken out first: removing the handle invalidates m, and erasing
            // the entry destroys t.
            HttpResponse r = t->result(m->data.result);
            HttpClient::RequestId id = t->id;
            curl_multi_remove_handle(multi, m->easy_handle);
            active.erase(id);
            onFinished_(id, std::move(r));
        }
        // Sleeps until there is network activity, a curl timer is due or a second has passed. A
        // wakeup sent before this call is not lost; it makes the poll return at once.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Handles must leave the multi handle before the map destroys them, and shutdown() frees the
    // multi handle only after this thread ends.
    for (auto& entry : active)
        curl_multi_remove_handle(multi, entry.second->easy);
}

} // namespace rt::net
