/*
 * Keeps the list of playing voices and mixes them into the output buffer. start() adds a voice,
 * the owner calls change or remove voices by source id, and mix() reads them, all under one mutex
 * because mixing happens on the audio thread. With a device attached, mix() moves the voices
 * along; without one, advance() moves them by elapsed time, so sounds still end. A voice that runs
 * out is marked finished first and erased later by advance() or start().
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr int kMaxVoiceCap = 256;
// Outside this range the resampler would either crawl or skip most of the clip.
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 4.0f;

// std::clamp lets NaN through, and a NaN pitch would spoil the voice's position for good, so a
// non-finite pitch becomes normal speed. The volume version below picks silence instead.
float clampPitch(float p) {
    return std::isfinite(p) ? std::clamp(p, kMinPitch, kMaxPitch) : 1.0f;
}
float clampVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

AudioSystem::AudioSystem() {
    // Makes room early so that adding voices up to this number does not allocate while the mixer
    // may be waiting for the lock.
    voices_.reserve(kDefaultVoiceCap);
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::mix(float* out, int frames, int channels) {
    if (!out || frames <= 0 || channels <= 0) {
        return;
    }
    // Silence is written before anything else, so the early return below leaves a valid buffer.
    // Returning there also leaves the positions alone, and voices later resume where they were.
    std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
    std::lock_guard lock(mutex_);
    if (silentLocked()) {
        return;
    }
    for (Voice& v : voices_) {
        if (v.finished || v.frames == 0) {
            continue;
        }
        if (!v.data) {
            v.data = v.clip->samples().data();  // started before there was a device
        }
        // Clip samples to move per output frame: a 22050 Hz clip on a 44100 Hz device moves 0.5 at
        // pitch 1 and 1.0 at pitch 2.
        const double step = static_cast<double>(v.clipRate) / outputRate_ * v.pitch;
        const float gain = v.volume * master_;
        const auto length = static_cast<double>(v.frames);
        for (int f = 0; f < frames; ++f) {
            if (v.position >= length) {
                if (!v.loop) {
                    // Only marked here, since erasing would disturb the list being walked.
                    v.finished = true;
                    break;
                }
                // Keeps the overshoot so a loop stays in time: position 1000.4 in a clip of 1000
                // frames becomes 0.4, not 0.
                v.position = std::fmod(v.position, length);
            }
            auto i = static_cast<size_t>(v.position);
            auto frac = static_cast<float>(v.position - static_cast<double>(i));
            float a = v.data[i];
            // The neighbour to blend towards. Past the last sample, a loop blends into its first
            // sample and other voices into silence. At position 2.25 between 0.4 and 0.8, the
            // result is 0.5 before gain.
            float b = i + 1 < v.frames ? v.data[i + 1] : (v.loop ? v.data[0] : 0.0f);
            float s = (a + (b - a) * frac) * gain;
            float* frame = out + static_cast<size_t>(f) * channels;
            for (int c = 0; c < channels; ++c) {
                frame[c] += s;
            }
            v.position += step;
        }
    }
    // Clamped once after all voices are summed, so loud voices can still cancel each other out
    // before the limit applies.
    for (size_t i = 0, n = static_cast<size_t>(frames) * channels; i < n; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

void AudioSystem::attachDevice(int sampleRate) {
    std::lock_guard lock(mutex_);
    if (sampleRate <= 0) {
        Log::warn("Audio device reported sample rate {}; mixing at {}", sampleRate,
                  AudioClip::kDefaultRate);
        sampleRate = AudioClip::kDefaultRate;
    }
    outputRate_ = sampleRate;
    deviceAttached_ = true;
}

void AudioSystem::detachDevice() {
    std::lock_guard lock(mutex_);
    // Voices stay in the list; from now on advance() moves them.
    deviceAttached_ = false;
}

bool AudioSystem::deviceAttached() const {
    std::lock_guard lock(mutex_);
    return deviceAttached_;
}

int AudioSystem::outputRate() const {
    std::lock_guard lock(mutex_);
    return outputRate_;
}

// Notes the request before start() decides whether a voice is made, so the history also holds
// plays that were dropped for silence or an empty clip.
void AudioSystem::record(const PlayRequest& request) {
    PlayRecord r;
    r.clip = request.clip ? request.clip->name() : std::string();
    r.source = std::string(request.ownerName);
    r.volume = clampVolume(request.volume * request.scale);
    if (Engine::exists()) {
        r.frame = Time::frameCount();
        r.time = Time::unscaledElapsed();
    }
    r.oneShot = request.oneShot;
    {
        std::lock_guard lock(mutex_);
        r.paused = silentLocked();
    }
    if (history_.size() >= kHistoryCap) {
        history_.pop_front();
    }
    history_.push_back(std::move(r));
}

bool AudioSystem::start(const PlayRequest& request) {
    if (!request.clip) {
        Log::warn("'{}' asked to play a sound without a clip", request.ownerName);
        return false;
    }
    record(request);
    if (request.clip->frameCount() == 0) {
        return false;
    }
    // Done before the cap is checked, so a voice that has already ended does not cost a live one
    // its place.
    reapFinished();
    // Without a device nothing reads the samples (time alone moves a voice on), so a clip made
    // on first use is made only once there is something to hear it, and before the mixer's lock
    // is taken, so the audio thread never waits on it.
    const float* data = deviceAttached() ? request.clip->samples().data() : nullptr;
    std::lock_guard lock(mutex_);
    // While silent, a one-shot is dropped, but a main clip still gets a voice, which waits at its
    // start until sound returns.
    if (silentLocked() && request.oneShot) {
        return false;
    }
    // A source has one main voice at most, so playing again replaces it; its one-shots go on.
    if (!request.oneShot) {
        std::erase_if(voices_,
                      [&](const Voice& v) { return v.owner == request.owner && !v.oneShot; });
    }
    // When full, the voice started longest ago makes way, whoever owns it. order grows with each
    // start, so the smallest is the oldest.
    if (static_cast<int>(voices_.size()) >= voiceCap_) {
        auto oldest =
            std::min_element(voices_.begin(), voices_.end(),
                             [](const Voice& a, const Voice& b) { return a.order < b.order; });
        voices_.erase(oldest);
    }
    Voice v;
    v.clip = request.clip;
    v.data = data;
    v.frames = request.clip->frameCount();
    v.clipRate = request.clip->sampleRate();
    v.scale = request.oneShot ? request.scale : 1.0f;
    v.volume = clampVolume(request.volume * v.scale);
    v.pitch = clampPitch(request.pitch);
    v.loop = request.loop && !request.oneShot;
    v.oneShot = request.oneShot;
    v.owner = request.owner;
    v.order = nextOrder_++;
    voices_.push_back(std::move(v));
    return true;
}

void AudioSystem::stopOwner(uint64_t owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.owner == owner; });
}

bool AudioSystem::ownerPlaying(uint64_t owner) const {
    std::lock_guard lock(mutex_);
    // Finished voices can stay in the list until the next clean-up, so they are left out here.
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.owner == owner && !v.finished; });
}

void AudioSystem::updateOwner(uint64_t owner, float volume, float pitch, bool loop) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.owner != owner) {
            continue;
        }
        v.pitch = clampPitch(pitch);
        // A one-shot keeps its own scale: one started at scale 0.5 goes to 0.4 when the source's
        // volume becomes 0.8. The loop flag is not passed to it, so it still ends.
        if (v.oneShot) {
            v.volume = clampVolume(volume * v.scale);
        } else {
            v.volume = clampVolume(volume);
            v.loop = loop;
        }
    }
}

void AudioSystem::stopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

void AudioSystem::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool AudioSystem::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

void AudioSystem::setMuted(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
}

bool AudioSystem::muted() const {
    std::lock_guard lock(mutex_);
    return muted_;
}

void AudioSystem::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = clampVolume(volume);
}

float AudioSystem::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void AudioSystem::setVoiceCap(int cap) {
    int clamped = std::clamp(cap, 1, kMaxVoiceCap);
    if (clamped != cap) {
        Log::warn("Voice cap {} is out of range; using {}", cap, clamped);
    }
    // Locks after the warning, then removes the oldest voices until the rest fit the new cap.
    std::lock_guard lock(mutex_);
    voiceCap_ = clamped;
    voices_.reserve(static_cast<size_t>(voiceCap_));
    while (static_cast<int>(voices_.size()) > voiceCap_) {
        auto oldest =
            std::min_element(voices_.begin(), voices_.end(),
                             [](const Voice& a, const Voice& b) { return a.order < b.order; });
        voices_.erase(oldest);
    }
}

int AudioSystem::voiceCap() const {
    std::lock_guard lock(mutex_);
    return voiceCap_;
}

int AudioSystem::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.finished; }));
}

// Does in one step what mix() does frame by frame. At 44100 Hz, 1/60 s is 735 output frames, which
// moves a 22050 Hz clip by 367.5 samples at pitch 1. The caller must hold the lock.
void AudioSystem::moveOn(Voice& v, double outputFrames) const {
    v.position += outputFrames * v.clipRate / outputRate_ * v.pitch;
    const auto length = static_cast<double>(v.frames);
    if (v.position >= length) {
        if (v.loop) {
            v.position = std::fmod(v.position, length);
        } else {
            v.finished = true;
        }
    }
}

void AudioSystem::advance() {
    // One hold of the lock for both: the mixer waits on it every callback.
    std::lock_guard lock(mutex_);
    // With a device attached, mix() already moves the positions; moving them here as well would
    // make sounds end early.
    if (!silentLocked() && !deviceAttached_ && Engine::exists()) {
        double frames = static_cast<double>(Time::unscaledDelta()) * outputRate_;
        for (Voice& v : voices_) {
            moveOn(v, frames);
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.finished; });
}

void AudioSystem::reapFinished() {
    // Takes the lock itself, so start() calls it before taking its own.
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [](const Voice& v) { return v.finished; });
}

}  // namespace engine
