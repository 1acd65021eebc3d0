/*
 * Judges the generated sounds by their raw samples, and the library that hands them out by handle
 * identity and by what it logs. The synth tests call AudioSynth statically and need no Engine. The
 * library test builds one, because ClipLibrary is reached as an engine module.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSynth.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"

using engine::AudioSynth;
using engine::ClipHandle;

namespace {

// Sign changes per second: a rough pitch that is enough to tell higher from lower.
float crossingsPerSecond(const engine::AudioClip& clip) {
    int crossings = 0;
    const auto& s = clip.samples();
    for (size_t i = 1; i < s.size(); ++i) {
        // Zero counts as positive here, so a stretch of silence after a positive sample adds no
        // crossing.
        if ((s[i - 1] < 0) != (s[i] < 0)) {
            ++crossings;
        }
    }
    return static_cast<float>(crossings) / clip.length();
}

TEST(AudioSynth, EveryNamedSoundIsShortAudibleAndFreeOfClipsAndClicks) {
    for (const std::string& name : AudioSynth::names()) {
        SCOPED_TRACE(name);
        ClipHandle clip = AudioSynth::make(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->sampleRate(), 44100);
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_LE(clip->length(), 1.5f);
        EXPECT_NEAR(clip->peak(), AudioSynth::kPeak, 1e-4f);
        // Starting or stopping away from zero would click.
        EXPECT_LT(std::abs(clip->samples().front()), 0.05f);
        EXPECT_LT(std::abs(clip->samples().back()), 0.01f);
        EXPECT_EQ(AudioSynth::make(name)->samples(), clip->samples()) << "not deterministic";
    }
}

TEST(AudioSynth, ComboStepsRiseInPitch) {
    float previous = 0;
    for (int step : {0, 3, 6, 9}) {
        float pitch = crossingsPerSecond(*AudioSynth::combo(step));
        // Each pitch must be more than 10% above the one before; with previous at 0, the first
        // only has to cross zero at all.
        EXPECT_GT(pitch, previous * 1.1f) << "step " << step;
        previous = pitch;
    }
    ClipHandle named = AudioSynth::make("combo:4");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->name(), "combo:4");
    EXPECT_EQ(named->samples(), AudioSynth::combo(4)->samples());
}

TEST(ClipLibrary, MakesEachSoundOnceAndWarnsOnceAboutUnknownNames) {
    engine::Engine e;
    engine::LogCapture log;
    auto& lib = e.module<engine::ClipLibrary>();
    ClipHandle pop = lib.get("pop");
    ASSERT_TRUE(pop);
    // Compares handles rather than samples, so making pop a second time would fail even with equal
    // sound.
    EXPECT_EQ(lib.get("pop"), pop);

    EXPECT_EQ(lib.get("kazoo"), nullptr);
    EXPECT_EQ(lib.get("kazoo"), nullptr);
    EXPECT_EQ(log.count("kazoo"), 1u);

    auto own = std::make_shared<const engine::AudioClip>("kazoo", std::vector<float>(10, 0.1f));
    // The name has missed twice by now, so a remembered miss must give way to the added clip.
    lib.add(own);
    EXPECT_EQ(lib.get("kazoo"), own);
}

}  // namespace
