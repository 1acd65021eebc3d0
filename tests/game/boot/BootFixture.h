#pragma once
// A headless engine with the analytics and app-events clients in their start state, the
// analytics events kept in memory and the log captured.

#include <gtest/gtest.h>

#include <memory>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "platform/Analytics.h"
#include "platform/AppEvents.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RemoteConfig.h"

namespace boottest {

class BootFixture : public testing::Test {
  protected:
    void SetUp() override {
        resetServices();
        platform::Analytics::setSink(journal);
    }
    void TearDown() override { resetServices(); }

    static void resetServices() {
        platform::Analytics::reset();
        platform::AppEvents::reset();
        platform::RemoteConfig::reset();
    }

    size_t activations() const { return journal->ofType("app_activate").size(); }

    std::shared_ptr<platform::RecordingAnalytics> journal =
        std::make_shared<platform::RecordingAnalytics>();
    engine::LogCapture log;
    backend::HeadlessBackend hb;
    engine::Engine e{&hb};
};

}  // namespace boottest
