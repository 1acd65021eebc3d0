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

// Gives each test an empty resources root of its own. The root and the GameData instance are both
// process-wide, so both are switched in SetUp and put back in TearDown.
class SettingsAsset : public testing::Test {
  protected:
    void SetUp() override {
        original_ = engine::Resources::root();
        engine::Resources::setRoot(dir_);
        // An instance cached by an earlier test would otherwise be returned without looking at the
        // new root.
        GameData::Reset();
    }
    void TearDown() override {
        // Runs before temp_ is destroyed, so the root does not go on naming the temporary folder
        // once this fixture is gone.
        engine::Resources::setRoot(original_);
        GameData::Reset();
    }
    void write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((dir_ / relative).parent_path());
        std::ofstream(dir_ / relative) << text;
    }

    std::filesystem::path original_;
    testsupport::TempDir temp_{"assets"};
    // Initialised from temp_, so it has to stay declared after it.
    const std::filesystem::path dir_ = temp_.path();
};

TEST_F(SettingsAsset, NoAssetIsAnError) {
    // The folder is not empty on purpose: a file of another type must not be taken for the wanted
    // one.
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
    // Only this file sets targetFPS. If b/ were used instead, the checks below would see 2 and the
    // default 60, not 0.5 and 30.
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

// A settings asset that looks into its JSON itself rather than through typed reads.
struct RawAsset : framework::SingletonScriptableObject<RawAsset> {
    static constexpr const char* kAssetType = "RawAsset";
    int count = 0;
    // Asking for an int where the JSON holds a string makes the JSON library throw its own
    // exception, not a ContentError.
    void read(const engine::ContentReader& r) { count = r.json().at("count").get<int>(); }
};

TEST_F(SettingsAsset, TheLibrarysOwnErrorsInAReaderAreContentErrors) {
    // The file is called Raw.json, so the asset has to be found by its type entry and not by its
    // file name.
    write("Raw.json", R"({"type": "RawAsset", "count": "many"})");
    RawAsset::Reset();
    try {
        RawAsset::Instance();
        FAIL() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.file(), dir_ / "Raw.json");
        EXPECT_NE(std::string(e.what()).find("type must be number"), std::string::npos) << e.what();
    }
    // The fixture resets GameData only, so this type has to clear its own shared state.
    RawAsset::Reset();
}

// Values that would leave the game unplayable, or that no number type holds, stop the load.
TEST_F(SettingsAsset, GameDataOutsideItsRangesNamesFieldAndRange) {
    struct Case {
        const char* text;
        const char* message;  // after "<file>: "
    };
    // 1e-300 fits a double but turns into 0 as a float, and 1e300 is too large for a float; both
    // are reported against the range. 1e999 is too large even for a double, hence its different
    // message. The integer bounds are those of a 32-bit int.
    const Case cases[] = {
        {R"({"type": "GameData", "timeScale": -1})",
         "/timeScale: expected a number from 0.01 to 100, got number -1"},
        {R"({"type": "GameData", "timeScale": 0})",
         "/timeScale: expected a number from 0.01 to 100, got number 0"},
        {R"({"type": "GameData", "timeScale": 1e-300})",
         "/timeScale: expected a number from 0.01 to 100, got number 1e-300"},
        {R"({"type": "GameData", "timeScale": 100.5})",
         "/timeScale: expected a number from 0.01 to 100, got number 100.5"},
        {R"({"type": "GameData", "timeScale": 1e999})",
         "/timeScale: expected a finite number, got 1e999"},
        {R"({"type": "GameData", "timeScale": "fast"})",
         "/timeScale: expected number, got string \"fast\""},
        {R"({"type": "GameData", "targetFPS": 0})",
         "/targetFPS: expected a number from 1 to 1000, got number 0"},
        {R"({"type": "GameData", "targetFPS": 1e300})",
         "/targetFPS: expected a number from 1 to 1000, got number 1e+300"},
        {R"({"type": "GameData", "firstLevelAfterFinish": 1e30})",
         "/firstLevelAfterFinish: expected integer from -2147483648 to 2147483647, got number "
         "1e+30"},
    };
    for (const Case& c : cases) {
        write("GameData.json", c.text);
        // Every case rewrites the same path, so both the resource cache and the instance are
        // dropped to make the load read the text just written.
        engine::Resources::clearCache();
        GameData::Reset();
        try {
            GameData::Instance();
            // Records the failure without returning, so the remaining cases still run.
            ADD_FAILURE() << c.text << ": loaded";
        } catch (const engine::ContentError& e) {
            // Comparing the whole message pins the file, the field's path, the range and the way
            // the value is printed.
            EXPECT_EQ(std::string(e.what()), (dir_ / "GameData.json").string() + ": " + c.message);
        }
    }
}

TEST_F(SettingsAsset, TheEdgesOfTheRangesAreAccepted) {
    // Both limits are inclusive: this takes the lower end for timeScale and the upper end for
    // targetFPS.
    write("GameData.json", R"({"type": "GameData", "timeScale": 0.01, "targetFPS": 1000})");
    EXPECT_FLOAT_EQ(GameData::Instance().timeScale, 0.01f);
    EXPECT_FLOAT_EQ(GameData::Instance().targetFPS, 1000.0f);
}

TEST(ShippedSettings, TheGameDataAssetLoads) {
    // Uses no fixture, so it reads the resources root that is in force for the whole program. It
    // relies on SettingsAsset having restored that root.
    GameData::Reset();
    EXPECT_FLOAT_EQ(GameData::Instance().timeScale, 1.0f);
}

}  // namespace
