#include "engine/audio/ClipLibrary.h"

#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

ClipHandle ClipLibrary::get(std::string_view name) {
    std::string key(name);
    if (auto it = clips_.find(key); it != clips_.end()) {
        return it->second;
    }
    if (unknown_.count(key) > 0) {
        return nullptr;
    }
    ClipHandle made = AudioSynth::make(name);
    if (!made) {
        // AudioSynth has said why; remember so a per-frame caller does not flood the log.
        unknown_.insert(key);
        return nullptr;
    }
    // With a device to hear it, the sound is made now, while the scene is built, rather than in
    // the middle of the frame that first plays it.
    if (const AudioSystem* audio =
            Engine::exists() ? Engine::get().findModule<AudioSystem>() : nullptr;
        audio && audio->deviceAttached()) {
        made->samples();
    }
    clips_.emplace(std::move(key), made);
    return made;
}

void ClipLibrary::add(ClipHandle clip) {
    if (!clip) {
        Log::warn("Ignoring a null clip registered in the clip library");
        return;
    }
    unknown_.erase(clip->name());
    clips_[clip->name()] = std::move(clip);
}

}  // namespace engine
