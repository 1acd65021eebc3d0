#pragma once
// Stand-in for the bridge into Android's Java classes: there is no Android here, so every call
// is logged (debug) and gives an empty result.

#include <initializer_list>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace platform {

class AndroidBridge {
  public:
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

  private:
    template <typename T>
    static std::string describe(const T& value) {
        if constexpr (fmt::is_formattable<T>::value) {
            return fmt::format("{}", value);
        } else {
            return "<object>";
        }
    }
    static void logCall(std::string_view className, std::string_view member,
                        std::initializer_list<std::string> args);
};

}  // namespace platform
