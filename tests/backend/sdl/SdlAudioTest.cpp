/*
 * Checks the sound path at both ends: samples made by the engine's mixer reach an SDL device
 * unchanged, and a machine with no usable device leaves the game running in silence. The SDL
 * driver is chosen through environment variables, which must be set before the device is opened.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "backend/sdl/SdlAudio.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "support/TempDir.h"

namespace {

// Reads the raw stream as floats in the machine's own byte order. The division drops an incomplete
// value at the end, so 10 bytes give 2 floats.
std::vector<float> readFloats(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> out(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
}

TEST(SdlAudio, TheDevicePlaysWhatTheMixerMakes) {
    testsupport::TempDir dir("sdl-audio");
    auto file = dir.path() / "device.raw";
    // SDL's disk driver writes the device's stream to a file: the sound card, made readable.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

    engine::Engine e;
    auto& mixer = e.module<engine::AudioSystem>();
    // A constant 0.5 makes the clip's samples easy to tell from silence in the recorded stream.
    auto clip = std::make_shared<engine::AudioClip>("tone", std::vector<float>(44100 * 2, 0.5f));
    engine::AudioSystem::PlayRequest play;
    play.clip = clip;

    backend::SdlAudio audio;
    // SDL calls this from its audio thread, and it holds the mixer by reference, so the device
    // must be closed before the engine goes.
    ASSERT_TRUE(audio.open(
        [&mixer](float* out, int frames, int channels) { mixer.mix(out, frames, channels); },
        true));
    mixer.attachDevice(backend::SdlAudio::kSampleRate);
    ASSERT_TRUE(mixer.start(play));
    // The disk driver pulls at the device's pace; wait for a few buffers, not for a time.
    for (int i = 0; i < 500 && std::filesystem::file_size(file) < 16 * 1024 * sizeof(float); ++i) {
        // At most 500 waits of 10 ms, about 5 seconds, for 65536 bytes.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    audio.close();
    mixer.detachDevice();

    std::vector<float> samples = readFloats(file);
    ASSERT_GE(samples.size(), 16u * 1024u) << "the device never asked the mixer for sound";
    int tone = 0;
    // Samples are interleaved in left and right pairs, so the 16384 required make 8192 frames, and
    // over 4096 must carry the tone.
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        EXPECT_FLOAT_EQ(samples[i], samples[i + 1]) << "left and right differ at frame " << i / 2;
        if (std::abs(samples[i] - 0.5f) < 1e-3f) {
            ++tone;
        }
    }
    EXPECT_GT(tone, 4096) << "the clip's samples did not reach the device";
}

TEST(SdlAudio, WithoutASoundCardTheGameIsSilentAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::LogCapture log;
    engine::Engine e;
    backend::SdlBackend window;
    EXPECT_FALSE(window.startAudio(e.module<engine::AudioSystem>()));
    EXPECT_FALSE(e.module<engine::AudioSystem>().deviceAttached());
    EXPECT_EQ(log.count("No audio device"), 1u);
    // Running frames must not log the message again.
    e.runFrames(3);
    EXPECT_EQ(log.count("No audio device"), 1u);
}

}  // namespace
