#pragma once
// Keyframed motion of transform properties (of an object or of children by path), sampled with
// linear interpolation; a looping clip repeats over its length, others hold their last key.

#include <string>
#include <vector>

#include "engine/math/Vec3.h"

namespace engine {

class AnimClip {
  public:
    enum class Property { LocalPosition, LocalScale, LocalEulerAngles };

    struct Key {
        float time = 0;
        Vec3 value;
    };

    struct Track {
        std::string path;  // child path from the animated object ("a/b"); empty for the object
        Property property = Property::LocalPosition;
        std::vector<Key> keys;  // sorted by time
        // Holds the first key before it and the last key after it.
        Vec3 sample(float time) const;
    };

    std::string name;
    bool loop = false;
    std::vector<Track> tracks;

    AnimClip() = default;
    explicit AnimClip(std::string clipName, bool looping = false)
        : name(std::move(clipName)), loop(looping) {}

    // Adds a track; keys are sorted by time. A track without keys is ignored with a warning.
    AnimClip& add(Property property, std::vector<Key> keys, std::string path = {});
    // A clip that holds one pose: one key per property.
    static AnimClip pose(std::string clipName, Property property, const Vec3& value);

    // Time of the last key over all tracks.
    float length() const;
    // Maps time since the state started onto the clip's own time (wrapping when looping).
    float clipTime(float time) const;
};

}  // namespace engine
