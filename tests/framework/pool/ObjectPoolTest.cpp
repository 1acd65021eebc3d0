// The studio's object pool and stack base: last in first out, items that go back by being
// deactivated, and a stack that counts what is added and removed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/pool/ObjectPool.h"
#include "framework/pool/PoolObject.h"
#include "framework/stack/StackManager.h"

namespace {

using framework::ObjectPool;
using framework::PoolObject;

// Each test gets its own engine, with a PoolObject template parked under an inactive holder. The
// engine is a member, so it is already alive when SetUp creates objects, and it outlives the pools
// that the test bodies declare as locals.
class ObjectPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        holder = engine::GameObject::create("Templates");
        // Switched off before the template is made, so the template sits in an inactive hierarchy
        // from the start although its own flag is left alone.
        holder->setActive(false);
        tmpl = engine::GameObject::create("Coin", &holder->transform());
        tmpl->addComponent<PoolObject>();
    }
    engine::Engine e;
    engine::GameObject* holder = nullptr;
    engine::GameObject* tmpl = nullptr;
};

TEST_F(ObjectPoolTest, ItemsComeBackLastInFirstOut) {
    ObjectPool<PoolObject> pool(tmpl);
    EXPECT_EQ(pool.pooledCount(), 0);
    PoolObject* a = pool.Pull();
    PoolObject* b = pool.Pull();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b) << "a dry pool clones the template";
    EXPECT_TRUE(a->gameObject().activeSelf());
    pool.Push(a);
    pool.Push(b);
    EXPECT_EQ(pool.pooledCount(), 2);
    EXPECT_FALSE(a->gameObject().activeSelf());
    // a went in first and b second, so b must come out first.
    EXPECT_EQ(pool.Pull(), b);
    EXPECT_EQ(pool.Pull(), a);
    EXPECT_EQ(pool.pooledCount(), 0);
}

TEST_F(ObjectPoolTest, SpawnFillsThePoolUpFront) {
    ObjectPool<PoolObject> pool(tmpl, 3);
    EXPECT_EQ(pool.pooledCount(), 3);
    // Read after the constructor has made its three clones; a Pull that cloned again would raise
    // the number.
    size_t objects = e.objectCount();
    pool.Pull();
    EXPECT_EQ(e.objectCount(), objects) << "a pre-spawned item is reused, not cloned";
    EXPECT_EQ(pool.pooledCount(), 2);
}

TEST_F(ObjectPoolTest, DeactivatingAPulledItemReturnsItOnce) {
    ObjectPool<PoolObject> pool(tmpl);
    PoolObject* a = pool.Pull();
    // Deactivation alone counts as a return here; neither Push nor ReturnToPool is called.
    a->gameObject().setActive(false);
    EXPECT_EQ(pool.pooledCount(), 1);
    PoolObject* again = pool.Pull();
    EXPECT_EQ(again, a);
    again->ReturnToPool();
    EXPECT_EQ(pool.pooledCount(), 1) << "pushing deactivates, which must not store it twice";
    EXPECT_EQ(pool.Pull(), a);
    // The Pull above emptied the pool, so this one has to make a new clone. Had the item been
    // stored twice, a would come out again.
    EXPECT_EQ(pool.Pull() == a, false) << "one item is handed out once";
}

TEST_F(ObjectPoolTest, CallbacksSeeTheItemActiveWhenPulledAndBeforeItGoes) {
    std::vector<std::string> seen;
    ObjectPool<PoolObject> pool(
        tmpl,
        [&seen](PoolObject* p) {
            // The text records the state at the moment of the call: "on" shows activation came
            // before the callback, and "ready" shows returnToPool was already set.
            seen.push_back(std::string("pull ") + (p->gameObject().activeSelf() ? "on" : "off") +
                           (p->returnToPool ? " ready" : ""));
        },
        [&seen](PoolObject* p) {
            seen.push_back(std::string("push ") + (p->gameObject().activeSelf() ? "on" : "off"));
        });
    PoolObject* a = pool.Pull(engine::Vec3(1, 2, 3));
    EXPECT_EQ(a->transform().position(), engine::Vec3(1, 2, 3));
    pool.Push(a);
    // "push on" means the push callback runs before the item is deactivated.
    EXPECT_EQ(seen, (std::vector<std::string>{"pull on ready", "push on"}));
}

TEST_F(ObjectPoolTest, ATemplateWithoutTheItemTypeGivesNothing) {
    engine::GameObject* plain = engine::GameObject::create("Plain", &holder->transform());
    ObjectPool<PoolObject> pool(plain, 2);
    EXPECT_EQ(pool.pooledCount(), 0);
    EXPECT_EQ(pool.Pull(), nullptr);
}

TEST_F(ObjectPoolTest, ItemsOutlivingTheirPoolAndScenesStaySafe) {
    e.registerScene(1, "Next", [](engine::Scene&) {});
    PoolObject* out = nullptr;
    {
        ObjectPool<PoolObject> pool(tmpl);
        out = pool.Pull();
        // This second item is back in the pool when the pool is destroyed, while out is still in
        // use, so both situations are covered.
        pool.Pull()->ReturnToPool();
    }
    out->gameObject().setActive(false);  // its pool is gone: nothing to go back to
    EXPECT_FALSE(out->gameObject().activeSelf());
    ObjectPool<PoolObject> pool(tmpl);
    pool.Pull();
    e.loadScene(1);
    // The frames let the scene change finish. The pulled item is still out at that point, so its
    // destruction must not be counted as a return.
    e.runFrames(2);
    EXPECT_EQ(pool.pooledCount(), 0) << "items destroyed with their scene are forgotten";
    EXPECT_EQ(pool.Pull(), nullptr) << "and so is the template";
}

// The second pool may be built in the very storage the first one left, so an item cannot recognise
// its owner by the pool's address alone.
TEST_F(ObjectPoolTest, AnItemOfAGonePoolNeverJoinsTheOneThatTookItsPlace) {
    PoolObject* stray = nullptr;
    {
        ObjectPool<PoolObject> first(tmpl);
        stray = first.Pull();
    }
    ObjectPool<PoolObject> second(tmpl);
    PoolObject* own = second.Pull();
    stray->gameObject().setActive(false);
    EXPECT_EQ(second.pooledCount(), 0) << "the stray belonged to the first pool";
    own->gameObject().setActive(false);
    EXPECT_EQ(second.pooledCount(), 1);
    EXPECT_EQ(second.Pull(), own);
}

// A concrete stack of ints that counts calls to OnStackChanged, so the test can tell which
// operations report a change.
class Pile : public engine::ComponentOf<Pile, framework::StackManager<int>> {
  public:
    int changes = 0;

  protected:
    void onCreate() override {
        Stack_Awake();
        OnStack_Awake();
    }
    void OnStack_Awake() override {}
    void OnStackChanged() override { ++changes; }
};

TEST(StackManagerTest, CountsWhatIsAddedAndRemovedAndTellsWhenTheListIsReplaced) {
    engine::Engine e;
    Pile* pile = engine::GameObject::create("Pile")->addComponent<Pile>();
    // With maxStack not yet set, even an empty stack reports itself full.
    EXPECT_TRUE(pile->IsStackFull()) << "no capacity";
    pile->maxStack = 2;
    pile->AddMeToStack(7);
    pile->AddMeToStack(8);
    pile->AddMeToStack(7);
    EXPECT_EQ(pile->currentStack, 3) << "a full stack still takes items";
    EXPECT_TRUE(pile->IsStackFull());
    pile->RemoveMeFromStack(7);
    // From 7, 8, 7 the first match goes and the later 7 stays.
    EXPECT_EQ(pile->stack(), (std::vector<int>{8, 7}));
    pile->RemoveMeFromStack(42);
    // The count runs apart from the list: it went 3, 2, 1, while two items are still stored.
    EXPECT_EQ(pile->currentStack, 1) << "removing what is not there still counts down";
    EXPECT_EQ(pile->changes, 0);
    pile->setStack({1, 2, 3});
    EXPECT_EQ(pile->changes, 1);
    EXPECT_EQ(pile->currentStack, 1) << "replacing the list leaves the count alone";
}

}  // namespace
