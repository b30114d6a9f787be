/*
 * Runs HttpClient against a small server on the loopback address and checks how replies, failures
 * and cancelled requests come back. The request runs off the frame thread, the reply is posted to
 * MainThreadQueue, and a drain on the test's thread runs the callback. Most tests therefore start
 * a request and call replied(), which drains until the callback has stored its answer in reply.
 * The client is a singleton, so it is shut down and the queue emptied after each test.
 */
#include "platform/Http.h"
#include "platform/MainThreadQueue.h"
#include "platform/Object.h"
#include "platform/net/HttpWorker.h"
#include "platform/services/LoopbackServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>

using namespace rt;
using nltest::drainUntil;
using nltest::waitForPost;

namespace {

struct HttpClientFixture : ::testing::Test {
    nltest::LoopbackServer loopback;
    HttpClient& http = HttpClient::instance();
    std::optional<HttpResponse> reply;
    std::function<void(const HttpResponse&)> record = [this](const HttpResponse& r) { reply = r; };
    // Passed with a request to stand for the callback's owner: once the guard is destroyed, the
    // callback is dropped.
    LifeGuard life;

    void SetUp() override { MainThreadQueue::instance().drain(); }
    void TearDown() override
    {
        // The client stops before the queue is drained, so that replies already posted are thrown
        // away here, and before the server member is destroyed.
        net::shutdownHttpClient();
        MainThreadQueue::instance().drain();
    }
    bool replied() { return drainUntil([this] { return reply.has_value(); }); }
};

// A port on the loopback address that nothing listens on.
int closedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 in the zeroed address lets the system choose a free port. getsockname then reads it
    // back, and closing the socket leaves nobody listening there.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

} // namespace

using HttpClientTest = HttpClientFixture;

TEST_F(HttpClientTest, PostedFieldsArriveDecoded)
{
    httplib::Params received;
    std::string contentType, target;
    // Read through a content reader: the server library refuses form bodies above 8 kB otherwise.
    loopback.server().Post("/ikou_ver2/save_json.php", [&](const httplib::Request& req, httplib::Response& res,
                                                           const httplib::ContentReader& read) {
        std::string body;
        // The data comes in pieces, so they are joined before parsing; returning true asks for the
        // next one.
        read([&](const char* data, size_t n) {
            body.append(data, n);
            return true;
        });
        received = req.params;
        // With a content reader the server doesn't parse the form body, so its pairs are added
        // here to those from the query.
        httplib::detail::parse_query_text(body, received);
        contentType = req.get_header_value("Content-Type");
        target = req.target;
        res.set_content("res_stat=ok", "text/plain");
    });
    std::string bigField(300000, 'A');
    // The game's paths end in "?" before the query is added: the address goes out as it stands.
    http.postForm(loopback.url("/ikou_ver2/save_json.php??xram=7&xtime=1"),
                  {{"jsonStr", "U1FM+/=="}, {"name", "寿司 & bar"}, {"big", bigField}}, 2000, record, life);
    ASSERT_TRUE(replied());
    EXPECT_TRUE(reply->ok);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "res_stat=ok");
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    auto field = [&](const char* name) {
        auto it = received.find(name);
        return it == received.end() ? std::string("<missing>") : it->second;
    };
    // An unescaped + would arrive as a space, and an unescaped & in the next field would end that
    // field early.
    EXPECT_EQ(field("jsonStr"), "U1FM+/==");
    EXPECT_EQ(field("name"), "寿司 & bar");
    EXPECT_TRUE(field("big") == bigField) << "a 300 kB field arrives whole";
    EXPECT_EQ(target, "/ikou_ver2/save_json.php??xram=7&xtime=1");
}

TEST_F(HttpClientTest, ReplyRunsOnTheFrameThreadOnlyWhenTheQueueIsDrained)
{
    loopback.server().Get("/page", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<title>Hi</title>", "text/html");
    });
    std::atomic<bool> ran{false};
    std::thread::id ranOn;
    http.get(loopback.url("/page"), 2000, [&](const HttpResponse& r) {
        ran = true;
        ranOn = std::this_thread::get_id();
        reply = r;
    }, life);
    ASSERT_TRUE(waitForPost());
    EXPECT_FALSE(ran);
    // A request counts as busy until its callback has run, not just until the reply is in the
    // queue.
    EXPECT_TRUE(http.busy());
    MainThreadQueue::instance().drain();
    ASSERT_TRUE(ran);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(reply->body, "<title>Hi</title>");
    EXPECT_FALSE(http.busy());
}

TEST_F(HttpClientTest, AnErrorStatusIsStillAReply)
{
    loopback.server().Post("/fail", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("oops", "text/plain");
    });
    http.postForm(loopback.url("/fail"), {}, 2000, record, life);
    ASSERT_TRUE(replied());
    // ok tells that an HTTP reply arrived; the status is left for the caller to judge.
    EXPECT_TRUE(reply->ok);
    EXPECT_EQ(reply->status, 500);
    EXPECT_EQ(reply->body, "oops");
}

TEST_F(HttpClientTest, ASlowServerIsReportedAsTimedOut)
{
    loopback.server().Post("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content("late", "text/plain");
    });
    // The 60 ms limit runs out long before the handler's 300 ms, and no part of the late answer
    // may appear.
    http.postForm(loopback.url("/slow"), {{"a", "1"}}, 60, record, life);
    ASSERT_TRUE(replied());
    EXPECT_FALSE(reply->ok);
    EXPECT_TRUE(reply->timedOut);
    EXPECT_EQ(reply->status, 0);
    EXPECT_TRUE(reply->body.empty());
}

TEST_F(HttpClientTest, ARefusedConnectionIsAFailureNotATimeOut)
{
    http.postForm("http://127.0.0.1:" + std::to_string(closedPort()) + "/x", {{"a", "1"}}, 2000, record, life);
    ASSERT_TRUE(replied());
    EXPECT_FALSE(reply->ok);
    EXPECT_FALSE(reply->timedOut);
    EXPECT_FALSE(reply->error.empty());
}

TEST_F(HttpClientTest, ACancelledRequestNeverCallsBack)
{
    loopback.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        res.set_content("x", "text/plain");
    });
    loopback.server().Get("/fast", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("y", "text/plain");
    });
    int calls = 0;
    auto whileRunning = http.get(loopback.url("/slow"), 2000, [&](const HttpResponse&) { ++calls; }, life);
    http.cancel(whileRunning);
    EXPECT_FALSE(http.busy());

    // Cancelled after its reply was handed over but before the frame ran it.
    auto afterReply = http.get(loopback.url("/fast"), 2000, [&](const HttpResponse&) { ++calls; }, life);
    ASSERT_TRUE(waitForPost());
    http.cancel(afterReply);

    // This request starts last and takes 50 ms. Waiting for it drains the queue meanwhile, so a
    // cancelled callback that slipped through would be counted.
    http.get(loopback.url("/slow"), 2000, record, life);
    ASSERT_TRUE(replied());
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, ACallbackWhoseGuardDiedIsDropped)
{
    loopback.server().Get("/a", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("a", "text/plain");
    });
    int guardedCalls = 0;
    {
        LifeGuard owner;
        http.get(loopback.url("/a"), 2000, [&](const HttpResponse&) { ++guardedCalls; }, owner);
        // The reply is queued while owner still lives; owner dies at the brace, before a drain can
        // run the callback.
        ASSERT_TRUE(waitForPost());
    }
    LifeGuard living;
    http.get(loopback.url("/a"), 2000, record, living);
    ASSERT_TRUE(replied());
    EXPECT_EQ(guardedCalls, 0);
    EXPECT_EQ(reply->body, "a");
}

TEST_F(HttpClientTest, OnlyHttpAddressesAreFetched)
{
    std::atomic<int> hits{0};
    loopback.server().Get(".*", [&](const httplib::Request&, httplib::Response&) { ++hits; });
    std::vector<std::string> refused{"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)", "",
                                     "httpx://a", "http://", "gopher://127.0.0.1:" + std::to_string(loopback.port())};
    for (const auto& url : refused) {
        // Without this reset replied() would return at once on the answer of the round before.
        reply.reset();
        http.get(url, 2000, record, life);
        EXPECT_FALSE(reply.has_value()) << "refusals are delivered on the frame thread too";
        ASSERT_TRUE(replied()) << url;
        EXPECT_FALSE(reply->ok) << url;
        EXPECT_NE(reply->error.find("http"), std::string::npos) << url;
    }
    reply.reset();
    // The scheme is accepted in capitals too, and this is the one address that reaches the server,
    // so hits ends at 1.
    http.get("HTTP://127.0.0.1:" + std::to_string(loopback.port()) + "/ok", 2000, record, life);
    ASSERT_TRUE(replied());
    EXPECT_TRUE(reply->ok);
    EXPECT_EQ(hits, 1);
}

TEST_F(HttpClientTest, ShutdownDropsRunningRequestsAndTheClientStartsAgain)
{
    loopback.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        res.set_content("x", "text/plain");
    });
    int calls = 0;
    http.get(loopback.url("/slow"), 2000, [&](const HttpResponse&) { ++calls; }, life);
    net::shutdownHttpClient();
    EXPECT_FALSE(http.busy());
    // No restart call is needed. As the server takes 100 ms here, a reply to the dropped request
    // would have turned up meanwhile and been counted.
    http.get(loopback.url("/slow"), 2000, record, life);
    ASSERT_TRUE(replied());
    EXPECT_TRUE(reply->ok);
    EXPECT_EQ(calls, 0);
}
