#pragma once
#include "platform/Http.h"
#include "platform/Base64.h"

#include <optional>
#include <vector>

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace savetest {

// A loopback stand-in for the makers' transfer server: it speaks the six requests under
// "ikou_ver2/", keeps uploaded files by key and id, and can be told, per request, to refuse, fail,
// answer badly, or never answer.
// The server's reading of an uploaded save file; nullopt for text that is not Base64.
inline std::optional<std::string> decode64(const std::string& text)
{
    std::vector<unsigned char> out;
    if (!rt::Base64::decode(text, out))
        return std::nullopt;
    return std::string(out.begin(), out.end());
}

class FakeIkouServer {
public:
    enum class Mode { Ok, Refuse, HttpError, Garbage, EmptyBody, Hang };

    struct Request {
        std::string path;   // without the leading "/"
        std::string target; // as the client sent it, query included
        std::map<std::string, std::string> fields;
    };

    // `bindAddress`: where it listens; this machine's loopback unless told otherwise.
    explicit FakeIkouServer(const std::string& bindAddress = "127.0.0.1")
    {
        server_.set_payload_max_length(64u * 1024u * 1024u);
        for (const char* name : {"get_savekey.php", "save_json.php", "save_can.php", "save_get.php", "save_check.php",
                                 "save_comp.php"})
            // NOTE: read through a content reader: the library refuses form bodies above 8 KB otherwise,
            // and the save file travels inside one.
            server_.Post(std::string("/ikou_ver2/") + name,
                         [this, name](const httplib::Request& req, httplib::Response& res,
                                      const httplib::ContentReader& reader) {
                             std::string body;
                             reader([&](const char* data, size_t len) {
                                 body.append(data, len);
                                 return true;
                             });
                             handle(name, req, body, res);
                         });
        port_ = server_.bind_to_any_port(bindAddress.c_str());
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // NOTE: a stop before the listening loop has begun is lost, and the loop would then never
        // end; a loaded machine can start the thread that late.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~FakeIkouServer()
    {
        release();
        server_.stop();
        thread_.join();
    }

    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    std::string url() const { return "http://" + host(); }

    void setMode(const std::string& name, Mode m)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        modes_[name] = m;
    }
    // Key and id the server issues; the upload reply may name others.
    std::string issueKey = "Ab3dE6gH";
    std::string issueId = "4821";
    std::string uploadReplyKey, uploadReplyId;
    // Sent as the downloaded file instead of the stored one (a damaged or foreign file).
    std::optional<std::string> downloadOverride;
    // The download's jsonStr with its "+" signs left unescaped.
    bool rawPlus = false;

    void store(const std::string& key, const std::string& id, const std::string& bytes)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        files_[key + "/" + id] = bytes;
    }
    std::optional<std::string> stored(const std::string& key, const std::string& id)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = files_.find(key + "/" + id);
        return it == files_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::vector<Request> requests()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    int count(const std::string& name)
    {
        int n = 0;
        for (auto& r : requests())
            n += r.path == "ikou_ver2/" + name;
        return n;
    }
    // Lets every hanging request go (they answer nothing useful).
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        cv_.notify_all();
    }

private:
    void handle(const std::string& name, const httplib::Request& req, const std::string& body, httplib::Response& res)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        Request r{"ikou_ver2/" + name, req.target, {}};
        for (auto& [k, v] : rt::parseUrlVariables(body))
            r.fields[k] = v;
        requests_.push_back(r);
        Mode mode = modes_.count(name) ? modes_[name] : Mode::Ok;
        switch (mode) {
        case Mode::Refuse:
            return reply(res, "res_stat=ng");
        case Mode::HttpError:
            res.status = 500;
            return reply(res, "res_stat=ok");
        case Mode::Garbage:
            return reply(res, "<html>Service Unavailable</html>");
        case Mode::EmptyBody:
            return reply(res, "\r\n");
        case Mode::Hang:
            cv_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
            return reply(res, "res_stat=ng");
        case Mode::Ok:
            break;
        }
        auto& f = r.fields;
        std::string slot = f["savekey"] + "/" + f["rand_id"];
        if (name == "get_savekey.php") {
            if (f["app_id"].empty() || f["qv_user_id"].size() != 16)
                return reply(res, "res_stat=ng");
            return reply(res, "res_stat=ok&savekey=" + issueKey + "&rand_id=" + issueId);
        }
        if (name == "save_json.php") {
            auto bytes = decode64(f["jsonStr"]);
            if (!bytes)
                return reply(res, "res_stat=ng");
            files_[slot] = *bytes;
            return reply(res, "res_stat=ok&savekey=" + (uploadReplyKey.empty() ? f["savekey"] : uploadReplyKey) +
                                  "&rand_id=" + (uploadReplyId.empty() ? f["rand_id"] : uploadReplyId));
        }
        if (name == "save_can.php")
            return reply(res, files_.erase(slot) ? "res_stat=ok" : "res_stat=ng");
        if (name == "save_get.php") {
            auto it = files_.find(slot);
            if (it == files_.end() && !downloadOverride)
                return reply(res, "res_stat=ng");
            std::string b64 = rt::Base64::encode(downloadOverride ? *downloadOverride : it->second);
            std::string enc = rawPlus ? b64 : rt::urlEncode(b64);
            return reply(res, "res_stat=ok&savekey=" + f["savekey"] + "&rand_id=" + f["rand_id"] + "&jsonStr=" + enc);
        }
        if (name == "save_check.php") {
            auto it = files_.find(slot);
            auto bytes = decode64(f["jsonStr"]);
            std::string expected = downloadOverride ? *downloadOverride : it != files_.end() ? it->second : "";
            return reply(res, bytes && *bytes == expected ? "res_stat=ok" : "res_stat=ng");
        }
        reply(res, "res_stat=ok");
    }

    // The replies are URL-encoded variables, and named so: a text/plain reply is one the server
    // library compresses for a client that accepts it, which costs seconds for a download of
    // megabytes and races the transfer's time-out on a loaded machine.
    static void reply(httplib::Response& res, const std::string& body)
    {
        res.set_content(body, "application/x-www-form-urlencoded");
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
    std::map<std::string, Mode> modes_;
    std::map<std::string, std::string> files_;
    std::vector<Request> requests_;
};

} // namespace savetest
