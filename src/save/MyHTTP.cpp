#include "save/MyHTTP.h"

#include "platform/Clock.h"
#include "platform/Random.h"

#include <cmath>

namespace {
std::string trim(const std::string& s)
{
    const char* blanks = " \t\r\n";
    size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}
} // namespace

MyHTTP::MyHTTP(const std::string& host) : head_("http://" + host + "/") {}

MyHTTP::~MyHTTP()
{
    if (busy_) {
        rt::HttpClient::instance().cancel(requestId_);
        rt::Scheduler::instance().clear(timer_);
    }
}

bool MyHTTP::_request(const std::string& path, const rt::FormFields& fields, std::function<void(const MyHTTPReply&)> callback)
{
    if (busy_)
        return false;
    busy_ = true;
    uint64_t serial = ++serial_;
    callback_ = std::move(callback);
    int xram = 1 + static_cast<int>(std::floor(rt::randomDouble() * 10000));
    if (xram > 10000)
        xram = 10000;
    lastAddress_ = head_ + path + "?xram=" + std::to_string(xram) + "&xtime=" +
                   std::to_string(static_cast<long long>(std::floor(rt::clock().epochMs())));
    requestId_ = rt::HttpClient::instance().postForm(
        lastAddress_, fields, TIMEOUT_MS,
        [this, serial](const rt::HttpResponse& r) {
            if (serial != serial_)
                return;
            if (r.ok && r.status >= 200 && r.status < 300) {
                end(replyOf(r.body));
            } else if (r.timedOut) {
                end({{"as_stat", "8"}, {"http_stat", "timeout"}});
            } else {
                end({{"as_stat", "9"}, {"http_stat", "error"}});
            }
        },
        *this);
    timer_ = rt::Scheduler::instance().setTimeout(
        [this, serial] {
            if (serial != serial_)
                return;
            rt::HttpClient::instance().cancel(requestId_);
            end({{"as_stat", "8"}, {"http_stat", "timeout"}});
        },
        TIMEOUT_MS, *this);
    return true;
}

MyHTTPReply MyHTTP::replyOf(const std::string& body)
{
    MyHTTPReply reply{{"as_stat", "1"}, {"http_stat", "complete"}};
    std::string text = trim(body);
    if (!text.empty())
        for (auto& [name, value] : rt::parseUrlVariables(text))
            reply[name] = value;
    return reply;
}

void MyHTTP::end(MyHTTPReply reply)
{
    if (!busy_)
        return;
    busy_ = false;
    rt::Scheduler::instance().clear(timer_);
    auto cb = std::move(callback_);
    callback_ = nullptr;
    if (cb)
        cb(reply);
}

bool MyHTTP::succeeded(const MyHTTPReply& r) { return field(r, "as_stat") == "1" && field(r, "res_stat") == "ok"; }

std::string MyHTTP::field(const MyHTTPReply& r, const std::string& name)
{
    auto it = r.find(name);
    return it == r.end() ? std::string() : it->second;
}
