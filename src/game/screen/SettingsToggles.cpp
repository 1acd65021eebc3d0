#include "game/screen/SettingsToggles.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Image.h"
#include "platform/Haptics.h"

namespace game {

void SettingsToggles::toggleArea(int32_t& settingsStatus,
                                 const engine::Ref<engine::GameObject>& area,
                                 const engine::Ref<engine::Animator>& animator) {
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
    bool on = hapticStatus != 1;
    platform::Haptics::setEnabled(on);
    showIcon(icon, on ? onSprite : offSprite);
    hapticStatus = on ? 1 : 0;
    engine::PrefStore::current().setInt("hapticStatus", hapticStatus);
    if (on) {
        platform::Haptics::play(platform::HapticPattern::Selection);
    }
}

void SettingsToggles::toggleSound(int32_t& soundStatus, const engine::Ref<engine::Image>& icon,
                                  const std::string& onSprite, const std::string& offSprite) {
    bool on = soundStatus != 1;
    engine::Engine::get().module<engine::AudioSystem>().setPaused(!on);
    showIcon(icon, on ? onSprite : offSprite);
    soundStatus = on ? 1 : 0;
    engine::PrefStore::current().setInt("soundStatus", soundStatus);
    platform::Haptics::play(platform::HapticPattern::Selection);
}

void SettingsToggles::openPrivacyPage(const std::string& url) {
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
