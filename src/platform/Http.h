#pragma once
#include "platform/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {

struct HttpResponse {
    bool ok = false;       // a reply arrived (any HTTP status)
    int status = 0;        // HTTP status, 0 when no reply
    bool timedOut = false;
    std::string error;     // transport error text when !ok
    std::string body;
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

// HTTP on worker threads; every reply is handed to the frame thread (through MainThreadQueue)
// and `done` dropped unrun when its `owner` died meanwhile.
class HttpClient {
public:
    using RequestId = std::uint64_t;
    using Done = std::function<void(const HttpResponse&)>;
    static HttpClient& instance();

    RequestId postForm(const std::string& url, const FormFields& fields, double timeoutMs, Done done, Owner owner);
    RequestId get(const std::string& url, double timeoutMs, Done done, Owner owner);
    // The callback of a cancelled request never runs.
    void cancel(RequestId id);
    bool busy() const;
};

// application/x-www-form-urlencoded helpers.
std::string urlEncode(const std::string& s);
std::string urlDecode(const std::string& s);
std::string encodeForm(const FormFields& fields);
// "a=1&b=2" into pairs, decoded.
FormFields parseUrlVariables(const std::string& s);

} // namespace rt
