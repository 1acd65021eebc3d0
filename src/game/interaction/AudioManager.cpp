/*
 * Play finds the registered manager and checks the stored sound setting, then PlaySound checks the
 * index and clip before using the source.
 */
#include "game/interaction/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PrefStore.h"

namespace game {

void AudioManager::onCreate() {
    if (!instance) {
        instance = this;
    }
    // Looked up once here; without a source, PlaySound returns silently.
    source = gameObject().getComponent<engine::AudioSource>();
}

void AudioManager::PlaySound(int i) {
    if (!source || i < 0 || static_cast<size_t>(i) >= clips.size() ||
        !clips[static_cast<size_t>(i)]) {
        return;
    }
    source->playOneShot(clips[static_cast<size_t>(i)]);
}

void AudioManager::Play(int i) {
    AudioManager* a = instance.get();
    if (!a || engine::PrefStore::current().getInt("soundStatus", 1) == 0) {
        return;
    }
    a->PlaySound(i);
}

}  // namespace game
