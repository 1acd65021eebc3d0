#pragma once
// The SDK as the game starts it (manager, MAX and Google Ads modules over the simulated
// networks), on a bare engine with a preference store of its own; each test picks the profile
// and the remote values before start().

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "support/TempDir.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/prefs/PrefStore.h"
#include "kestrio/googleads/KSGoogleAdsSettings.h"
#include "kestrio/googleads/KSGoogleUMPSettings.h"
#include "kestrio/max/KSMaxSettings.h"
#include "kestrio/mediation/KSMediation.h"
#include "kestrio/services/KSRemoteConfig.h"
#include "kestrio/services/KSUserConsent.h"
#include "kestrio/services/KestrioSDK.h"
#include "platform/Analytics.h"
#include "platform/EventAnalytics.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RemoteConfig.h"
#include "platform/ads/AdProfile.h"
#include "platform/ads/AdStage.h"

namespace adtest {

inline void resetSdkState() {
    platform::RemoteConfig::reset();
    Kestrio::KSRemoteConfig::Reset();
    Kestrio::KSUserConsent::Reset();
    Kestrio::KestrioSDK::Reset();
    Kestrio::KSMaxSettings::Reset();
    Kestrio::KSGoogleAdsSettings::Reset();
    Kestrio::KSGoogleUMPSettings::Reset();
    platform::ads::AdStage::instance().reset();
    platform::ads::AdSimulation::reset();
    platform::ads::AdSimulation::seed(20261225);
    platform::EventAnalytics::reset();
}

class AdFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        resetSdkState();
        analytics = std::make_shared<platform::RecordingAnalytics>();
        platform::Analytics::reset();
        platform::Analytics::setSink(analytics);
        platform::EventAnalytics::setRecorder(
            [this](const nlohmann::ordered_json& e) { events.push_back(e); });
        engine = std::make_unique<engine::Engine>();
        engine::PrefStore::open(dir.path());
    }
    void TearDown() override {
        if (HasFailure() && std::getenv("AD_TEST_LOG")) {
            for (const auto& l : log.lines()) {
                std::fprintf(stderr, "%s\n", l.text.c_str());
            }
        }
        engine.reset();
        engine::PrefStore::close();
        platform::Analytics::reset();
        resetSdkState();
    }

    // The SDK starts; the consent flow completes on the next frame. Remote configuration
    // arrives at once unless the test brings it itself.
    void start(bool remoteConfiguration = true) {
        Kestrio::KestrioSDK::Start();
        if (remoteConfiguration) {
            platform::RemoteConfig::startFetch();
        }
    }
    // Frames until pred holds (true) or maxSeconds of game time pass (false).
    bool runUntil(const std::function<bool()>& pred, double maxSeconds = 30) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (pred()) {
                return true;
            }
            engine->frame();
        }
        return pred();
    }
    void seconds(double s) { engine->runFrames(static_cast<int>(s * 60 + 0.5)); }
    static const platform::ads::FullscreenAd* showing() {
        return platform::ads::AdStage::instance().showing();
    }
    // Waits for the close control and taps it.
    void closeAdvert() {
        ASSERT_TRUE(runUntil([] { return showing() && showing()->closeable(); }));
        platform::ads::AdStage::instance().requestClose();
        ASSERT_TRUE(runUntil([] { return !showing(); }, 1));
    }

    testsupport::TempDir dir{"ads"};
    std::unique_ptr<engine::Engine> engine;
    engine::LogCapture log;
    std::shared_ptr<platform::RecordingAnalytics> analytics;
    std::vector<nlohmann::ordered_json> events;
};

}  // namespace adtest
