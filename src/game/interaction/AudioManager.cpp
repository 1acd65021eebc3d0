#include "game/interaction/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace game {

void AudioManager::onCreate() {
    if (!instance) {
        instance = this;
    }
    source = gameObject().getComponent<engine::AudioSource>();
}

void AudioManager::PlaySound(int i) {
    if (!source || i < 0 || static_cast<size_t>(i) >= clips.size() ||
        !clips[static_cast<size_t>(i)]) {
        return;
    }
    source->playOneShot(clips[static_cast<size_t>(i)]);
}

}  // namespace game
