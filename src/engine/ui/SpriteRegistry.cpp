/*
 * Stores sprite descriptions by name and answers lookups. add repairs bad sizes and borders before
 * storing, so readers can divide by a size without checking it. find is a silent query, while
 * lookup also records each unknown name so that it warns once until clear.
 */
#include "engine/ui/SpriteRegistry.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
bool positive(float v) {
    return std::isfinite(v) && v > 0.0f;
}
float nonNegative(float v) {
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}
}  // namespace

void SpriteRegistry::add(std::string name, SpriteInfo info) {
    if (!positive(info.size.x) || !positive(info.size.y)) {
        Log::warn("sprite '{}' has size {}x{}; using 1x1", name, info.size.x, info.size.y);
        info.size = Vec2(1.0f, 1.0f);
    }
    Vec4 b = info.border;
    info.border = Vec4(nonNegative(b.x), nonNegative(b.y), nonNegative(b.z), nonNegative(b.w));
    // NaN differs from everything, so a NaN border is reported here too.
    if (info.border.x != b.x || info.border.y != b.y || info.border.z != b.z ||
        info.border.w != b.w) {
        Log::warn("sprite '{}' has a negative or invalid border; clamped to zero", name);
    }
    // Must precede the next line, which moves from name.
    reportedMissing_.erase(name);
    sprites_.insert_or_assign(std::move(name), info);
}

const SpriteInfo* SpriteRegistry::find(std::string_view name) const {
    auto it = sprites_.find(name);
    // Points into the map's own entry, so clear leaves earlier results dangling.
    return it == sprites_.end() ? nullptr : &it->second;
}

const SpriteInfo* SpriteRegistry::lookup(std::string_view name) {
    if (const SpriteInfo* s = find(name)) {
        return s;
    }
    if (!name.empty() && reportedMissing_.find(name) == reportedMissing_.end()) {
        reportedMissing_.emplace(name);
        Log::warn("unknown sprite '{}'; drawn as a plain rectangle", name);
    }
    return nullptr;
}

void SpriteRegistry::clear() {
    sprites_.clear();
    reportedMissing_.clear();
}

}  // namespace engine
