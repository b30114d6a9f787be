/*
 * Runs the HTTP client against a loopback server and checks the reply map it hands back: as_stat
 * and http_stat for how the request ended, joined by the variables in the reply body. Time-outs
 * run on a clock the tests advance by hand, so five seconds pass without waiting.
 */
#include "TransferFixture.h"

using namespace savetest;
using Mode = FakeIkouServer::Mode;

class MyHTTPTest : public TransferFixture {
protected:
    // The callback fills locals by reference, so the wait for done has to come before the return.
    MyHTTPReply request(MyHTTP& http, const std::string& path)
    {
        MyHTTPReply out;
        bool done = false;
        EXPECT_TRUE(http._request(path, {{"a", "1"}}, [&](const MyHTTPReply& r) {
            out = r;
            done = true;
        }));
        EXPECT_TRUE(pump([&] { return done; }));
        return out;
    }
};

TEST_F(MyHTTPTest, ReplyObjectCarriesTheStatusAndTheReplysVariables)
{
    MyHTTP http(server_.url());
    auto r = request(http, "ikou_ver2/save_comp.php?");
    EXPECT_EQ(r.at("as_stat"), "1");
    EXPECT_EQ(r.at("http_stat"), "complete");
    EXPECT_TRUE(MyHTTP::succeeded(r));

    server_.setMode("save_comp.php", Mode::EmptyBody);
    r = request(http, "ikou_ver2/save_comp.php?");
    EXPECT_EQ(r.at("as_stat"), "1");
    EXPECT_EQ(r.count("res_stat"), 0u);
    EXPECT_FALSE(MyHTTP::succeeded(r));

    server_.setMode("save_comp.php", Mode::HttpError);
    EXPECT_EQ(request(http, "ikou_ver2/save_comp.php?").at("http_stat"), "error");
}

TEST_F(MyHTTPTest, AReplyVariableNamedAsStatReplacesTheClients)
{
    httplib::Server own;
    // One request per connection leaves no idle connection for the join below to wait out.
    own.set_keep_alive_max_count(1);
    own.Post("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("as_stat=8&res_stat=ok", "text/plain"); });
    int port = own.bind_to_any_port("127.0.0.1");
    std::thread t([&] { own.listen_after_bind(); });
    MyHTTP http("http://127.0.0.1:" + std::to_string(port));
    auto r = request(http, "x");
    own.stop();
    t.join();
    EXPECT_EQ(r.at("as_stat"), "8");
    // The body says res_stat=ok, yet as_stat=8 alone makes the request count as failed.
    EXPECT_FALSE(MyHTTP::succeeded(r));
}

TEST_F(MyHTTPTest, OneRequestAtATimeEachWithItsFullFiveSeconds)
{
    MyHTTP http(server_.url());
    request(http, "ikou_ver2/save_comp.php?");
    // Time spent before a request must not shorten its limit: counted from the first request, the
    // second would end after 1000 ms instead of 5000.
    clock_.advance(4000);
    server_.setMode("save_can.php", Mode::Hang);
    MyHTTPReply out;
    bool done = false;
    ASSERT_TRUE(http._request("ikou_ver2/save_can.php?", {}, [&](const MyHTTPReply& r) {
        out = r;
        done = true;
    }));
    bool secondCalled = false;
    // While one request is pending, another is turned down with false and its callback is dropped,
    // not queued.
    EXPECT_FALSE(http._request("ikou_ver2/save_comp.php?", {}, [&](const MyHTTPReply&) { secondCalled = true; }));
    // The time-out must strike a request the server already holds.
    ASSERT_TRUE(waitForRequest("save_can.php"));
    clock_.advance(4999);
    rt::Scheduler::instance().runDue(clock_.monotonicMs());
    rt::MainThreadQueue::instance().drain();
    EXPECT_FALSE(done);
    clock_.advance(1);
    ASSERT_TRUE(pump([&] { return done; }));
    EXPECT_EQ(out.at("as_stat"), "8");
    EXPECT_EQ(out.at("http_stat"), "timeout");
    EXPECT_FALSE(http.busy());
    server_.release();
    pump([] { return true; });
    EXPECT_FALSE(secondCalled);
}

TEST_F(MyHTTPTest, UnreachableServerIsAnError)
{
    MyHTTP http("http://127.0.0.1:1"); // nothing listens there
    auto r = request(http, "ikou_ver2/save_get.php");
    EXPECT_EQ(r.at("as_stat"), "9");
    EXPECT_EQ(r.at("http_stat"), "error");
}
