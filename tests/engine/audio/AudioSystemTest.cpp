/*
 * Plays clips through AudioSource components and checks what AudioSystem keeps as voices, writes
 * to its history and mixes into a buffer. The tests call mix() themselves, in the place of an
 * audio device. Two clocks can move a voice on: frame time while no device is attached, and mixing
 * alone once attachDevice() has been called. Sources are made without naming an engine, so an
 * Engine has to exist before makeSource() is called, and table-driven tests build a new one per
 * case to start with no voices or history.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::ClipHandle;
using engine::Engine;
using engine::GameObject;

namespace {

// A constant level makes the mix easy to predict.
ClipHandle level(float value, float seconds = 0.5f, std::string name = "level") {
    // The cast drops any fraction of a frame; the default half second gives 0.5 * 44100 = 22050
    // samples.
    auto frames = static_cast<size_t>(seconds * AudioClip::kDefaultRate);
    return std::make_shared<const AudioClip>(std::move(name), std::vector<float>(frames, value));
}

std::vector<float> mixStereo(AudioSystem& audio, int frames = 64) {
    // Filled with -9, a value no clamped mix can produce, so a sample that mix() leaves unwritten
    // fails the caller's comparison. Each frame takes two floats, one per channel.
    std::vector<float> out(static_cast<size_t>(frames) * 2, -9.0f);
    audio.mix(out.data(), frames, 2);
    return out;
}

AudioSource* makeSource(const char* name = "Sfx") {
    return GameObject::create(name)->addComponent<AudioSource>();
}

TEST(AudioSystem, OneShotsOverlapAndEndAfterTheirLength) {
    Engine e;  // no device: voices move on with the frame time
    auto* src = makeSource();
    ClipHandle pop = engine::AudioSynth::pop();
    src->playOneShot(pop);
    src->playOneShot(pop);
    auto& audio = e.module<AudioSystem>();
    EXPECT_EQ(audio.voiceCount(), 2);
    EXPECT_TRUE(src->isPlaying());

    // Headless frames last 1/60 s. The cast rounds the clip's length down to whole frames, and the
    // extra frame carries the voice past its end.
    e.runFrames(static_cast<int>(pop->length() * 60) + 1);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(audio.voiceCount(), 0);
}

TEST(AudioSystem, PauseFreezesVoicesAndSilencesTheMixUntilResumed) {
    Engine e;
    auto* src = makeSource();
    auto& audio = e.module<AudioSystem>();
    src->playOneShot(level(0.25f, 0.5f));
    audio.setPaused(true);
    e.runFrames(60);  // a second: twice the clip
    EXPECT_TRUE(src->isPlaying());
    for (float s : mixStereo(audio)) {
        ASSERT_EQ(s, 0.0f);
    }

    // A one-shot asked for while muted would be stale later: recorded, never heard.
    src->playOneShot(level(0.5f, 0.5f, "muted"));
    // Only the frozen first voice counts: the muted one-shot reached the history but never became
    // a voice.
    EXPECT_EQ(audio.voiceCount(), 1);
    EXPECT_TRUE(audio.history().back().paused);

    audio.setPaused(false);
    for (float s : mixStereo(audio)) {
        ASSERT_FLOAT_EQ(s, 0.25f);
    }
    // The 0.5 s clip needs 30 frames and the 31st takes it past its end. It could not still be
    // playing before this if the paused second had counted.
    e.runFrames(31);
    EXPECT_FALSE(src->isPlaying());
}

// A mute over the player's own setting: each of the four combinations, and the pause the player
// set (or cleared) underneath it is what remains once the mute lifts.
TEST(AudioSystem, MuteSilencesLikeAPauseAndLeavesThePlayersPauseAsItWas) {
    // The sound is heard only when neither flag is set; either one alone freezes voices and turns
    // new one-shots into mere history records.
    struct Case {
        bool playerPaused;
        bool muted;
        bool heard;
    };
    const Case cases[] = {
        {false, false, true}, {false, true, false}, {true, false, false}, {true, true, false}};
    for (const Case& c : cases) {
        Engine e;
        auto& audio = e.module<AudioSystem>();
        auto* src = makeSource();
        src->playOneShot(level(0.25f, 0.5f));
        audio.setPaused(c.playerPaused);
        audio.setMuted(c.muted);
        e.runFrames(60);  // a second: longer than the clip, so only silence keeps it
        // When heard, the 0.5 s clip has run out during the 60 frames; when silenced, it has not
        // moved and still counts as playing.
        EXPECT_EQ(src->isPlaying(), !c.heard) << c.playerPaused << c.muted;
        src->playOneShot(level(0.5f, 0.5f, "later"));
        EXPECT_EQ(audio.history().back().paused, !c.heard) << c.playerPaused << c.muted;
        // In the heard case the first clip is over, so only "later" sounds, at 0.5 and not 0.75.
        float expected = c.heard ? 0.5f : 0.0f;
        for (float s : mixStereo(audio)) {
            ASSERT_FLOAT_EQ(s, expected) << c.playerPaused << c.muted;
        }
        audio.setMuted(false);
        EXPECT_EQ(audio.paused(), c.playerPaused) << "the mute never touches the player's pause";
        // With the mute gone, a player's pause still gives 0. In the heard case "later" goes on at
        // 0.5. In the case that was only muted, the first clip resumes at 0.25, and "later" adds
        // nothing because it was asked for during the mute.
        float after = c.playerPaused ? 0.0f : (c.heard ? 0.5f : 0.25f);
        for (float s : mixStereo(audio, 1)) {
            ASSERT_FLOAT_EQ(s, after) << c.playerPaused << c.muted;
        }
    }
}

TEST(AudioSystem, HistoryRecordsEveryPlay) {
    Engine e;
    // Moves the clock on first, so a record whose frame and time were left at zero would not
    // match.
    e.runFrames(3);
    auto* src = makeSource("Sfx");
    src->volume = 0.8f;
    src->playOneShot(engine::AudioSynth::pop(), 0.5f);
    // Read after the one-shot, but with no frame run in between, so it is the number the record
    // should hold.
    const int64_t frame = engine::Time::frameCount();
    src->clip = engine::AudioSynth::win();
    src->play();

    const auto& history = e.module<AudioSystem>().history();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].clip, "pop");
    EXPECT_EQ(history[0].source, "Sfx");
    // The source's volume times the one-shot's own scale: 0.8 * 0.5 = 0.4. play() takes no scale,
    // so the second record shows the plain 0.8.
    EXPECT_FLOAT_EQ(history[0].volume, 0.4f);
    EXPECT_EQ(history[0].frame, frame);
    EXPECT_FLOAT_EQ(history[0].time, engine::Time::unscaledElapsed());
    EXPECT_TRUE(history[0].oneShot);
    EXPECT_EQ(history[1].clip, "win");
    EXPECT_FLOAT_EQ(history[1].volume, 0.8f);
    EXPECT_FALSE(history[1].oneShot);
}

TEST(AudioSystem, MixerSumsVoicesScalesByMasterAndDropsTheOldestOverTheCap) {
    struct Case {
        const char* what;
        std::vector<float> levels;
        float master;
        int cap;
        float expected;
    };
    // The expected level is the sum of the voices left under the cap, times the master, limited to
    // 1. With master 0.5, (0.25 + 0.125) * 0.5 = 0.1875. With a cap of 2, the 0.1 started first is
    // dropped and 0.2 + 0.4 = 0.6 remains. Two voices at 0.75 would reach 1.5 and come out as 1.
    const Case cases[] = {
        {"one voice", {0.25f}, 1, 32, 0.25f},
        {"two voices sum", {0.25f, 0.125f}, 1, 32, 0.375f},
        {"master volume", {0.25f, 0.125f}, 0.5f, 32, 0.1875f},
        {"oldest dropped", {0.1f, 0.2f, 0.4f}, 1, 2, 0.6f},
        {"sum clamped", {0.75f, 0.75f}, 1, 32, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        auto& audio = e.module<AudioSystem>();
        audio.setMasterVolume(c.master);
        audio.setVoiceCap(c.cap);
        auto* src = makeSource();
        for (float l : c.levels) {
            src->playOneShot(level(l));
        }
        for (float s : mixStereo(audio)) {
            ASSERT_FLOAT_EQ(s, c.expected);
        }
    }
}

TEST(AudioSystem, MixerResamplesForClipRateAndPitch) {
    struct Case {
        int clipRate;
        int deviceRate;
        float pitch;
        // Equals clipRate / deviceRate * pitch. A 22050 Hz clip on a 44100 Hz device moves half a
        // sample per frame, so output frame 3 reads position 1.5 and must give 0.0015, midway
        // between samples 1 and 2.
        float step;  // clip samples per output frame
    };
    for (const Case& c : {Case{44100, 44100, 1, 1}, Case{22050, 44100, 1, 0.5f},
                          Case{44100, 44100, 2, 2}, Case{44100, 48000, 1, 44100.0f / 48000}}) {
        SCOPED_TRACE(testing::Message() << c.clipRate << " -> " << c.deviceRate << " x" << c.pitch);
        Engine e;
        auto& audio = e.module<AudioSystem>();
        audio.attachDevice(c.deviceRate);
        // Each sample holds its own index / 1000, so an output value tells which clip position was
        // read. The furthest read is 31 * 2 = 62, well inside the 200 samples.
        std::vector<float> ramp(200);
        for (size_t i = 0; i < ramp.size(); ++i) {
            ramp[i] = static_cast<float>(i) / 1000;
        }
        auto* src = makeSource();
        src->pitch = c.pitch;
        src->playOneShot(std::make_shared<const AudioClip>("ramp", ramp, c.clipRate));
        std::vector<float> out(32);
        audio.mix(out.data(), 32, 1);
        for (size_t f = 0; f < out.size(); ++f) {
            ASSERT_NEAR(out[f], static_cast<float>(f) * c.step / 1000, 1e-6f) << "frame " << f;
        }
    }
}

TEST(AudioSystem, WithADeviceOnlyTheMixerMovesVoicesOn) {
    Engine e;
    auto& audio = e.module<AudioSystem>();
    audio.attachDevice(44100);
    auto* src = makeSource();
    src->playOneShot(level(0.25f, 0.01f));  // 441 frames
    // Ten frames are about 0.17 s, far longer than the 0.01 s clip, so frame time would have ended
    // the voice if it still counted.
    e.runFrames(10);
    EXPECT_TRUE(src->isPlaying());
    // 512 frames run past the clip's 441. The source stops playing at once, while the voice count
    // is read only after another engine frame.
    mixStereo(audio, 512);
    EXPECT_FALSE(src->isPlaying());
    e.frame();
    EXPECT_EQ(audio.voiceCount(), 0);
}

TEST(AudioSystem, AClipMadeOnFirstUseIsMadeOnceAndOnlyWhenADeviceCanHearIt) {
    int made = 0;
    // The frame count is given up front, so the length is known as 441 / 44100 = 0.01 s without
    // running the maker. The maker writes to made by reference, so made has to outlive the clip.
    auto clip = std::make_shared<const AudioClip>("lazy", 441, [&made] {
        ++made;
        return std::vector<float>(441, 0.25f);
    });
    EXPECT_EQ(clip->frameCount(), 441u);
    EXPECT_FLOAT_EQ(clip->length(), 0.01f);
    Engine e;
    auto& audio = e.module<AudioSystem>();
    auto* src = makeSource();
    src->playOneShot(clip);
    EXPECT_TRUE(src->isPlaying());
    // One frame of about 0.017 s outlasts the 0.01 s clip.
    e.frame();
    EXPECT_FALSE(src->isPlaying()) << "its length did not move the voice on";
    EXPECT_EQ(made, 0) << "made with nothing to hear it";

    audio.attachDevice(44100);
    src->playOneShot(clip);
    src->playOneShot(clip);
    // Checked before any mixing, so the samples exist by the time playOneShot() returns, and the
    // second play reuses them.
    EXPECT_EQ(made, 1);
    for (float s : mixStereo(audio)) {
        ASSERT_FLOAT_EQ(s, 0.5f);
    }

    engine::LogCapture log;
    auto shortClip = std::make_shared<const AudioClip>(
        "short", 10, [] { return std::vector<float>(4, 2.0f); });
    // Asking for the samples runs the maker, which returns 4 values of 2.0 where 10 were promised.
    // They are limited to 1.0 and followed by six zeros, and the mismatch is logged once.
    ASSERT_EQ(shortClip->samples().size(), 10u);
    EXPECT_EQ(shortClip->samples()[3], 1.0f) << "not cleaned";
    EXPECT_EQ(shortClip->samples()[9], 0.0f) << "not padded with silence";
    EXPECT_EQ(log.count("instead of 10"), 1u);
}

TEST(AudioSource, LiveVolumeChangesReachPlayingVoices) {
    Engine e;
    auto* src = makeSource();
    src->clip = level(0.5f);
    src->loop = true;
    src->play();
    src->volume = 0.5f;  // as a volume tween would
    // Lets the changed volume reach the voice that is already running; the mix is then 0.5 * 0.5 =
    // 0.25.
    e.frame();
    for (float s : mixStereo(e.module<AudioSystem>())) {
        ASSERT_FLOAT_EQ(s, 0.25f);
    }
}

TEST(AudioSource, StopDisableAndDestroySilenceIt) {
    Engine e;
    auto& audio = e.module<AudioSystem>();
    auto* src = makeSource();
    src->clip = level(0.5f);
    src->loop = true;
    src->playOnCreate = true;

    src->play();
    src->playOneShot(level(0.1f));
    // Has to end the looping clip and the one-shot together, since isPlaying() stays true while
    // either has a voice.
    src->stop();
    EXPECT_FALSE(src->isPlaying());

    src->gameObject().setActive(false);
    src->gameObject().setActive(true);  // playOnCreate starts the loop again
    EXPECT_TRUE(src->isPlaying());
    // Two seconds, four times the length of the 0.5 s clip.
    e.runFrames(120);  // looping: still going after several lengths
    EXPECT_TRUE(src->isPlaying());
    src->gameObject().setActive(false);
    // Read with no frame in between: deactivating the object removes its voice at once.
    EXPECT_EQ(audio.voiceCount(), 0);

    // Starts the loop again through playOnCreate, so that destroying the object has a voice to
    // silence.
    src->gameObject().setActive(true);
    e.destroy(&src->gameObject());
    e.frame();
    EXPECT_EQ(audio.voiceCount(), 0);
}

}  // namespace
