// The notice on the level screen that progress cannot be saved: it comes once when saving starts
// failing and goes when saving works again or after a few seconds.

#include "game/screen/SaveProblemNotice.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/LevelHarness.h"
#include "scenes/SceneCatalog.h"

namespace {

using game::SaveProblemNotice;

class SaveProblemNoticeTest : public testing::Test {
  protected:
    void SetUp() override {
        scenes_test::Pick pick;
        pick.generated = true;
        run_ = std::make_unique<scenes_test::LevelRun>(pick);
        dir_ = engine::PrefStore::current().file().parent_path();
        reopen(std::chrono::hours(1));
    }
    void TearDown() override {
        unlock();
        run_.reset();
    }

    // The game's store again, with a short wait for locks (this test holds one on purpose) and
    // the retry interval the case needs.
    void reopen(std::chrono::milliseconds retryInterval) {
        engine::PrefStore::Options options;
        options.busyTimeoutMs = 20;
        options.retryInterval = retryInterval;
        engine::PrefStore::open(dir_, options);
    }
    engine::PrefStore& store() { return engine::PrefStore::current(); }

    // Another program holds the store's write lock: every write fails until unlock().
    void lock() {
        ASSERT_EQ(sqlite3_open((dir_ / engine::PrefStore::kFileName).c_str(), &other_), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void unlock() {
        if (other_) {
            sqlite3_exec(other_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other_);
            other_ = nullptr;
        }
    }
    void failOneWrite(int diamonds) {
        lock();
        store().setInt("totalDiamond", diamonds);
        ASSERT_TRUE(store().failing());
        unlock();
    }

    SaveProblemNotice& notice() {
        engine::GameObject* o = run_->engine().findObject("SaveProblemNotice");
        EXPECT_NE(o, nullptr) << "the level screen has no save notice";
        return *o->getComponent<SaveProblemNotice>();
    }
    void frames(float seconds) {
        run_->engine().runFrames(static_cast<int>(std::ceil(seconds * 60.0f)));
    }

    std::unique_ptr<scenes_test::LevelRun> run_;
    std::filesystem::path dir_;
    sqlite3* other_ = nullptr;
};

TEST_F(SaveProblemNoticeTest, ShowsReadableWordsWhenSavingFailsAndGoesWhenItWorksAgain) {
    frames(1);
    EXPECT_FALSE(notice().showing());

    lock();
    store().setInt("totalDiamond", 7);
    frames(0.1f);
    ASSERT_TRUE(notice().showing());
    engine::GameObject& card = *notice().card;
    EXPECT_TRUE(card.activeInHierarchy());
    auto* face = card.transform().find("Face")->gameObject().getComponent<engine::Image>();
    EXPECT_EQ(card.getComponent<engine::Image>()->color().a, 1.0f);
    EXPECT_EQ(face->color().a, 1.0f) << "the words must not sit on a see-through card";
    auto line = [&](const char* name) {
        return face->transform().find(name)->gameObject().getComponent<engine::Text>()->text();
    };
    EXPECT_EQ(line("SaveProblemTitle"), "Progress can't be saved right now.");
    EXPECT_EQ(line("SaveProblemHint"), "Free some space on this device.");

    unlock();
    store().setInt("totalDiamond", 8);
    frames(0.1f);
    EXPECT_FALSE(notice().showing());
    EXPECT_EQ(store().getInt("totalDiamond"), 8);
}

TEST_F(SaveProblemNoticeTest, TellsOncePerSpellOfFailures) {
    lock();
    store().setInt("totalDiamond", 7);
    frames(0.1f);
    ASSERT_TRUE(notice().showing());
    frames(SaveProblemNotice::kShowSeconds);
    EXPECT_FALSE(notice().showing()) << "still up after its few seconds";

    // More failed writes, and a new level, within the same spell: nothing more to tell.
    store().setInt("totalDiamond", 9);
    frames(0.5f);
    EXPECT_FALSE(notice().showing());
    run_->engine().loadScene(scenes::SceneCatalog::kNormalLevel);
    frames(0.5f);
    EXPECT_FALSE(notice().showing());
    unlock();

    // Saving worked and then failed again: that is news.
    store().setInt("totalDiamond", 10);
    ASSERT_FALSE(store().failing());
    failOneWrite(11);
    frames(0.1f);
    EXPECT_TRUE(notice().showing());
}

TEST_F(SaveProblemNoticeTest, RetriesTheWaitingValuesWhileTheLevelRuns) {
    reopen(std::chrono::milliseconds(0));
    failOneWrite(12);
    // Nothing else is written: the screen's frames carry the retry.
    frames(0.1f);
    EXPECT_FALSE(store().failing());
    EXPECT_FALSE(notice().showing());
    engine::PrefStore::close();
    EXPECT_EQ(engine::PrefStore::open(dir_).getInt("totalDiamond"), 12);
}

TEST_F(SaveProblemNoticeTest, TheCardStaysInsideTheScreenOnEveryShape) {
    struct Shape {
        int w, h;
    };
    for (Shape s : {Shape{1080, 1920}, Shape{720, 1600}, Shape{768, 1024}, Shape{1280, 720}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        run_->input().setScreenSize(s.w, s.h);
        failOneWrite(20);
        frames(0.1f);
        ASSERT_TRUE(notice().showing());
        engine::UiFrame f = engine::RectTransform::frameOf(notice().card->transform());
        engine::Vec3 lo =
            f.matrix.multiplyPoint3x4(engine::Vec3(f.rect.min().x, f.rect.min().y, 0));
        engine::Vec3 hi =
            f.matrix.multiplyPoint3x4(engine::Vec3(f.rect.max().x, f.rect.max().y, 0));
        // Clear of the sides by a margin a thumb can see, not merely on the screen.
        float margin = 0.03f * static_cast<float>(s.w);
        EXPECT_GT(lo.x, margin);
        EXPECT_LT(hi.x, static_cast<float>(s.w) - margin);
        EXPECT_GT(lo.y, 0.0f);
        EXPECT_LT(hi.y, static_cast<float>(s.h));
        store().setInt("totalDiamond", 21);  // saving works again: the next spell shows anew
        frames(0.1f);
    }
}

TEST_F(SaveProblemNoticeTest, ShowsWhenTheStoreCouldNotBeOpenedAtAll) {
    // A file where the data folder should be: the store runs in memory only.
    std::ofstream(dir_ / "blocker") << "x";
    engine::PrefStore::open(dir_ / "blocker" / "data");
    frames(0.1f);
    EXPECT_TRUE(notice().showing());
}

}  // namespace
