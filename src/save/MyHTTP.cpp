/*
 * Sends one form request at a time to the transfer server and gives the caller a map of reply
 * fields. The server address is checked once in the constructor; a refused one sends nothing, yet
 * each request still ends in an error reply. An answer, a timeout and a refusal all finish in end,
 * which frees the object and then calls the callback. Every reply carries "as_stat": 1 for a
 * completed exchange unless the body overrides it, 8 for a timeout, 9 for an error.
 */
#include "save/MyHTTP.h"

#include "platform/Clock.h"
#include "platform/Random.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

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
std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The length limit also keeps std::stoi in range, since callers convert only after this test has
// passed.
bool digits(const std::string& s, size_t maxLen)
{
    if (s.empty() || s.size() > maxLen)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// localhost, [::1] and the dotted 127.0.0.0/8 block: the addresses that never leave this machine.
bool loopback(const std::string& host)
{
    if (host == "localhost" || host == "[::1]")
        return true;
    size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        size_t dot = host.find('.', start);
        // The first three parts must be followed by a dot and the fourth must not. "127.0.1" fails
        // at its third part, and a longer host name that merely begins with four numbers fails at
        // the fourth.
        if ((part < 3) == (dot == std::string::npos))
            return false;
        std::string octet = host.substr(start, part < 3 ? dot - start : std::string::npos);
        if (!digits(octet, 3) || std::stoi(octet) > 255 || (part == 0 && octet != "127"))
            return false;
        start = dot + 1;
    }
    return true;
}

std::string withoutTrailingSlashes(std::string s)
{
    while (!s.empty() && s.back() == '/')
        s.pop_back();
    return s;
}
} // namespace

// Returns the reason for a refusal, or an empty string for an address that may be used.
std::string MyHTTP::checkServerAddress(const std::string& server)
{
    // Read as unsigned so that bytes from 0x80 up count as large values and are refused. A "?" or
    // "#" would swallow the path and query that _request appends.
    for (unsigned char c : server)
        if (c <= ' ' || c >= 0x7f || c == '\\' || c == '?' || c == '#' || c == '%')
            return "it holds a character a server address cannot (blanks, ?, #, %, \\)";
    size_t sep = server.find("://");
    if (sep == std::string::npos)
        return "it names no scheme (https://...)";
    std::string scheme = lower(server.substr(0, sep));
    if (scheme != "https" && scheme != "http")
        return "the transfer speaks https only";
    std::string rest = server.substr(sep + 3);
    // Lower case lets the host be compared with "localhost" however it was typed.
    std::string authority = lower(rest.substr(0, rest.find('/')));
    if (std::find(authority.begin(), authority.end(), '@') != authority.end())
        return "it carries a user name";
    std::string host = authority, port;
    // A bracketed host has colons of its own, so the port is looked for only behind the bracket:
    // "[::1]:8080" gives host "[::1]" and port "8080".
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos)
            return "its host is not an address";
        host = authority.substr(0, close + 1);
        std::string tail = authority.substr(close + 1);
        if (!tail.empty() && tail[0] != ':')
            return "its host is not an address";
        port = tail.empty() ? "" : tail.substr(1);
        if (!tail.empty() && port.empty())
            return "its port is not a number from 1 to 65535";
    } else if (size_t colon = authority.find(':'); colon != std::string::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (port.empty())
            return "its port is not a number from 1 to 65535";
    }
    if (host.empty())
        return "it names no host";
    // digits has to come first, because std::stoi throws on text that is not a number.
    if (!port.empty() && (!digits(port, 5) || std::stoi(port) < 1 || std::stoi(port) > 65535))
        return "its port is not a number from 1 to 65535";
    if (scheme == "http" && !loopback(host))
        return "plain http goes only to this machine (localhost, 127.x.x.x, [::1]); use https";
    return "";
}

// Hides a user name and password before the address is printed: "user:word@host" becomes
// "***@host". Only an "@" ahead of the first slash of the path counts.
std::string MyHTTP::shownAddress(const std::string& server)
{
    size_t sep = server.find("://");
    size_t start = sep == std::string::npos ? 0 : sep + 3;
    size_t end = std::min(server.find('/', start), server.size());
    size_t at = server.rfind('@', end == 0 ? 0 : end - 1);
    if (at == std::string::npos || at < start)
        return server;
    return server.substr(0, start) + "***" + server.substr(at);
}

MyHTTP::MyHTTP(const std::string& server)
    : head_(withoutTrailingSlashes(server) + "/"), refusal_(checkServerAddress(server))
{
    if (!refusal_.empty())
        std::fprintf(stderr, "save: the transfer server '%s' is refused: %s\n", shownAddress(server).c_str(),
                     refusal_.c_str());
}

MyHTTP::~MyHTTP()
{
    // Both pending calls capture this object, so they are withdrawn; the caller's callback is then
    // never run.
    if (busy_) {
        rt::HttpClient::instance().cancel(requestId_);
        rt::Scheduler::instance().clear(timer_);
    }
}

// False means another request is running and this callback was not taken. True means it was taken,
// even for a refused address, and the outcome comes through it.
bool MyHTTP::_request(const std::string& path, const rt::FormFields& fields, std::function<void(const MyHTTPReply&)> callback)
{
    if (busy_)
        return false;
    busy_ = true;
    // Each request has its own number, so a late answer to an earlier one is recognised and
    // dropped.
    uint64_t serial = ++serial_;
    callback_ = std::move(callback);
    // A random 0.5 gives 5001. The cap below matters only if the random value reaches 1.
    int xram = 1 + static_cast<int>(std::floor(rt::randomDouble() * 10000));
    if (xram > 10000)
        xram = 10000;
    lastAddress_ = head_ + path + "?xram=" + std::to_string(xram) + "&xtime=" +
                   std::to_string(static_cast<long long>(std::floor(rt::clock().epochMs())));
    if (!refusal_.empty()) {
        // Nothing goes out; the failure arrives later, as a connection failure's would.
        timer_ = rt::Scheduler::instance().setTimeout(
            [this, serial] {
                if (serial == serial_)
                    end({{"as_stat", "9"}, {"http_stat", "error"}});
            },
            0, *this);
        return true;
    }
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
            // Cancelled before end, whose callback may start a new request and so overwrite
            // requestId_.
            rt::HttpClient::instance().cancel(requestId_);
            end({{"as_stat", "8"}, {"http_stat", "timeout"}});
        },
        TIMEOUT_MS, *this);
    return true;
}

MyHTTPReply MyHTTP::replyOf(const std::string& body)
{
    // The body's fields are laid over these defaults and may replace them. An empty body leaves
    // just these two, which succeeded does not accept because "res_stat" is missing.
    MyHTTPReply reply{{"as_stat", "1"}, {"http_stat", "complete"}};
    std::string text = trim(body);
    if (!text.empty())
        for (auto& [name, value] : rt::parseUrlVariables(text))
            reply[name] = value;
    return reply;
}

void MyHTTP::end(MyHTTPReply reply)
{
    // Stops a second ending of the same request, which the serial number alone would let through.
    if (!busy_)
        return;
    busy_ = false;
    rt::Scheduler::instance().clear(timer_);
    // The callback is moved out and the object marked free before the call, so the callback can
    // start the next request without its own callback being erased.
    auto cb = std::move(callback_);
    callback_ = nullptr;
    if (cb)
        cb(reply);
}

// Needs both a completed exchange and the server's own "ok"; a missing field reads as empty and
// fails.
bool MyHTTP::succeeded(const MyHTTPReply& r) { return field(r, "as_stat") == "1" && field(r, "res_stat") == "ok"; }

std::string MyHTTP::field(const MyHTTPReply& r, const std::string& name)
{
    auto it = r.find(name);
    return it == r.end() ? std::string() : it->second;
}
