#pragma once
// What the component-copy, texture, tween and wait helpers of Extensions need in its header.

#include <cmath>
#include <functional>
#include <map>

#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
class Camera;
class Component;
class GameObject;
struct Color;
struct Mat4;
}  // namespace engine

namespace framework::detail {

// Orders wait durations so that every NaN is one key after all numbers, and 0 and -0 are one
// key: a NaN key under plain < would look equal to every duration and hand out the wrong wait.
struct WaitKeyOrder {
    bool operator()(float a, float b) const {
        if (std::isnan(a)) {
            return false;
        }
        return std::isnan(b) || a < b;
    }
};

using WaitMap = std::map<float, engine::SecondsWait, WaitKeyOrder>;

}  // namespace framework::detail
