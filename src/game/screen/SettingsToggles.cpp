/*
 * Flips a status integer owned by the calling screen, applies the new value to the haptics, audio
 * or board, redraws the row and writes the value to the preference store. No state is kept here:
 * the screens pass their own fields by reference, and showSwitches brings the rows into line with
 * them at the start. The open or closed status of the settings area is the one that is not stored.
 */
#include "game/screen/SettingsToggles.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/ColorBlindHelp.h"
#include "platform/Haptics.h"

namespace game {

void SettingsToggles::toggleArea(int32_t& settingsStatus,
                                 const engine::Ref<engine::GameObject>& area,
                                 const engine::Ref<engine::Animator>& animator) {
    // Any status but 0 counts as open. Closing only clears the animator's flag and leaves the area
    // active, since an inactive area could not show its closing animation.
    if (settingsStatus != 0) {
        if (animator) {
            animator->setBool("open", false);
        }
        settingsStatus = 0;
    } else {
        if (area) {
            area->setActive(true);
        }
        if (animator) {
            animator->setBool("open", true);
        }
        settingsStatus = 1;
    }
    platform::Haptics::play(platform::HapticPattern::Selection);
}

void SettingsToggles::toggleHaptic(int32_t& hapticStatus, const engine::Ref<engine::Image>& icon,
                                   const std::string& onSprite, const std::string& offSprite) {
    // Only 1 counts as on, so a status of 0 or any unexpected value such as 7 switches to on, and
    // what is stored afterwards is always 0 or 1.
    bool on = hapticStatus != 1;
    // Applied before the haptic at the end, so that the confirmation plays with haptics already
    // enabled.
    platform::Haptics::setEnabled(on);
    showIcon(icon, on ? onSprite : offSprite);
    showState(icon, on);
    hapticStatus = on ? 1 : 0;
    engine::PrefStore::current().setInt("hapticStatus", hapticStatus);
    if (on) {
        platform::Haptics::play(platform::HapticPattern::Selection);
    }
}

void SettingsToggles::toggleSound(int32_t& soundStatus, const engine::Ref<engine::Image>& icon,
                                  const std::string& onSprite, const std::string& offSprite) {
    bool on = soundStatus != 1;
    // Sound off pauses the audio system as a whole, hence the inverted flag.
    engine::Engine::get().module<engine::AudioSystem>().setPaused(!on);
    showIcon(icon, on ? onSprite : offSprite);
    showState(icon, on);
    soundStatus = on ? 1 : 0;
    engine::PrefStore::current().setInt("soundStatus", soundStatus);
    platform::Haptics::play(platform::HapticPattern::Selection);
}

void SettingsToggles::toggleColorBlind(int32_t& colorBlindStatus,
                                       const engine::Ref<engine::Image>& icon) {
    bool on = colorBlindStatus != 1;
    colorBlindStatus = on ? 1 : 0;
    engine::PrefStore::current().setInt(ColorBlindHelp::kKey, colorBlindStatus);
    // Without a live help object only the status, the stored value and the pill change.
    if (ColorBlindHelp* help = ColorBlindHelp::instance.get()) {
        help->setShown(on);
    }
    showState(icon, on);
    platform::Haptics::play(platform::HapticPattern::Selection);
}

int32_t SettingsToggles::showSwitches(const engine::Ref<engine::Image>& hapticIcon,
                                      int32_t hapticStatus,
                                      const engine::Ref<engine::Image>& soundIcon,
                                      int32_t soundStatus,
                                      const engine::Ref<engine::Image>& colorBlindIcon) {
    // A missing key or any stored value but 1 reads as off, so the caller receives exactly 0 or 1.
    int32_t colorBlind = engine::PrefStore::current().getInt(ColorBlindHelp::kKey, 0) == 1 ? 1 : 0;
    showState(hapticIcon, hapticStatus == 1);
    showState(soundIcon, soundStatus == 1);
    showState(colorBlindIcon, colorBlind == 1);
    return colorBlind;
}

void SettingsToggles::showState(const engine::Ref<engine::Image>& icon, bool on) {
    // The pill is found by name from the icon's parent, and its label by name below it. A null
    // icon or a row without a pill is passed over silently, so renaming "State" or "StateText" in
    // the layout would stop the display without an error.
    engine::Transform* row = icon ? icon->transform().parent() : nullptr;
    engine::Transform* pill = row ? row->find("State") : nullptr;
    if (!pill) {
        return;
    }
    if (auto* face = pill->gameObject().getComponent<engine::Image>()) {
        face->setColor(on ? engine::Color(0.3f, 0.78f, 0.42f) : engine::Color(0.42f, 0.44f, 0.50f));
    }
    engine::Transform* label = pill->find("StateText");
    if (auto* text = label ? label->gameObject().getComponent<engine::Text>() : nullptr) {
        text->setText(on ? "ON" : "OFF");
    }
}

void SettingsToggles::openPrivacyPage(const std::string& url) {
    // An unconfigured address ends in a log line instead of a request to open an empty one.
    if (url.empty()) {
        engine::Log::warn("No privacy policy address is configured.");
        return;
    }
    engine::Application::openUrl(url);
}

void SettingsToggles::showIcon(const engine::Ref<engine::Image>& icon, const std::string& sprite) {
    if (icon && !sprite.empty()) {
        icon->sprite = sprite;
    }
}

}  // namespace game
