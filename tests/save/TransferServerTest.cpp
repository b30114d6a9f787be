#include "TransferFixture.h"

#include "platform/runner/OptionParser.h"
#include "save/MyHTTP.h"
#include "shell/AppConfig.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <ifaddrs.h>
#include <netinet/in.h>

using namespace savetest;

namespace {

// A certificate for 127.0.0.1 that no authority signed: what a man in the middle would offer.
struct SelfSignedCertificate {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();

    SelfSignedCertificate()
    {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // The name matches: only the missing trust can make the client refuse it.
        X509_EXTENSION* alt = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
        X509_add_ext(cert, alt, -1);
        X509_EXTENSION_free(alt);
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSignedCertificate()
    {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

std::atomic<int> g_clientHellos{0};

int countHello(SSL*, int*, void*)
{
    ++g_clientHellos;
    return SSL_CLIENT_HELLO_SUCCESS;
}

// A TLS server on the loopback with that certificate; it counts the TLS greetings it reads and
// the requests that got through.
class UntrustedTlsServer {
public:
    UntrustedTlsServer() : server_(cert_.cert, cert_.key)
    {
        g_clientHellos = 0;
        SSL_CTX_set_client_hello_cb(server_.ssl_context(), &countHello, nullptr);
        server_.Post(R"(/ikou_ver2/.*)", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content("res_stat=ok&savekey=Ab3dE6gH&rand_id=4821", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~UntrustedTlsServer()
    {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }
    std::atomic<int> requests{0};

private:
    SelfSignedCertificate cert_;
    httplib::SSLServer server_;
    int port_ = 0;
    std::thread thread_;
};

// An IPv4 address of this machine that is not a loopback one, or "" when it has none.
std::string ownOutsideAddress()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return "";
    std::string found;
    for (ifaddrs* a = list; a && found.empty(); a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
        if (std::string(text).rfind("127.", 0) != 0)
            found = text;
    }
    freeifaddrs(list);
    return found;
}

} // namespace

class TransferServerTest : public TransferFixture {};

TEST(TransferServerAddress, HttpsAnywherePlainHttpOnlyToThisMachine)
{
    struct Case {
        const char* address;
        bool taken;
    };
    const Case cases[] = {
        {"https://api.nabelune.example", true},
        {"https://api.nabelune.example:8443/game/", true},
        {"HTTPS://API.NABELUNE.EXAMPLE", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.44.0.9", true},
        {"http://localhost:1234/", true},
        {"http://[::1]:1234", true},
        {"http://api.nabelune.example", false},
        {"http://10.0.0.1:8080", false},
        {"http://127.0.0.1.nip.io", false},
        {"http://localhost.nabelune.example", false},
        {"http://127.0.0.1@api.nabelune.example", false},
        {"https://user:secret@api.nabelune.example", false},
        {"http://127.0.0.256", false},
        {"http://[::ffff:10.0.0.1]", false},
        {"ftp://127.0.0.1", false},
        {"api.nabelune.example", false},
        {"https://", false},
        {"https://:443", false},
        {"https://api.nabelune.example:0", false},
        {"https://api.nabelune.example:99999", false},
        {"https://api.nabelune.example/?x=1", false},
        {"https://api.nabelune.example/#x", false},
        {"https://api.nabelune example", false},
        {"https://api.nabelune.example%2f", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyHTTP::checkServerAddress(c.address).empty(), c.taken) << c.address;
}

TEST_F(TransferServerTest, TransferSpeaksHttpsAndRefusesACertificateNobodySigned)
{
    UntrustedTlsServer tls;
    SaveConfig::instance().transferServer = tls.url();
    auto out = send();
    EXPECT_EQ(out.ok, 0);
    EXPECT_GE(g_clientHellos.load(), 1); // it spoke TLS ...
    EXPECT_EQ(tls.requests.load(), 0);   // ... and sent nothing over the untrusted connection
}

TEST_F(TransferServerTest, PlainHttpToAnAddressOffThisMachineNeverGoesOut)
{
    std::string own = ownOutsideAddress();
    if (own.empty())
        GTEST_SKIP() << "this machine has no address but its loopback";
    FakeIkouServer outside("0.0.0.0");
    SaveConfig::instance().transferServer = "http://" + own + ":" + std::to_string(outside.port());
    auto out = send();
    EXPECT_EQ(out.ok, 0);
    EXPECT_EQ(outside.count("get_savekey.php"), 0);
    EXPECT_EQ(okOf([&](auto cb) { return so_->getSaveData("Ab3dE6gH", "4821", cb); }), 0);
    EXPECT_TRUE(outside.requests().empty());
}

TEST(TransferServerOption, CommandLineAndEnvironmentNameTheServer)
{
    const AppConfig saved = AppConfig::instance();
    ::setenv(SaveConfig::SERVER_VARIABLE, "https://env.nabelune.example:8443", 1);
    rt::OptionParser parser;
    SaveConfig::addOptions(parser);
    ::unsetenv(SaveConfig::SERVER_VARIABLE);
    EXPECT_EQ(AppConfig::instance().domain, "https://env.nabelune.example:8443");
    EXPECT_EQ(SaveConfig{}.transferServer, "https://env.nabelune.example:8443");

    EXPECT_EQ(parser.parse({"--transfer-server", "http://127.0.0.1:8080"}), "");
    EXPECT_EQ(AppConfig::instance().domain, "http://127.0.0.1:8080");
    std::string refused = parser.parse({"--transfer-server=http://api.nabelune.example"});
    EXPECT_NE(refused.find("--transfer-server"), std::string::npos) << refused;
    EXPECT_NE(refused.find("plain http"), std::string::npos) << refused;
    EXPECT_EQ(AppConfig::instance().domain, "http://127.0.0.1:8080");
    EXPECT_NE(parser.usage("nabelune").find("--transfer-server URL"), std::string::npos);
    AppConfig::instance() = saved;
}

// A password written into a refused address never reaches a message: the option's complaint, the
// warning about the variable and the client's refusal show the address without it.
TEST(TransferServerOption, ARefusedAddressIsShownWithoutItsPassword)
{
    const AppConfig saved = AppConfig::instance();
    for (const char* address : {"https://user:s3cret@api.nabelune.example/x", "http://s3cret@127.0.0.1:8080",
                                "http://a:b@c:s3cret@127.0.0.1"}) {
        SCOPED_TRACE(address);
        testing::internal::CaptureStderr();
        ::setenv(SaveConfig::SERVER_VARIABLE, address, 1);
        rt::OptionParser parser;
        SaveConfig::addOptions(parser);
        ::unsetenv(SaveConfig::SERVER_VARIABLE);
        std::string refused = parser.parse({"--transfer-server", address});
        { MyHTTP client(address); }
        std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(refused.find("is refused"), std::string::npos) << refused;
        EXPECT_EQ(refused.find("s3cret"), std::string::npos) << refused;
        EXPECT_NE(logged.find("***@"), std::string::npos) << logged;
        EXPECT_EQ(logged.find("s3cret"), std::string::npos) << logged;
    }
    EXPECT_EQ(MyHTTP::shownAddress("https://api.nabelune.example/a@b"), "https://api.nabelune.example/a@b");
    AppConfig::instance() = saved;
}
