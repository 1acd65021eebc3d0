/*
 * Checks which addresses the opener lets through and by which routes a request gets there. In the
 * first two tests a recording backend takes the place of a browser, so its list of opened
 * addresses is exactly what passed the check. The second test enters through the engine's openUrl,
 * which install ties to the same opener. The last one sets no backend and shows that opening fails
 * until the desktop backend has a hook to call.
 */
#include <memory>
#include <string>
#include <vector>

#include "PlatformTest.h"
#include "engine/core/Application.h"
#include "engine/core/LogCapture.h"
#include "platform/RecordingWebOpener.h"

namespace platform {
namespace {

using WebOpenerTest = PlatformTest;

TEST_F(WebOpenerTest, OnlyHttpAndHttpsAddressesReachTheBackend) {
    auto rec = std::make_shared<RecordingWebOpener>();
    WebOpener::setBackend(rec);
    const std::vector<std::string> accepted = {
        "http://example.com",
        "https://example.com/privacy?lang=en#top",
        "HTTPS://Example.COM/Policy",
        "hTtP://10.0.0.1:8080/",
    };
    // The zero-byte entry gives its length because a plain literal would end at that byte: 20
    // characters of address, the zero byte and the x make 22.
    const std::vector<std::string> refused = {
        "",
        "ftp://example.com",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "mailto:someone@example.com",
        "example.com",
        "http:/example.com",
        "http://",
        "https:///path-only",
        " https://example.com",
        "https://exa mple.com",
        "https://example.com/\n",
        std::string("https://example.com/\0x", 22),
        "https://example.com/\x7f",
    };
    engine::LogCapture log;
    for (const auto& url : accepted) {
        EXPECT_TRUE(WebOpener::open(url)) << url;
    }
    for (const auto& url : refused) {
        EXPECT_FALSE(WebOpener::open(url)) << url;
    }
    EXPECT_EQ(rec->opened(), accepted);
    // The capture also covers the accepted addresses, so the count matches only if each refusal
    // logs once and no accepted address logs the message.
    EXPECT_EQ(log.count("only http and https addresses are opened"), refused.size());
}

TEST_F(WebOpenerTest, InstallRoutesTheApplicationsRequestsThroughTheOpener) {
    auto rec = std::make_shared<RecordingWebOpener>();
    WebOpener::setBackend(rec);
    WebOpener::install();
    EXPECT_TRUE(engine::Application::openUrl("https://example.com/privacy"));
    EXPECT_FALSE(engine::Application::openUrl("ftp://example.com"));
    EXPECT_EQ(rec->opened(), (std::vector<std::string>{"https://example.com/privacy"}));
    // The opener is set on the class, not on an object of this test, so it is cleared here.
    engine::Application::setUrlOpener({});
}

TEST_F(WebOpenerTest, DesktopBackendUsesTheInstalledHook) {
    EXPECT_FALSE(WebOpener::open("https://example.com")) << "no browser hook yet";
    std::vector<std::string> seen;
    DesktopWebOpener::setOpenHook([&](const std::string& url) {
        seen.push_back(url);
        return true;
    });
    EXPECT_TRUE(WebOpener::open("https://example.com"));
    EXPECT_EQ(seen, (std::vector<std::string>{"https://example.com"}));
}

}  // namespace
}  // namespace platform
