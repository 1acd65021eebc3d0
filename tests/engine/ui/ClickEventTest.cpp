// A control's actions: in order, and a click runs the list as it stood when it began.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ClickEvent.h"

namespace {

using engine::ClickEvent;

TEST(ClickEvent, ListenersChangedDuringAClickApplyFromTheNextOne) {
    ClickEvent click;
    std::string log;
    click.addListener([&] { log += "a"; });
    click.addListener([&] {
        log += "b";
        click.addListener([&] { log += "c"; });
    });
    click.addListener([&] {
        log += "d";
        click.removeAllListeners();
        click.addListener([&] { log += "e"; });
    });
    click.addListener({});  // an empty action is not kept
    EXPECT_EQ(click.listenerCount(), 3u);
    click.invoke();
    EXPECT_EQ(log, "abd") << "the list as it stood when the click began";
    EXPECT_EQ(click.listenerCount(), 1u);
    click.invoke();
    EXPECT_EQ(log, "abde");
}

TEST(ClickEvent, ACopyKeepsItsOwnList) {
    ClickEvent original;
    int a = 0, b = 0;
    original.addListener([&] { ++a; });
    ClickEvent copy = original;  // as a cloned button's
    copy.addListener([&] { ++b; });
    original.invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    copy.invoke();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    copy.removeAllListeners();
    original.invoke();
    EXPECT_EQ(a, 3) << "clearing the copy leaves the original";
    EXPECT_EQ(copy.listenerCount(), 0u);
    copy.invoke();  // nothing to run
}

}  // namespace
