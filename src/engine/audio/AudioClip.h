#pragma once
// A sound in memory: mono float PCM at a fixed sample rate, shared read-only between the voices
// that play it (the mixer reads it from the audio thread, so it never changes once made).

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    static constexpr int kDefaultRate = 44100;

    // Samples outside [-1, 1] are clamped and non-finite ones zeroed (with one warning), and a
    // rate that is not positive falls back to the default, so a bad clip can never blow up the mix.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultRate);
    // A clip of a known length whose samples are made the first time anything asks for them
    // (a synthesised sound costs more to make than to play, many are never played, and without
    // an audio device none is heard). They are made once, whichever thread asks first, cleaned
    // as above, and cut or padded with silence to the length.
    using Maker = std::function<std::vector<float>()>;
    AudioClip(std::string name, size_t frames, Maker make, int sampleRate = kDefaultRate);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const {
        if (make_) {
            std::call_once(made_, [this] { take(make_()); });
        }
        return samples_;
    }
    size_t frameCount() const { return frames_; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(frames_) / sampleRate_; }
    // Largest absolute sample.
    float peak() const;

  private:
    void checkRate();
    void take(std::vector<float> samples) const;

    std::string name_;
    size_t frames_ = 0;
    mutable std::vector<float> samples_;
    int sampleRate_ = kDefaultRate;
    Maker make_;
    mutable std::once_flag made_;
};

using ClipHandle = std::shared_ptr<const AudioClip>;

}  // namespace engine
