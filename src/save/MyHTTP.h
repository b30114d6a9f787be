#pragma once
#include "platform/Http.h"
#include "platform/Object.h"
#include "platform/Scheduler.h"

#include <functional>
#include <map>
#include <string>

// The reply object of a request: `as_stat` ("1" a reply came, "8" timed out, "9" failed),
// `http_stat` ("complete", "timeout", "error") and the reply's own variables.
using MyHTTPReply = std::map<std::string, std::string>;

// The save transfer's form-POST client: one request at a time, 5000 ms each, the reply decoded from
// URL-encoded variables and handed to the frame thread. It speaks HTTPS, with the certificate
// checked, to the server it is given; plain HTTP only to this machine (tests).
class MyHTTP : public rt::Object {
public:
    static constexpr double TIMEOUT_MS = 5000;

    // `server`: the address with its scheme, optionally a port and a path ("https://host:8443/app").
    explicit MyHTTP(const std::string& server);
    ~MyHTTP() override;

    // "" when requests may go to `server`, else why not. Refused: any scheme but https and http,
    // plain http to anything but localhost, 127.x.x.x or [::1], a user name, a query or fragment,
    // blanks and other characters an address cannot hold.
    static std::string checkServerAddress(const std::string& server);
    // The address as messages show it: a user name and password in it are left out.
    static std::string shownAddress(const std::string& server);

    // False, and the callback never runs, while another request of this client is running.
    bool _request(const std::string& path, const rt::FormFields& fields, std::function<void(const MyHTTPReply&)> callback);
    bool busy() const { return busy_; }
    const std::string& addressHead() const { return head_; }
    // The address of the latest request.
    const std::string& lastAddress() const { return lastAddress_; }

    // The reply to a request that came back (`as_stat` "1"): the body's URL-encoded variables,
    // blanks around the body ignored.
    static MyHTTPReply replyOf(const std::string& body);
    // A request succeeded: a reply came and said "ok".
    static bool succeeded(const MyHTTPReply& r);
    static std::string field(const MyHTTPReply& r, const std::string& name);

private:
    void end(MyHTTPReply reply);

    std::string head_;
    // Why the server is refused; every request then fails as a connection failure would.
    std::string refusal_;
    std::string lastAddress_;
    bool busy_ = false;
    uint64_t serial_ = 0;
    std::function<void(const MyHTTPReply&)> callback_;
    rt::HttpClient::RequestId requestId_ = 0;
    rt::TimerId timer_ = 0;
};
