/*
 * Gives each platform test its own data folder and puts the static services back to their start
 * state before and after it. Small file helpers let the tests prepare input files and read the
 * results.
 */
#pragma once
// Base fixture of the platform tests: a fresh data folder and every service in its start state.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/DataDir.h"
#include "platform/Analytics.h"
#include "platform/AndroidBridge.h"
#include "platform/AppEvents.h"
#include "platform/DesktopHaptics.h"
#include "platform/DesktopWebOpener.h"
#include "platform/Device.h"
#include "platform/Haptics.h"
#include "platform/RemoteConfig.h"
#include "platform/WebOpener.h"
#include "support/TempDir.h"

namespace platform {

class PlatformTest : public testing::Test {
  protected:
    void SetUp() override {
        // The folder is set before the reset, so whatever a service does from then on already uses
        // this test's folder.
        engine::DataDir::set(dir_);
        resetServices();
    }
    void TearDown() override { resetServices(); }

    static void resetServices() {
        Analytics::reset();
        RemoteConfig::reset();
        AppEvents::reset();
        Device::reset();
        AndroidBridge::reset();
        Haptics::reset();
        // Hooks and backends can refer to locals of a test that has ended, so they are taken out
        // here.
        DesktopHaptics::setRumbleHook({});
        WebOpener::setBackend(nullptr);
        DesktopWebOpener::setOpenHook({});
    }

    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as empty.
    static std::string readFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void writeFile(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary);
        out << bytes;
    }
    static std::vector<std::string> readLines(const std::filesystem::path& p) {
        std::vector<std::string> lines;
        std::ifstream in(p, std::ios::binary);
        // A final newline does not add an empty last line, and a missing file gives no lines.
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // This must stay above dir_, since members are initialised in the order of their declaration
    // and dir_ takes its path from here.
    testsupport::TempDir temp_{"platform"};
    const std::filesystem::path dir_ = temp_.path();
};

}  // namespace platform
