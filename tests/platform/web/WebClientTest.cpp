/*
 * Runs a web client against a loopback HTTP or HTTPS server inside the test process, and checks,
 * without a network, how references resolve against a base address. A typical test starts a
 * request, polls the client from its own thread until the request is done or a deadline passes,
 * then reads error, status and text from the request. Failures are recognised by a part of the
 * error text, so rewording a message in the client can break tests here. The log's echo is off
 * during the client tests and switched on again after them.
 */
#include "platform/web/WebClient.h"
#include "platform/Log.h"
#include "platform/web/WebAddress.h"
#include "tests/platform/web/LoopbackServer.h"
#include "tests/platform/web/SelfSignedCertificate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Polls until the request is done (or ten seconds pass, which fails the test).
void waitFor(eng::WebClient& client, const eng::WebRequest& request) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A fatal assertion leaves only this helper, so after a timeout the calling test still goes on
    // with an unfinished request.
    ASSERT_TRUE(request.isDone()) << request.address();
}

class WebClientTest : public ::testing::Test {
protected:
    WebClientTest() : server(addHostileRoutes) {
        eng::Log::setEcho(false);
        // /trickle sends a byte about once a second without end, so it runs into this limit, well
        // before the ten seconds that waitFor allows.
        client.limits().totalTimeoutMs = 1500;
    }
    ~WebClientTest() override { eng::Log::setEcho(true); }

    std::shared_ptr<eng::WebRequest> fetch(const std::string& address, bool allowFile = false) {
        auto request = client.get(address, eng::WebContent::Text, allowFile);
        waitFor(client, *request);
        return request;
    }

    // Declared before the client, so it is already listening when the client is built and stops
    // only after the client is destroyed.
    LoopbackServer server;
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path assets = std::filesystem::temp_directory_path() /
                                   ("kolvaran-web-assets-" + std::to_string(::getpid()));
    eng::WebClient client{assets};
};

TEST_F(WebClientTest, FetchesATextOverHttp) {
    const auto request = fetch(server.url("/feed"));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->text(), R"({"buttons": []})");
    EXPECT_EQ(client.running(), 0u);
}

TEST_F(WebClientTest, FailedTransfersSayWhy) {
    struct Case {
        const char* path;
        const char* errorPart;
    };
    // The cap of 1048576 bytes is met in two ways: /huge announces its 50 MB, while /endless gives
    // no length and passes the cap with its seventeenth block of 64 KB. /hop/6 needs six
    // redirects, one more than the five that the next test sees followed.
    const Case cases[] = {
        {"/missing", "HTTP status 404"},
        {"/broken", "HTTP status 500"},
        {"/huge", "larger than 1048576 bytes"},
        {"/endless", "larger than 1048576 bytes"},
        {"/trickle", "Timeout"},
        {"/to-file", "Unsupported protocol"},
        {"/to-ftp", "Unsupported protocol"},
        {"/hop/6", "redirects"},
    };
    for (const Case& c : cases) {
        const auto request = fetch(server.url(c.path));
        EXPECT_NE(request->error().find(c.errorPart), std::string::npos)
            << c.path << ": " << request->error();
        // Bytes that arrived before the failure must not show up as text, which matters for
        // /endless and /trickle.
        EXPECT_EQ(request->text(), "") << c.path;
    }
}

TEST_F(WebClientTest, FollowsUpToFiveRedirects) {
    const auto request = fetch(server.url("/hop/5"));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "arrived");
}

TEST_F(WebClientTest, RefusesEveryOtherSchemeWithoutTouchingTheNetwork) {
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)",
                                "smb://host/x", "-a", "", "feed.json"}) {
        // Nothing polls here: a refused address has to come back from get() already done, with its
        // error set.
        const auto request = client.get(address, eng::WebContent::Text);
        EXPECT_TRUE(request->isDone()) << address;
        EXPECT_NE(request->error().find("address refused"), std::string::npos) << address;
    }
    EXPECT_EQ(client.running(), 0u);
    EXPECT_TRUE(server.paths().empty());
}

TEST_F(WebClientTest, ReadsFileAddressesOnlyWhenTheCallerAllowsThem) {
    std::filesystem::create_directories(assets / "feed");
    std::ofstream(assets / "feed" / "games.json") << R"({"a": 1})";
    EXPECT_EQ(fetch("file:feed/games.json", true)->text(), R"({"a": 1})");
    EXPECT_EQ(fetch("file://" + (assets / "feed" / "games.json").string(), true)->text(),
              R"({"a": 1})");
    EXPECT_NE(fetch("file:feed/games.json", false)->error(), "");
    EXPECT_NE(fetch("file:feed/none.json", true)->error().find("no such file"), std::string::npos);
    // The caller allows files here, so it is the host name in the address that has to make it
    // fail.
    EXPECT_NE(fetch("file://otherhost/etc/passwd", true)->error(), "");

    // One byte over the cap, 1048577 in all, so the limit holds for files as it does for
    // transfers.
    std::ofstream(assets / "feed" / "big.json") << std::string((1u << 20) + 1, ' ');
    EXPECT_NE(fetch("file:feed/big.json", true)->error().find("larger than"), std::string::npos);
    std::filesystem::remove_all(assets);
}

TEST_F(WebClientTest, ARequestNobodyWaitsForIsCancelled) {
    {
        // This is the test's only reference to the request. It is dropped at the end of the block
        // while the transfer still runs, and the next poll() has to notice that and end it.
        auto request = client.get(server.url("/trickle"), eng::WebContent::Text);
        client.poll();
        EXPECT_EQ(client.running(), 1u);
    }
    client.poll();
    EXPECT_EQ(client.running(), 0u);
}

TEST(WebClient, RefusesAServerWhoseCertificateNoAuthoritySigned) {
    eng::Log::setEcho(false);
    const SelfSignedCertificate certificate;
    // Takes pointers owned by the certificate object, which is declared first and so outlives the
    // server.
    LoopbackServer server(addHostileRoutes, certificate.certificate(), certificate.key());
    ASSERT_TRUE(server.url("/feed").starts_with("https://"));
    eng::WebClient client{"."};
    auto request = client.get(server.url("/feed"), eng::WebContent::Text);
    waitFor(client, *request);
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    EXPECT_EQ(request->text(), "");
    EXPECT_TRUE(server.paths().empty()); // no request went out over the refused connection
    eng::Log::setEcho(true);
}

TEST(WebAddress, RelativeReferencesResolveAgainstTheFeedAndStayInsideAFeedFolder) {
    struct Case {
        eng::RequestAddress base;
        const char* reference;
        std::optional<eng::RequestAddress> expected;
    };
    using A = eng::RequestAddress;
    // In the third case the first ".." leaves /feeds/ for the root and the second has nowhere
    // further to go, so the result is /a.png. An expected address without a flag takes the default
    // of allowFile.
    const Case cases[] = {
        {{"http://h:1/feeds/games.json"}, "pics/a.png", A{"http://h:1/feeds/pics/a.png"}},
        {{"http://h:1/feeds/games.json"}, "/a.png", A{"http://h:1/a.png"}},
        {{"http://h:1/feeds/games.json"}, "../../a.png", A{"http://h:1/a.png"}},
        {{"http://h:1/feeds/games.json"}, "https://o/b.jpg", A{"https://o/b.jpg"}},
        // A feed may never name a file, whatever its own address.
        {{"file:feed/games.json", true}, "file:///etc/passwd", A{"file:///etc/passwd", false}},
        {{"http://h:1/games.json"}, "file:///etc/passwd", A{"file:///etc/passwd", false}},
        {{"file:feed/games.json", true}, "pictures/a.png", A{"file:feed/pictures/a.png", true}},
        {{"file:///opt/k/games.json", true}, "a.png", A{"file:///opt/k/a.png", true}},
        {{"file:feed/games.json", true}, "../progress.db", std::nullopt},
        {{"file:feed/games.json", true}, "/etc/passwd", std::nullopt},
        {{"file:feed/games.json", true}, "a\\..\\..\\x.png", std::nullopt},
        {{"file:feed/games.json", false}, "a.png", std::nullopt},
        {{"http://h:1/games.json"}, "", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto resolved = eng::resolveReference(c.base, c.reference);
        // Fatal, so that past this point a resolved address also means an expected one, and
        // c.expected can be dereferenced.
        ASSERT_EQ(resolved.has_value(), c.expected.has_value()) << c.reference;
        if (resolved) {
            EXPECT_EQ(resolved->address, c.expected->address) << c.reference;
            EXPECT_EQ(resolved->allowFile, c.expected->allowFile) << c.reference;
        }
    }
}

} // namespace
