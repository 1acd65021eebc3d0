#pragma once
// A sound in memory: mono float PCM at a fixed sample rate, shared read-only between the voices
// that play it (the mixer reads it from the audio thread, so it never changes once made).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    static constexpr int kDefaultRate = 44100;

    // Samples outside [-1, 1] are clamped and non-finite ones zeroed (with one warning), and a
    // rate that is not positive falls back to the default, so a bad clip can never blow up the mix.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultRate);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    size_t frameCount() const { return samples_.size(); }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(samples_.size()) / sampleRate_; }
    // Largest absolute sample.
    float peak() const;

  private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_ = kDefaultRate;
};

using ClipHandle = std::shared_ptr<const AudioClip>;

}  // namespace engine
