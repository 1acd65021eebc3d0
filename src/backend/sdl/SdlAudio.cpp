/*
 * Opens an SDL audio device and feeds it from a caller's mix function. open() starts the
 * subsystem, checks the driver, stores the mix and only then unpauses the device, after which SDL
 * calls callback() on its own thread. Failures after the subsystem has started go through close(),
 * which undoes just the steps that were taken and so may be called in any state.
 */
#include "backend/sdl/SdlAudio.h"

#include <cstring>
#include <string_view>

#include "engine/core/Log.h"

namespace backend {

SdlAudio::~SdlAudio() {
    close();
}

bool SdlAudio::open(MixFn mix, bool acceptStandIns) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::info("No audio device ({}); the game runs silent", SDL_GetError());
        return false;
    }
    subsystemStarted_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    std::string_view name = driver ? driver : "";
    // SDL's stand-in drivers accept a device and throw the sound away.
    if (name.empty() || (!acceptStandIns && (name == "dummy" || name == "disk"))) {
        engine::Log::info("No audio device (driver '{}'); the game runs silent", name);
        close();
        return false;
    }
    // Stored before the device exists, since the callback reads mix_ without a lock.
    mix_ = std::move(mix);
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the card wants behind our back.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        engine::Log::info("No audio device ({}); the game runs silent", SDL_GetError());
        close();
        return false;
    }
    engine::Log::info("Audio on '{}' at {} Hz, {} channels", name, kSampleRate, kChannels);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::close() {
    if (device_ != 0) {
        // Once the device is closed no callback runs, so mix_ can be cleared below.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
    mix_ = nullptr;
}

void SdlAudio::callback(void* self, Uint8* stream, int len) {
    auto* audio = static_cast<SdlAudio*>(self);
    std::memset(stream, 0, static_cast<size_t>(len));
    if (audio->mix_) {
        // A stereo float frame is 8 bytes, so 8192 bytes ask for 1024 frames.
        int frames = len / static_cast<int>(sizeof(float) * kChannels);
        audio->mix_(reinterpret_cast<float*>(stream), frames, kChannels);
    }
}

}  // namespace backend
