/*
 * Turns an object's play and stop calls into requests to the AudioSystem, which holds the voices;
 * the source keeps just an id that marks them as its own. Both play calls meet in startVoice(),
 * which copies the fields into a request and remembers what it sent. onLateFrame() compares the
 * fields with those copies and passes changes on, while stopping, disabling and destroying all end
 * the voices by id.
 */
#include "engine/audio/AudioSource.h"

#include <atomic>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::atomic<uint64_t> nextSourceId{1};
}  // namespace

// fetch_add returns the value before the addition, so the first id is 1 and no two sources share
// one.
AudioSource::Id::Id() : value(nextSourceId.fetch_add(1)) {}

void AudioSource::play() {
    startVoice(clip, 1, false);
}

void AudioSource::playOneShot(const ClipHandle& oneShot, float volumeScale) {
    startVoice(oneShot, volumeScale, true);
}

bool AudioSource::startVoice(const ClipHandle& c, float scale, bool oneShot) {
    if (!activeAndEnabled()) {
        Log::warn("'{}' cannot play a sound while its audio source is inactive",
                  gameObject().name());
        return false;
    }
    AudioSystem::PlayRequest r;
    r.clip = c;
    r.owner = id();
    r.ownerName = gameObject().name();
    r.volume = volume;
    // Sent apart from the volume so that a later volume change can be multiplied by it again.
    r.scale = scale;
    r.pitch = pitch;
    r.loop = loop;
    r.oneShot = oneShot;
    sentVolume_ = volume;
    sentPitch_ = pitch;
    sentLoop_ = loop;
    return Engine::get().module<AudioSystem>().start(r);
}

void AudioSource::stop() {
    stopVoices();
}

bool AudioSource::isPlaying() const {
    auto* audio = Engine::exists() ? Engine::get().findModule<AudioSystem>() : nullptr;
    return audio && audio->ownerPlaying(id());
}

void AudioSource::stopVoices() {
    if (auto* audio = Engine::exists() ? Engine::get().findModule<AudioSystem>() : nullptr) {
        audio->stopOwner(id());
    }
}

void AudioSource::onEnable() {
    if (playOnCreate && clip) {
        play();
    }
}

void AudioSource::onLateFrame() {
    // Tweens and game code write the fields directly; pass changes on once a frame.
    if (volume != sentVolume_ || pitch != sentPitch_ || loop != sentLoop_) {
        sentVolume_ = volume;
        sentPitch_ = pitch;
        sentLoop_ = loop;
        if (auto* audio = Engine::get().findModule<AudioSystem>()) {
            audio->updateOwner(id(), volume, pitch, loop);
        }
    }
}

void AudioSource::onDisable() {
    stopVoices();
}

void AudioSource::onDestroy() {
    stopVoices();
}

}  // namespace engine
