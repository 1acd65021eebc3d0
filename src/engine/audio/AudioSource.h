#pragma once
// Plays clips for an object through the AudioSystem: one main clip (play/stop, optional loop)
// and any number of overlapping one-shots. Voices stop when the source is disabled or destroyed.

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public ComponentOf<AudioSource> {
  public:
    ClipHandle clip;
    float volume = 1;  // 0..1; changes follow playing voices at the end of the frame
    float pitch = 1;   // playback speed factor
    bool loop = false;
    bool playOnCreate = false;  // plays `clip` whenever the source becomes active

    // Starts `clip` from the beginning (restarting it if it was playing).
    void play();
    // Stops the main clip and every one-shot of this source.
    void stop();
    // Plays a clip once over whatever else this source plays.
    void playOneShot(const ClipHandle& oneShot, float volumeScale = 1);
    bool isPlaying() const;

    uint64_t id() const { return id_.value; }

  protected:
    void onEnable() override;
    void onLateFrame() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    // Every source, clones included, gets its own id so voices know whose they are.
    struct Id {
        Id();
        Id(const Id&) : Id() {}
        Id& operator=(const Id&) = delete;
        uint64_t value;
    };

    bool startVoice(const ClipHandle& c, float scale, bool oneShot);
    void stopVoices();

    Id id_;
    float sentVolume_ = 1;
    float sentPitch_ = 1;
    bool sentLoop_ = false;
};

}  // namespace engine
