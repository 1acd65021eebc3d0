#pragma once
// What the settings area's controls do, shared by the level screen and the main menu: the area's
// open and close, the haptic and sound switches with their stored flags and icons, and the
// privacy page. Each screen keeps its own fields; these act on them.

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class Animator;
class GameObject;
class Image;
}  // namespace engine

namespace game {

class SettingsToggles {
  public:
    // Opens a closed area (activating it first) or lets an open one play its closing animation,
    // which hides it; the selection haptic either way.
    static void toggleArea(int32_t& settingsStatus, const engine::Ref<engine::GameObject>& area,
                           const engine::Ref<engine::Animator>& animator);
    // Switching haptics off plays nothing; switching them on plays the selection haptic.
    static void toggleHaptic(int32_t& hapticStatus, const engine::Ref<engine::Image>& icon,
                             const std::string& onSprite, const std::string& offSprite);
    static void toggleSound(int32_t& soundStatus, const engine::Ref<engine::Image>& icon,
                            const std::string& onSprite, const std::string& offSprite);
    // The colour-blind help's symbols, stored under "colorBlindStatus" and shown or hidden at
    // once on the board in play; the selection haptic either way.
    static void toggleColorBlind(int32_t& colorBlindStatus, const engine::Ref<engine::Image>& icon);
    // On creation: every switch row says ON or OFF as stored; gives the stored colour-blind
    // help status.
    static int32_t showSwitches(const engine::Ref<engine::Image>& hapticIcon, int32_t hapticStatus,
                                const engine::Ref<engine::Image>& soundIcon, int32_t soundStatus,
                                const engine::Ref<engine::Image>& colorBlindIcon);
    // The ON or OFF pill (named "State") on the row the icon sits in, when it has one.
    static void showState(const engine::Ref<engine::Image>& icon, bool on);
    static void openPrivacyPage(const std::string& url);
    // Leaves the icon as it is when the sprite is not configured.
    static void showIcon(const engine::Ref<engine::Image>& icon, const std::string& sprite);
};

}  // namespace game
