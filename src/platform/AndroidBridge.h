#pragma once
// Stand-in for the bridge into Android's Java classes: there is no Android here, so every call
// is logged (debug) and recorded, and gives an empty result of its type. Java objects are handles
// that the caller releases; the one answer the stand-in knows is the device's secure id, which it
// takes from the device facilities so both report the same device.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

namespace platform {

class AndroidBridge {
  public:
    // The class whose static "getContext" gives the activity the game runs in.
    static constexpr const char* kActivityHost = "org.libsdl.app.SDLActivity";

    // A reference to a Java class or object. Empty when a call could not give one.
    class Object {
      public:
        Object() = default;
        explicit operator bool() const { return handle_ != 0; }
        bool isClass() const { return isClass_; }
        // The class name for a class, else what made the object ("getContentResolver()").
        const std::string& description() const { return description_; }

      private:
        friend class AndroidBridge;
        std::uint64_t handle_ = 0;
        bool isClass_ = false;
        std::string description_;
    };

    // One recorded call: its target (a class name or an object's description), the method and
    // the arguments' texts.
    struct Call {
        std::string target;
        std::string method;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
    };

    template <typename... Args>
    static void callStatic(std::string_view className, std::string_view method,
                           const Args&... args) {
        logCall(className, method, {describe(args)...});
    }

    // A static member of string type; always empty here.
    template <typename... Args>
    static std::string getStaticString(std::string_view className, std::string_view member,
                                       const Args&... args) {
        logCall(className, member, {describe(args)...});
        return {};
    }

    static Object findClass(std::string_view className);

    // Calls a method on an object, or a static method when the target is a class. R is void, a
    // string, a number, a bool or Object (a new reference for the caller to release). An empty
    // target gives an empty result and logs a warning.
    template <typename R = void, typename... Args>
    static R call(const Object& target, std::string_view method, const Args&... args) {
        static_assert(std::is_void_v<R> || std::is_default_constructible_v<R>,
                      "a bridge call gives a value its type can default to");
        std::string answer = record(target, method, {describe(args)...});
        if constexpr (std::is_same_v<R, Object>) {
            return target ? newObject(fmt::format("{}()", method), false) : Object{};
        } else if constexpr (std::is_same_v<R, std::string>) {
            return answer;
        } else if constexpr (!std::is_void_v<R>) {
            return R{};
        }
    }

    // Gives the reference back; releasing an empty or already released one does nothing.
    static void release(Object& object);

    // Every call since the last clear, in order, and how many references are still held.
    static const std::vector<Call>& calls();
    static std::size_t liveObjects();
    // Forgets the calls and the held references.
    static void reset();

  private:
    template <typename T>
    static std::string describe(const T& value) {
        if constexpr (std::is_same_v<T, Object>) {
            return value.description();
        } else if constexpr (fmt::is_formattable<T>::value) {
            return fmt::format("{}", value);
        } else {
            return "<object>";
        }
    }
    static void logCall(std::string_view className, std::string_view member,
                        std::initializer_list<std::string> args);
    // Records and logs the call; gives the string answer the stand-in has for it (mostly empty).
    static std::string record(const Object& target, std::string_view method,
                              std::initializer_list<std::string> args);
    static Object newObject(std::string description, bool isClass);
};

}  // namespace platform
