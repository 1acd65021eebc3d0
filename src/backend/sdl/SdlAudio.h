#pragma once
// The sound card: a float32 stereo 44.1 kHz SDL device whose callback pulls samples from a mixer.
// Without a usable device the game is silent, says so once in the log and goes on.

#include <SDL2/SDL.h>

#include <functional>

namespace backend {

class SdlAudio {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    // Fills `frames` interleaved frames of `channels` samples; called on SDL's audio thread.
    using MixFn = std::function<void(float* out, int frames, int channels)>;

    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // True when a real device plays; false (silent) otherwise. SDL's stand-in drivers (dummy,
    // disk) count as no device unless acceptStandIns, which tests use to hear the mix.
    bool open(MixFn mix, bool acceptStandIns = false);
    void close();
    bool playing() const { return device_ != 0; }

  private:
    static void callback(void* self, Uint8* stream, int len);

    SDL_AudioDeviceID device_ = 0;
    bool subsystemStarted_ = false;
    MixFn mix_;
};

}  // namespace backend
