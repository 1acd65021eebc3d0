#pragma once
// The game's audio output: the list of playing voices, the mixer a device backend pulls PCM from
// (on its own thread), the global pause, master volume and a record of every play for headless
// runs and tests. Reached as Engine::get().module<AudioSystem>().

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineModule.h"

namespace engine {

// One play as the game asked for it.
struct PlayRecord {
    std::string clip;
    std::string source;  // name of the object whose source played it
    float volume = 1;    // source volume times the one-shot scale, before the master volume
    int64_t frame = 0;   // engine frame count at the call
    float time = 0;      // unscaled seconds since start
    bool oneShot = false;
    bool paused = false;  // asked for while audio was paused or muted
};

class AudioSystem : public EngineModule {
  public:
    static constexpr int kDefaultVoiceCap = 32;
    static constexpr size_t kHistoryCap = 4096;

    struct PlayRequest {
        ClipHandle clip;
        uint64_t owner = 0;  // the source's id: stop and update act on all voices of one owner
        std::string_view ownerName;
        float volume = 1;  // the source's volume
        float scale = 1;   // a one-shot's own scale of it
        float pitch = 1;
        bool loop = false;
        // A source has one main voice (restarted by each play) and any number of one-shots.
        bool oneShot = true;
    };

    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // --- device side: safe to call from the audio thread ---
    // Adds nothing but the current mix: overwrites `frames` interleaved frames of `channels`
    // channels with the mono mix in each channel, clamped to [-1, 1]. Silence while paused.
    // Allocation-free; the backend must detach before the engine goes away.
    void mix(float* out, int frames, int channels);

    // While a device is attached the mixer alone moves voices on; otherwise advance() moves them
    // by the frame's unscaled time so sounds still end on time in headless runs.
    void attachDevice(int sampleRate);
    void detachDevice();
    bool deviceAttached() const;
    int outputRate() const;

    // --- main thread ---
    // Starts a voice; when the voice cap is reached the oldest voice is dropped. While paused a
    // one-shot is recorded but not voiced (it would be stale on resume); a main voice is created
    // paused and sounds once audio resumes. False when nothing was voiced.
    bool start(const PlayRequest& request);
    void stopOwner(uint64_t owner);
    bool ownerPlaying(uint64_t owner) const;
    // Follows a source's live settings: one-shots keep their own scale of the volume.
    void updateOwner(uint64_t owner, float volume, float pitch, bool loop);
    void stopAll();

    // While paused nothing advances or sounds.
    void setPaused(bool paused);
    bool paused() const;
    // Silences the game as a pause does, for whatever covers it for a while (a full-screen
    // advert). Kept apart from the pause, which is the player's sound setting: lifting the mute
    // leaves a player who turned the sound off in silence, and a scene that sets the pause from
    // the setting meanwhile does not end the mute.
    void setMuted(bool muted);
    bool muted() const;
    void setMasterVolume(float volume);
    float masterVolume() const;
    void setVoiceCap(int cap);
    int voiceCap() const;
    int voiceCount() const;

    // Oldest first; the oldest records go once kHistoryCap is reached.
    const std::deque<PlayRecord>& history() const { return history_; }
    void clearHistory() { history_.clear(); }

    void advance() override;

  private:
    struct Voice {
        ClipHandle clip;  // keeps the PCM alive; only the main thread adds or drops voices
        const float* data = nullptr;
        size_t frames = 0;
        int clipRate = AudioClip::kDefaultRate;
        double position = 0;  // in clip frames
        float scale = 1;      // one-shot scale of the source volume
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool oneShot = true;
        bool finished = false;
        uint64_t owner = 0;
        uint64_t order = 0;
    };

    void record(const PlayRequest& request);
    // Paused or muted; caller holds the lock.
    bool silentLocked() const { return paused_ || muted_; }
    void reapFinished();
    // Caller holds the lock.
    void moveOn(Voice& v, double outputFrames) const;

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;  // capacity stays at the cap, so the mixer never allocates
    int voiceCap_ = kDefaultVoiceCap;
    int outputRate_ = AudioClip::kDefaultRate;
    bool deviceAttached_ = false;
    bool paused_ = false;
    bool muted_ = false;
    float master_ = 1;
    uint64_t nextOrder_ = 1;
    std::deque<PlayRecord> history_;
};

}  // namespace engine
