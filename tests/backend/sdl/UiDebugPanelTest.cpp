// The debug panel model the overlay lists: pages of members that game code registers, driven by
// name the way the overlay and scenario scripts drive them.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "platform/DebugPanel.h"

namespace {

using platform::DebugPanel;

// Registers one "Game" page with a member of each kind, whose callbacks read and write the
// fixture's own fields. GoogleTest builds a new fixture for each test, so the values below start
// afresh every time.
class UiDebugPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DebugPanel& panel = e.module<DebugPanel>();
        // The order of these calls matters: a test finds "level" at index 0 and "restart" at index
        // 3.
        panel.page("Game")
            .addInt(
                "level", [this] { return level; }, [this](int v) { level = v; }, 1, 500)
            .addBool(
                "sound", [this] { return sound; }, [this](bool v) { sound = v; })
            .addFloat(
                "speed", [this] { return speed; }, [this](float v) { speed = v; }, 0.5f, 2.0f)
            .addButton("restart", [this] { ++restarts; });
    }

    engine::Engine e;
    int level = 1;
    bool sound = true;
    float speed = 1.0f;
    int restarts = 0;
};

TEST_F(UiDebugPanelTest, ListsPagesAndMembersInOrder) {
    DebugPanel& panel = e.module<DebugPanel>();
    // Naming a page that does not exist yet creates it, after the one from SetUp.
    panel.page("Engine").addButton("collect", [] {});
    ASSERT_EQ(panel.pages().size(), 2u);
    EXPECT_EQ(panel.pages()[0]->name(), "Game");
    EXPECT_EQ(panel.pages()[1]->name(), "Engine");
    const auto& members = panel.pages()[0]->members();
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0].name, "level");
    EXPECT_EQ(members[0].kind, DebugPanel::Kind::Int);
    EXPECT_EQ(members[3].kind, DebugPanel::Kind::Button);
    // Asking again gives the same page, not a second one.
    EXPECT_EQ(&panel.page("Game"), panel.pages()[0].get());
}

TEST_F(UiDebugPanelTest, MembersReachTheGameClampedToTheirRange) {
    DebugPanel& panel = e.module<DebugPanel>();
    struct Case {
        // Out of range is not a failure: 0 is stored as 1 and 9999 as 500, and setInt still
        // returns true.
        int asked, stored;
    } cases[] = {{42, 42}, {0, 1}, {9999, 500}};
    for (const Case& c : cases) {
        EXPECT_TRUE(panel.setInt("Game", "level", c.asked));
        EXPECT_EQ(level, c.stored);
    }
    EXPECT_TRUE(panel.setFloat("Game", "speed", 5.0f));
    EXPECT_FLOAT_EQ(speed, 2.0f);
    EXPECT_TRUE(panel.setBool("Game", "sound", false));
    EXPECT_FALSE(sound);
    EXPECT_TRUE(panel.press("Game", "restart"));
    EXPECT_EQ(restarts, 1);
}

TEST_F(UiDebugPanelTest, WrongNamesAndKindsSayWhy) {
    DebugPanel& panel = e.module<DebugPanel>();
    std::string why;
    EXPECT_FALSE(panel.press("Nope", "restart", &why));
    EXPECT_EQ(why, "no debug page 'Nope'");
    EXPECT_FALSE(panel.press("Game", "jump", &why));
    EXPECT_EQ(why, "debug page 'Game' has no member 'jump'");
    // Page and member both exist here, so only the kind can be refused.
    EXPECT_FALSE(panel.press("Game", "level", &why));
    EXPECT_EQ(why, "debug member 'level' is a whole number, not an action");
    // A refused press must leave the game's values as they were.
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(level, 1);
}

TEST_F(UiDebugPanelTest, AnActionMayRebuildItsOwnPage) {
    DebugPanel& panel = e.module<DebugPanel>();
    // The action clears the page that holds it, then still reads its captures, so press must keep
    // the callback alive until it returns.
    panel.page("Game").addButton("rebuild", [&panel, this] {
        panel.page("Game").clear();
        panel.page("Game").addButton("restart", [this] { restarts += 10; });
    });
    EXPECT_TRUE(panel.press("Game", "rebuild"));
    // Four members from SetUp plus "rebuild" are gone; only the new button is left.
    ASSERT_EQ(panel.page("Game").members().size(), 1u);
    EXPECT_TRUE(panel.press("Game", "restart"));
    // The old button would have added 1, so 10 shows that the replacement ran.
    EXPECT_EQ(restarts, 10);
    EXPECT_TRUE(panel.removePage("Game"));
    // A second removal finds nothing. Calling page("Game") in between would create the page again.
    EXPECT_FALSE(panel.removePage("Game"));
    EXPECT_TRUE(panel.pages().empty());
}

}  // namespace
