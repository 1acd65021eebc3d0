/*
 * Stores keyframed tracks and answers what value a track has at a given moment. add() sorts the
 * keys, which sample() relies on for its search, while length() and clipTime() map a running clock
 * onto the clip. A caller passes its clock through clipTime() first and hands the result to each
 * track's sample().
 */
#include "engine/anim/AnimClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

Vec3 AnimClip::Track::sample(float time) const {
    if (keys.empty()) {
        return {};
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // Finds the first key strictly later than time. The early returns guarantee a key on both
    // sides: with keys at 1 and 3, time 1.5 gives t = 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float t = span > 0 ? (time - prev->time) / span : 1.0f;
    return lerpUnclamped(prev->value, next->value, t);
}

AnimClip& AnimClip::add(Property property, std::vector<Key> keys, std::string path) {
    if (keys.empty()) {
        Log::warn("Animation clip '{}' got a track without keys; ignored", name);
        return *this;
    }
    // A stable sort keeps keys of equal time in the order given, so a deliberate jump keeps its
    // direction.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    tracks.push_back({std::move(path), property, std::move(keys)});
    return *this;
}

AnimClip AnimClip::pose(std::string clipName, Property property, const Vec3& value) {
    AnimClip clip(std::move(clipName));
    clip.add(property, {{0, value}});
    return clip;
}

float AnimClip::length() const {
    float len = 0;
    for (const Track& t : tracks) {
        if (!t.keys.empty()) {
            len = std::max(len, t.keys.back().time);
        }
    }
    return len;
}

float AnimClip::clipTime(float time) const {
    float len = length();
    // A clip of zero length, such as a single-key pose, has nothing to wrap, and fmod by zero
    // would give NaN.
    if (!loop || len <= 0) {
        return time;
    }
    float wrapped = std::fmod(time, len);
    // fmod keeps the sign of time: with length 2, -0.5 becomes 1.5.
    return wrapped < 0 ? wrapped + len : wrapped;
}

}  // namespace engine
