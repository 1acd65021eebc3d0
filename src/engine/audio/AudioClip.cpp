/*
 * Holds a clip's samples and brings them into a form the mixer can use. Both constructors settle
 * the length and rate first; the samples then go through take(), at once when they are given or on
 * the first samples() call when a maker is given. peak() reads through samples() too, so it can
 * trigger that making.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), frames_(samples.size()), sampleRate_(sampleRate) {
    checkRate();
    take(std::move(samples));
}

AudioClip::AudioClip(std::string name, size_t frames, Maker make, int sampleRate)
    : name_(std::move(name)), frames_(frames), sampleRate_(sampleRate), make_(std::move(make)) {
    checkRate();
}

void AudioClip::checkRate() {
    if (sampleRate_ <= 0) {
        Log::warn("Audio clip '{}' has sample rate {}; using {}", name_, sampleRate_, kDefaultRate);
        sampleRate_ = kDefaultRate;
    }
}

void AudioClip::take(std::vector<float> samples) const {
    samples_ = std::move(samples);
    if (samples_.size() != frames_) {
        Log::warn("Audio clip '{}' was made with {} samples instead of {}; fitted", name_,
                  samples_.size(), frames_);
        samples_.resize(frames_, 0.0f);
    }
    size_t fixed = 0;
    for (float& s : samples_) {
        float clean = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // NaN compares unequal to everything, so a NaN replaced by 0 is counted here too, just
        // like a 1.5 cut to 1.
        if (clean != s) {
            s = clean;
            ++fixed;
        }
    }
    if (fixed > 0) {
        Log::warn("Audio clip '{}' had {} samples outside [-1, 1]; clamped", name_, fixed);
    }
}

float AudioClip::peak() const {
    float p = 0;
    for (float s : samples()) {
        p = std::max(p, std::abs(s));
    }
    return p;
}

}  // namespace engine
