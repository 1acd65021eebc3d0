// The desktop stand-in of the Android bridge: calls are logged and recorded, results are empty
// except the device's secure id, and every reference handed out can be given back.

#include <string>
#include <vector>

#include "PlatformTest.h"
#include "engine/core/LogCapture.h"
#include "platform/AndroidBridge.h"

namespace platform {
namespace {

using AndroidBridgeTest = PlatformTest;
using Call = AndroidBridge::Call;

}  // namespace
// It stands outside the unnamed namespace because the test library finds PrintTo by looking in the
// namespace of the argument's type. Failed comparisons then show a call as
// getContext().showToast(hi, 3, 2.5) and not as raw bytes.
void PrintTo(const Call& c, std::ostream* os) {
    *os << c.target << "." << c.method << "(" << fmt::format("{}", fmt::join(c.args, ", ")) << ")";
}
namespace {

// An object returned by a call is named after that call, so "getContext()" is the target of the
// next entry. Arguments are recorded as text: 2.5f becomes "2.5" and true becomes "true".
TEST_F(AndroidBridgeTest, CallsAreRecordedInOrderWithTheirTargetsAndArguments) {
    engine::LogCapture log;
    AndroidBridge::Object host = AndroidBridge::findClass(AndroidBridge::kActivityHost);
    ASSERT_TRUE(host);
    EXPECT_TRUE(host.isClass());
    AndroidBridge::Object activity = AndroidBridge::call<AndroidBridge::Object>(host, "getContext");
    ASSERT_TRUE(activity);
    EXPECT_FALSE(activity.isClass());
    AndroidBridge::call(activity, "showToast", std::string("hi"), 3, 2.5f);
    AndroidBridge::callStatic("com.example.Bridge", "vibrate", 40, true);

    std::vector<Call> expected{
        {AndroidBridge::kActivityHost, "getContext", {}},
        {"getContext()", "showToast", {"hi", "3", "2.5"}},
        {"com.example.Bridge", "vibrate", {"40", "true"}},
    };
    EXPECT_EQ(AndroidBridge::calls(), expected);
    EXPECT_TRUE(log.contains("getContext().showToast(hi, 3, 2.5)"));
    AndroidBridge::release(activity);
    AndroidBridge::release(host);
}

TEST_F(AndroidBridgeTest, ResultsAreTheEmptyValueOfTheirType) {
    AndroidBridge::Object activity = AndroidBridge::findClass("com.example.Activity");
    EXPECT_EQ(AndroidBridge::call<int>(activity, "getVersion"), 0);
    EXPECT_EQ(AndroidBridge::call<bool>(activity, "isReady"), false);
    EXPECT_EQ(AndroidBridge::call<std::string>(activity, "getName"), "");
    EXPECT_EQ(AndroidBridge::call<double>(activity, "getScale"), 0.0);
    AndroidBridge::release(activity);
}

// The class, the method and the requested name must all match before the device id is returned.
// Changing the name or the class gives the empty string instead.
TEST_F(AndroidBridgeTest, SecureIdIsTheDeviceId) {
    AndroidBridge::Object secure = AndroidBridge::findClass("android.provider.Settings$Secure");
    AndroidBridge::Object resolver = AndroidBridge::findClass("android.content.ContentResolver");
    EXPECT_EQ(AndroidBridge::call<std::string>(secure, "getString", resolver, "android_id"),
              Device::id());
    EXPECT_EQ(AndroidBridge::call<std::string>(secure, "getString", resolver, "bluetooth_name"),
              "");
    EXPECT_EQ(AndroidBridge::call<std::string>(resolver, "getString", resolver, "android_id"), "")
        << "only the static member of the secure settings knows the id";
    AndroidBridge::release(secure);
    AndroidBridge::release(resolver);
}

// Live references are counted by identity and not by handle. Copying a handle does not raise the
// count, and giving the same reference back through a second handle does not lower it again.
TEST_F(AndroidBridgeTest, ReferencesAreCountedUntilReleasedOnce) {
    AndroidBridge::Object a = AndroidBridge::findClass("a.A");
    AndroidBridge::Object b = AndroidBridge::call<AndroidBridge::Object>(a, "make");
    EXPECT_EQ(AndroidBridge::liveObjects(), 2u);
    // The copy refers to the same object as b, so the count stays at two.
    AndroidBridge::Object copy = b;
    AndroidBridge::release(b);
    // Release empties the handle it is given; the copy is a separate variable and keeps its old
    // reference.
    EXPECT_FALSE(b);
    EXPECT_EQ(AndroidBridge::liveObjects(), 1u);
    AndroidBridge::release(copy);  // the same reference again
    AndroidBridge::release(b);     // an empty one
    EXPECT_EQ(AndroidBridge::liveObjects(), 1u);
    AndroidBridge::release(a);
    EXPECT_EQ(AndroidBridge::liveObjects(), 0u);
}

// An empty reference may be called without a crash. The result is the empty value of the wanted
// type, so a chain of calls stays empty all the way, and no live reference is counted for it.
TEST_F(AndroidBridgeTest, CallsOnAnEmptyReferenceWarnAndGiveNothing) {
    engine::LogCapture log;
    AndroidBridge::Object none;
    AndroidBridge::Object got = AndroidBridge::call<AndroidBridge::Object>(none, "getContext");
    EXPECT_FALSE(got);
    EXPECT_EQ(AndroidBridge::call<std::string>(none, "getString"), "");
    EXPECT_EQ(AndroidBridge::liveObjects(), 0u);
    // The method name is part of the warning, so the getString call above does not add to this
    // count.
    EXPECT_EQ(log.count("getContext called on an empty reference"), 1u);
}

}  // namespace
}  // namespace platform
