#pragma once
// The in-game developer options: named pages of members (whole numbers, switches, numbers and
// actions) that game code registers and the debug overlay lists and edits. One per engine:
// Engine::get().module<DebugPanel>(). Scripts and tests drive the same members by name.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"

namespace platform {

class DebugPanel : public engine::EngineModule {
  public:
    enum class Kind { Int, Bool, Float, Button };

    // One line of a page. Only the getter and setter of its kind are set.
    struct Member {
        std::string name;
        Kind kind = Kind::Button;
        std::function<int()> getInt;
        std::function<void(int)> setInt;
        int minInt = 0;
        int maxInt = 0;
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        float minFloat = 0.0f;
        float maxFloat = 0.0f;
        std::function<bool()> getBool;
        std::function<void(bool)> setBool;
        std::function<void()> action;
    };

    // An options page. The owner of what the callbacks touch removes the page (or clears it)
    // before going away.
    class Page {
      public:
        explicit Page(std::string name) : name_(std::move(name)) {}

        const std::string& name() const { return name_; }
        // A range given backwards is swapped; a member of an existing name is replaced in place.
        Page& addInt(std::string name, std::function<int()> get, std::function<void(int)> set,
                     int min, int max);
        Page& addFloat(std::string name, std::function<float()> get, std::function<void(float)> set,
                       float min, float max);
        Page& addBool(std::string name, std::function<bool()> get, std::function<void(bool)> set);
        Page& addButton(std::string name, std::function<void()> action);

        const std::vector<Member>& members() const { return members_; }
        const Member* find(std::string_view name) const;
        void clear() { members_.clear(); }

      private:
        Page& put(Member m);

        std::string name_;
        std::vector<Member> members_;
    };

    // The page of that name, made empty (and listed last) on first use.
    Page& page(std::string_view name);
    Page* findPage(std::string_view name) const;
    bool removePage(std::string_view name);
    // In the order they were first asked for.
    const std::vector<std::unique_ptr<Page>>& pages() const { return pages_; }

    // What the overlay does when a member is used, for scripts and tests. Each is false, with the
    // reason in whyNot, for an unknown page or member or one of another kind; numbers are
    // clamped into the member's range.
    bool press(std::string_view page, std::string_view member, std::string* whyNot = nullptr);
    bool setInt(std::string_view page, std::string_view member, int value,
                std::string* whyNot = nullptr);
    bool setFloat(std::string_view page, std::string_view member, float value,
                  std::string* whyNot = nullptr);
    bool setBool(std::string_view page, std::string_view member, bool value,
                 std::string* whyNot = nullptr);

    // Asks whatever shows the panel to close it (an option that reloads the scene, say); the
    // overlay takes the request on its next frame.
    void requestClose() { closeRequested_ = true; }
    bool takeCloseRequest() {
        bool r = closeRequested_;
        closeRequested_ = false;
        return r;
    }

  private:
    const Member* member(std::string_view page, std::string_view member, Kind kind,
                         std::string* whyNot) const;

    std::vector<std::unique_ptr<Page>> pages_;
    bool closeRequested_ = false;
};

}  // namespace platform
