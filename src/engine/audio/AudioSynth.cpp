/*
 * Builds each sound effect as a Score, a list of tones and noise bursts with their times and
 * envelopes, and wraps it in a clip that renders itself on first use. The makers fill a Score and
 * hand it to finish(), which works out the length at once and leaves the rendering to a closure.
 * That closure runs renderTone() and renderNoise() over the parts, which add into one growing
 * buffer, then scales the result to the common peak. make() maps a name to one of these makers.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <variant>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kRate = static_cast<float>(AudioClip::kDefaultRate);
constexpr double kTwoPi = 6.283185307179586;
// Every sound fades out over its last few milliseconds so it never ends on a click.
constexpr float kRelease = 0.004f;

// One pitched part of a sound. Times are in seconds; start counts from the beginning of the clip,
// attack and decay from the beginning of the tone. partials holds the levels of the first four
// harmonics, so {1, 0.3f, 0, 0} is the fundamental plus a quieter octave.
struct Tone {
    float start = 0;
    float duration = 0.1f;
    float freq = 440;
    float freqEnd = 0;  // 0 keeps the pitch; otherwise an exponential glide to it
    float amp = 1;
    float attack = 0.003f;
    float decay = 0;  // exponential decay rate per second after the attack
    float vibratoHz = 0;
    float vibratoDepth = 0;  // fraction of the pitch
    std::array<float, 4> partials{1, 0, 0, 0};
};

enum class Shape { Decay, Swell };

struct Noise {
    float start = 0;
    float duration = 0.05f;
    float amp = 1;
    float attack = 0.001f;
    float decay = 40;
    Shape shape = Shape::Decay;
    float cutoff = 2000;
    float cutoffEnd = 0;  // 0 keeps the cutoff
    float q = 0.7f;       // damping of the filter: lower rings more
    bool bandpass = false;
    uint32_t seed = 0x9e3779b9u;
};

// Rounds up so the buffer covers the whole part: 0.035 s is 1543.5 samples, giving 1544. The
// renderers round their own count down to 1543, so the last sample may get nothing from that part.
size_t samplesUntil(float endSeconds) {
    return static_cast<size_t>(std::ceil(endSeconds * kRate));
}

void ensureLength(std::vector<float>& out, float endSeconds) {
    size_t n = samplesUntil(endSeconds);
    if (out.size() < n) {
        out.resize(n, 0.0f);
    }
}

float envelope(float t, float duration, float attack, float decay) {
    float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    float d = decay > 0 ? std::exp(-decay * std::max(0.0f, t - attack)) : 1.0f;
    float r = std::clamp((duration - t) / kRelease, 0.0f, 1.0f);
    return a * d * r;
}

// Moves by equal ratios in equal times, which the ear hears as an even sweep: from 400 to 2000,
// the halfway value is about 894, not 1200. A target of zero or below means no sweep and also
// keeps the power away from a ratio it cannot use.
float glide(float from, float to, float t, float duration) {
    if (to <= 0 || to == from) {
        return from;
    }
    return from * std::pow(to / from, t / duration);
}

// exp(-rate * seconds) sample by sample: one exp at the start and a product per sample after.
class Decay {
  public:
    Decay(float rate, float from) : rate_(rate), from_(from) {}
    // At time t; samples come in order, one at a time.
    float at(float t) {
        if (rate_ <= 0 || t <= from_) {
            return 1.0f;
        }
        // The first call past the attack sets the exact value, and each later call multiplies by
        // one sample's worth of decay, about 0.9995 at rate 22. The time is not looked at again,
        // so skipping or repeating a sample would put the curve out of step. Doubles keep the
        // rounding of thousands of products small.
        if (!started_) {
            started_ = true;
            value_ = std::exp(-rate_ * (t - from_));
            step_ = std::exp(-static_cast<double>(rate_) / kRate);
        } else {
            value_ *= step_;
        }
        return static_cast<float>(value_);
    }

  private:
    float rate_, from_;
    bool started_ = false;
    double value_ = 1, step_ = 1;
};

// Adds one tone to whatever the buffer already holds, growing it first if the tone ends later.
// Each sample finds the sine and cosine of the current phase, builds the harmonics from them and
// applies the envelope.
void renderTone(std::vector<float>& out, const Tone& tone) {
    ensureLength(out, tone.start + tone.duration);
    auto first = static_cast<size_t>(tone.start * kRate);
    auto count = static_cast<size_t>(tone.duration * kRate);
    double phase = 0;  // in cycles, so a glide stays continuous
    size_t sounding = tone.partials.size();
    // Drops silent harmonics from the top only: {1, 0.3f, 0, 0} leaves 2, but {1, 0, 0.15f, 0}
    // leaves 3, because the third harmonic is computed by way of the second.
    while (sounding > 0 && tone.partials[sounding - 1] == 0) {
        --sounding;
    }
    const bool glides = tone.freqEnd > 0 && tone.freqEnd != tone.freq;
    // A steady pitch turns by the same angle every sample: the sine and cosine of the phase
    // follow by rotation, without a sine or cosine call a sample.
    const bool steady = !glides && !(tone.vibratoHz > 0);
    const double turn = kTwoPi * static_cast<double>(tone.freq / kRate);
    const double turnCos = std::cos(turn), turnSin = std::sin(turn);
    // Starts one turn in, not at zero, to match the other branch, which advances the phase before
    // taking its sine. That is why the rotation below is skipped for the first sample.
    double cosX = turnCos, sinX = turnSin;
    // A glide multiplies the pitch by the same ratio every sample.
    const double ratio = glides ? std::pow(static_cast<double>(tone.freqEnd) / tone.freq,
                                           1.0 / (static_cast<double>(tone.duration) * kRate))
                                : 1.0;
    // Pitch of the glide before vibrato. It is read and then multiplied, so the first sample has
    // exactly the starting pitch and the end pitch is reached after duration * kRate samples.
    double gliding = tone.freq;
    Decay decay(tone.decay, tone.attack);
    // Start and count are rounded separately, so the size check keeps the writes inside the
    // buffer.
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        if (steady) {
            if (i > 0) {
                const double c = cosX * turnCos - sinX * turnSin;
                sinX = sinX * turnCos + cosX * turnSin;
                cosX = c;
            }
        } else {
            float f = glides ? static_cast<float>(gliding) : tone.freq;
            gliding *= ratio;
            if (tone.vibratoHz > 0) {
                // Bends this sample's pitch alone and leaves the glide untouched. A depth of 0.02
                // swings 329.63 Hz by about 6.6 Hz each way.
                f *= 1.0f +
                     tone.vibratoDepth * static_cast<float>(std::sin(kTwoPi * tone.vibratoHz * t));
            }
            // Summing the pitch sample by sample keeps the wave unbroken while the pitch moves;
            // multiplying the current pitch by the time would make the phase jump.
            phase += f / kRate;
            const double x = kTwoPi * phase;
            sinX = std::sin(x);
            cosX = sounding > 1 ? std::cos(x) : 0;
        }
        // Harmonic k+1 from the two below it (sin((k+1)x) = 2cos(x)sin(kx) - sin((k-1)x)).
        const double twoCos = 2 * cosX;
        // Begins with sin(0) = 0 below and sin(x) as the first harmonic, so the first step gives
        // 2cos(x)sin(x), which is sin(2x). With a single partial that next value is never used,
        // which is why the cosine may be left at 0 above.
        double below = 0, harmonic = sinX;
        double s = 0;
        for (size_t k = 0; k < sounding; ++k) {
            s += tone.partials[k] * harmonic;
            const double next = twoCos * harmonic - below;
            below = harmonic;
            harmonic = next;
        }
        // The same shape as envelope(), written out here so that Decay can replace the exp call
        // per sample.
        float a = tone.attack > 0 ? std::min(1.0f, t / tone.attack) : 1.0f;
        float r = std::clamp((tone.duration - t) / kRelease, 0.0f, 1.0f);
        out[first + i] += tone.amp * (a * decay.at(t) * r) * static_cast<float>(s);
    }
}

void renderNoise(std::vector<float>& out, const Noise& noise) {
    ensureLength(out, noise.start + noise.duration);
    auto first = static_cast<size_t>(noise.start * kRate);
    auto count = static_cast<size_t>(noise.duration * kRate);
    // A xorshift generator fed zero yields zero forever, so a zero seed becomes 1.
    uint32_t x = noise.seed ? noise.seed : 1u;
    // Chamberlin state-variable filter: cheap, and its cutoff can sweep sample by sample.
    float low = 0, band = 0;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The sequence depends on the seed alone, so a noise comes out the same each time it is
        // rendered.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        float white = static_cast<float>(x) / 4294967295.0f * 2.0f - 1.0f;
        // At a sixth of the sample rate, 7350 Hz here, the coefficient below reaches 2 * sin(pi /
        // 6) = 1. This filter form becomes unstable at higher cutoffs, so a sweep is held there.
        float fc = std::min(glide(noise.cutoff, noise.cutoffEnd, t, noise.duration), kRate / 6);
        float f = 2.0f * static_cast<float>(std::sin(kTwoPi / 2 * fc / kRate));
        // The order matters: low takes the previous band, high takes the new low, and band takes
        // the new high. low and band carry the filter's state from sample to sample.
        low += f * band;
        float high = white - low - noise.q * band;
        band += f * high;
        // A swell is a squared sine: silent at both ends and full at half the duration. It ignores
        // attack and decay and needs no release, since it already ends at zero.
        float env =
            noise.shape == Shape::Swell
                ? std::pow(static_cast<float>(std::sin(kTwoPi / 2 * t / noise.duration)), 2.0f)
                : envelope(t, noise.duration, noise.attack, noise.decay);
        out[first + i] += noise.amp * env * (noise.bandpass ? band : low);
    }
}

// A sound as the tones and noises it is made of, in the order they are mixed: cheap to write
// down, and its length is known before a sample is made.
struct Score {
    std::vector<std::variant<Tone, Noise>> parts;
};

void addTone(Score& s, const Tone& tone) {
    s.parts.emplace_back(tone);
}

void addNoise(Score& s, const Noise& noise) {
    s.parts.emplace_back(noise);
}

// The clip's length in samples: each part's end, as the renderers reach it.
size_t lengthOf(const Score& score) {
    size_t n = 0;
    for (const auto& part : score.parts) {
        // Uses the same rounding as ensureLength(), so the promised length equals the rendered
        // size and the clip has nothing to cut or pad. Parts overlap, so the latest end counts,
        // not the sum: parts ending at 0.3 s and 0.42 s make a clip of 0.42 s.
        std::visit([&n](const auto& p) { n = std::max(n, samplesUntil(p.start + p.duration)); },
                   part);
    }
    return n;
}

// The samples are made on the clip's first use: a run sets up every sound of its scenes and
// plays few, and a run without an audio device plays none.
ClipHandle finish(std::string name, Score score) {
    // Must be worked out before the score is moved into the closure below.
    const size_t frames = lengthOf(score);
    return std::make_shared<const AudioClip>(std::move(name), frames, [score = std::move(score)] {
        std::vector<float> samples;
        for (const auto& part : score.parts) {
            if (const Tone* tone = std::get_if<Tone>(&part)) {
                renderTone(samples, *tone);
            } else {
                renderNoise(samples, std::get<Noise>(part));
            }
        }
        float peak = 0;
        for (float s : samples) {
            peak = std::max(peak, std::abs(s));
        }
        // Scaling by the measured peak means the amp values of the parts matter only relative to
        // each other: a mix peaking at 1.6 is halved to reach 0.8. Pure silence is left alone, as
        // there is nothing to divide by.
        if (peak > 0) {
            float gain = AudioSynth::kPeak / peak;
            for (float& s : samples) {
                s *= gain;
            }
        }
        return samples;
    });
}

// Equal-tempered note frequencies used by the jingles.
constexpr float kC5 = 523.25f, kE5 = 659.26f, kG5 = 783.99f, kC6 = 1046.50f;
constexpr float kB5 = 987.77f, kE6 = 1318.51f, kG6 = 1567.98f, kC7 = 2093.00f, kE7 = 2637.02f;
constexpr float kG4 = 392.00f, kFs4 = 369.99f, kF4 = 349.23f, kE4 = 329.63f, kDs4 = 311.13f;

// Shared by "drop" and "place", which are the same sound under different clip names: a falling
// tone with a short, darkening burst of noise on top.
ClipHandle makeDrop(std::string name) {
    Score s;
    addTone(s, {.duration = 0.18f,
                .freq = 180,
                .freqEnd = 70,
                .attack = 0.002f,
                .decay = 22,
                .partials = {1, 0.25f, 0, 0}});
    addNoise(s, {.duration = 0.06f, .amp = 0.5f, .decay = 50, .cutoff = 900, .cutoffEnd = 300});
    return finish(std::move(name), std::move(s));
}

}  // namespace

const std::vector<std::string>& AudioSynth::names() {
    // Kept by hand alongside the table in make(); a new sound has to be added to both.
    static const std::vector<std::string> kNames{"pop", "drop", "place", "click",   "combo",
                                                 "win", "lose", "coin",  "diamond", "whoosh"};
    return kNames;
}

// Looks for an exact name first, so plain "combo" gives step 0, and only then tries the numbered
// form. Each call builds a new clip; nothing is cached here.
ClipHandle AudioSynth::make(std::string_view name) {
    using Maker = ClipHandle (*)();
    static const std::array<std::pair<std::string_view, Maker>, 10> kMakers{{
        {"pop", &AudioSynth::pop},
        {"drop", &AudioSynth::drop},
        {"place", [] { return makeDrop("place"); }},
        {"click", &AudioSynth::click},
        {"combo", [] { return AudioSynth::combo(0); }},
        {"win", &AudioSynth::win},
        {"lose", &AudioSynth::lose},
        {"coin", &AudioSynth::coin},
        {"diamond", &AudioSynth::diamond},
        {"whoosh", &AudioSynth::whoosh},
    }};
    for (const auto& [known, maker] : kMakers) {
        if (name == known) {
            return maker();
        }
    }
    constexpr std::string_view kComboPrefix = "combo:";
    if (name.starts_with(kComboPrefix)) {
        std::string_view digits = name.substr(kComboPrefix.size());
        int step = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), step);
        // The whole rest must be a number: "combo:3" passes, while "combo:", "combo:3x" and a
        // number too big for an int fall through to the warning.
        if (ec == std::errc() && end == digits.data() + digits.size()) {
            return combo(step);
        }
    }
    Log::warn("No synthesised sound is called '{}'", name);
    return nullptr;
}

ClipHandle AudioSynth::pop() {
    Score s;
    addTone(s, {.duration = 0.09f,
                .freq = 380,
                .freqEnd = 1100,
                .attack = 0.002f,
                .decay = 30,
                .partials = {1, 0.3f, 0, 0}});
    addNoise(s, {.duration = 0.015f, .amp = 0.3f, .decay = 200, .cutoff = 4000});
    return finish("pop", std::move(s));
}

ClipHandle AudioSynth::drop() {
    return makeDrop("drop");
}

// The attack lasts about 22 samples, which makes the start sharp without a jump from silence.
ClipHandle AudioSynth::click() {
    Score s;
    addTone(s, {.duration = 0.035f,
                .freq = 1800,
                .attack = 0.0005f,
                .decay = 120,
                .partials = {1, 0.4f, 0, 0}});
    addNoise(s, {.duration = 0.02f, .amp = 0.4f, .decay = 200, .cutoff = 3000, .bandpass = true});
    return finish("click", std::move(s));
}

ClipHandle AudioSynth::combo(int step) {
    int clamped = std::clamp(step, 0, kMaxComboStep);
    // Two semitones a step, with twelve to the octave: step 0 is 660 Hz, step 6 is 1320 Hz and
    // step 12 is 2640 Hz. The second note below sits at 1.5 times this, a fifth higher.
    float base = 660.0f * std::pow(2.0f, 2.0f * static_cast<float>(clamped) / 12.0f);
    Score s;
    constexpr std::array<float, 4> kBell{1, 0.5f, 0.25f, 0.12f};
    addTone(s, {.duration = 0.3f, .freq = base, .decay = 9, .partials = kBell});
    addTone(s, {.start = 0.07f,
                .duration = 0.35f,
                .freq = base * 1.5f,
                .amp = 0.8f,
                .decay = 8,
                .partials = kBell});
    // Named after the step asked for, not the clamped one, so step 20 is called "combo:20" but
    // sounds like step 12.
    return finish(step == 0 ? "combo" : "combo:" + std::to_string(step), std::move(s));
}

ClipHandle AudioSynth::win() {
    Score s;
    constexpr std::array<float, 4> kBright{1, 0.4f, 0.2f, 0.1f};
    const std::array<float, 3> run{kC5, kE5, kG5};
    // Notes start every 0.11 s and last 0.16 s, so each runs 0.05 s into the next. The closing
    // pair starts at 0.33 s, where a fourth note would.
    for (size_t i = 0; i < run.size(); ++i) {
        addTone(s, {.start = 0.11f * static_cast<float>(i),
                    .duration = 0.16f,
                    .freq = run[i],
                    .amp = 0.8f,
                    .attack = 0.005f,
                    .decay = 10,
                    .partials = kBright});
    }
    addTone(s, {.start = 0.33f,
                .duration = 0.55f,
                .freq = kC6,
                .attack = 0.005f,
                .decay = 6,
                .partials = kBright});
    addTone(s, {.start = 0.33f,
                .duration = 0.55f,
                .freq = kG5,
                .amp = 0.4f,
                .attack = 0.005f,
                .decay = 6,
                .partials = kBright});
    return finish("win", std::move(s));
}

ClipHandle AudioSynth::lose() {
    Score s;
    constexpr std::array<float, 4> kBrass{1, 0.5f, 0.3f, 0.15f};
    const std::array<float, 3> steps{kG4, kFs4, kF4};
    // Each note starts as the one before ends, at 0, 0.22 and 0.44 s. The last, wavering note
    // follows at 0.66 s and sinks a semitone.
    for (size_t i = 0; i < steps.size(); ++i) {
        addTone(s, {.start = 0.22f * static_cast<float>(i),
                    .duration = 0.22f,
                    .freq = steps[i],
                    .attack = 0.01f,
                    .decay = 3,
                    .partials = kBrass});
    }
    addTone(s, {.start = 0.66f,
                .duration = 0.5f,
                .freq = kE4,
                .freqEnd = kDs4,
                .attack = 0.01f,
                .decay = 3,
                .vibratoHz = 5,
                .vibratoDepth = 0.02f,
                .partials = kBrass});
    return finish("lose", std::move(s));
}

ClipHandle AudioSynth::coin() {
    Score s;
    addTone(s, {.duration = 0.09f,
                .freq = kB5,
                .amp = 0.8f,
                .attack = 0.001f,
                .decay = 12,
                .partials = {1, 0.3f, 0, 0}});
    // Starts 0.02 s before the first note ends, so the two join without a gap.
    addTone(s, {.start = 0.07f,
                .duration = 0.38f,
                .freq = kE6,
                .attack = 0.001f,
                .decay = 8,
                .partials = {1, 0.3f, 0, 0}});
    return finish("coin", std::move(s));
}

ClipHandle AudioSynth::diamond() {
    Score s;
    constexpr std::array<float, 4> kGlass{1, 0, 0.15f, 0};
    // The three notes enter 0.05 s apart, and their durations shrink to match, so they all end at
    // 0.5 s.
    addTone(s, {.duration = 0.5f, .freq = kG6, .attack = 0.001f, .decay = 7, .partials = kGlass});
    addTone(s, {.start = 0.05f,
                .duration = 0.45f,
                .freq = kC7,
                .attack = 0.001f,
                .decay = 8,
                .partials = kGlass});
    addTone(s, {.start = 0.1f,
                .duration = 0.4f,
                .freq = kE7,
                .amp = 0.6f,
                .attack = 0.001f,
                .decay = 10,
                .partials = kGlass});
    addNoise(s, {.duration = 0.3f,
                 .amp = 0.15f,
                 .decay = 20,
                 .cutoff = 6000,
                 .bandpass = true,
                 .seed = 0x2545f491u});
    return finish("diamond", std::move(s));
}

ClipHandle AudioSynth::whoosh() {
    Score s;
    // Noise alone, with its band sweeping up from 400 to 2000 Hz as the level rises and falls. The
    // amp is left at its default because finish() sets the level anyway.
    addNoise(s, {.duration = 0.38f,
                 .shape = Shape::Swell,
                 .cutoff = 400,
                 .cutoffEnd = 2000,
                 .q = 0.6f,
                 .bandpass = true,
                 .seed = 0x6c8e9cf5u});
    return finish("whoosh", std::move(s));
}

}  // namespace engine
