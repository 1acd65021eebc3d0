// Settings assets loaded once from the resources folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "framework/utility/GameData.h"
#include "support/TempDir.h"

namespace {

using framework::GameData;

class SettingsAsset : public testing::Test {
  protected:
    void SetUp() override {
        original_ = engine::Resources::root();
        engine::Resources::setRoot(dir_);
        GameData::Reset();
    }
    void TearDown() override {
        engine::Resources::setRoot(original_);
        GameData::Reset();
    }
    void write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((dir_ / relative).parent_path());
        std::ofstream(dir_ / relative) << text;
    }

    std::filesystem::path original_;
    testsupport::TempDir temp_{"assets"};
    const std::filesystem::path dir_ = temp_.path();
};

TEST_F(SettingsAsset, NoAssetIsAnError) {
    write("Other.json", R"({"type": "SomethingElse", "timeScale": 3})");
    try {
        GameData::Instance();
        FAIL() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "Could not find any singleton scriptable object instances in the resources."),
                  std::string::npos);
    }
}

TEST_F(SettingsAsset, SeveralAssetsWarnOnceAndTheFirstIsUsed) {
    write("a/GameData.json", R"({"type": "GameData", "timeScale": 0.5, "targetFPS": 30})");
    write("b/GameData.json", R"({"type": "GameData", "timeScale": 2})");
    engine::LogCapture log;
    GameData& first = GameData::Instance();
    EXPECT_FLOAT_EQ(first.timeScale, 0.5f);
    EXPECT_FLOAT_EQ(first.targetFPS, 30.0f);
    EXPECT_EQ(&GameData::Instance(), &first);  // cached: asked again, read once
    EXPECT_EQ(
        log.count("Multiple instances of the singleton scriptable object found in the resources."),
        1u);
}

TEST_F(SettingsAsset, MissingValuesKeepTheirDefaults) {
    write("GameData.json", R"({"type": "GameData"})");
    GameData& d = GameData::Instance();
    EXPECT_FLOAT_EQ(d.timeScale, 1.0f);
    EXPECT_FLOAT_EQ(d.targetFPS, 60.0f);
    EXPECT_EQ(d.firstLevelAfterFinish, 0);
}

TEST(ShippedSettings, TheGameDataAssetLoads) {
    GameData::Reset();
    EXPECT_FLOAT_EQ(GameData::Instance().timeScale, 1.0f);
}

}  // namespace
