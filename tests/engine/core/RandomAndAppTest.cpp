/*
 * Checks the shared random generator and the requests an app makes through Application: opening
 * web addresses, setting the quality level and passing a pause on to components. These are static
 * calls without an object of their own, so each test first puts the state it relies on in place,
 * by seeding the generator or installing an opener.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"

using engine::Application;
using engine::Random;

namespace {

TEST(SharedRandom, SeedReplaysAndRangesKeepTheirEnds) {
    Random::seed(1234);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) {
        first.push_back(Random::range(0, 1000));
    }
    // The same seed restarts the sequence, so the 20 draws must come back with the same values in
    // the same order.
    Random::seed(1234);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Random::range(0, 1000), first[static_cast<size_t>(i)]);
    }
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the upper end of an integer range is excluded";
        seen.insert(v);
        float f = Random::range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
        engine::Vec3 s = Random::insideUnitSphere();
        // The squared length is enough, since the limit of 1 is its own square; the small excess
        // allows for rounding.
        ASSERT_LE(engine::dot(s, s), 1.0001f);
        engine::Quat q = Random::rotationUniform();
        ASSERT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.f, 1e-4);
    }
    // Only 0, 1 and 2 can come from range(0, 3), and 2000 draws are plenty for each to turn up.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(Random::range(5, 5), 5) << "an empty range gives its lower end";
}

TEST(ApplicationRequests, OnlyWebAddressesAreOpened) {
    std::vector<std::string> opened;
    // The opener records addresses instead of opening them. It holds a reference to a local
    // vector, so it has to be removed before the test returns.
    Application::setUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    engine::LogCapture log;
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is matched without regard to case, but it is not enough by itself: an address
    // with no host, a space or a line break is refused too.
    for (Case c : {Case{"https://example.com/privacy", true}, Case{"HTTP://example.com", true},
                   Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                   Case{"https://", false}, Case{"https://a.com/x y", false},
                   Case{"https://a.com/\nforged", false}, Case{"", false}}) {
        EXPECT_EQ(Application::openUrl(c.url), c.opens) << c.url;
    }
    // Refused addresses never get as far as the opener; it saw just the two accepted ones.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(log.contains("only http and https addresses are opened"));
    EXPECT_TRUE(log.contains("'https://a.com/?forged'")) << "control characters are not logged raw";
    Application::setUrlOpener(nullptr);
}

TEST(ApplicationRequests, QualityIsClampedAndPauseReachesComponents) {
    // Levels outside the range are pulled to its nearest end: 9 becomes kMaxQuality and -3 becomes
    // 0.
    Application::setQualityLevel(9, false);
    EXPECT_EQ(Application::qualityLevel(), Application::kMaxQuality);
    EXPECT_FALSE(Application::lastQualityChangeExpensive());
    Application::setQualityLevel(-3);
    EXPECT_EQ(Application::qualityLevel(), 0);

    engine::Engine e;
    struct Listener : engine::ComponentOf<Listener> {
        std::vector<bool> seen;
        void onAppPause(bool p) override { seen.push_back(p); }
    };
    auto* l = engine::GameObject::create("l")->addComponent<Listener>();
    Application::notifyPause(true);
    // A pause that is already in force is not announced again, so three calls give two entries.
    Application::notifyPause(true);
    Application::notifyPause(false);
    EXPECT_EQ(l->seen, (std::vector<bool>{true, false}));
}

}  // namespace
