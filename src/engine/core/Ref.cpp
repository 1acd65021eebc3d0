#include "engine/core/Ref.h"

#include <algorithm>

namespace engine {
std::shared_ptr<LifeToken> makeLifeToken() {
    return std::allocate_shared<LifeToken>(BlockAllocator<LifeToken>{});
}

// What the last outermost clone left: its emptied set and map, capacity kept.
CloneContext::RefSet& CloneContext::spareRefs() {
    static RefSet spare;
    return spare;
}

std::vector<CloneContext::Target>& CloneContext::spareMap() {
    static std::vector<Target> spare;
    return spare;
}

CloneContext::CloneContext() : previous_(active_) {
    if (!previous_) {
        refs_.swap(spareRefs());
        map_.swap(spareMap());
    }
    active_ = this;
}

CloneContext::~CloneContext() {
    active_ = previous_;
    if (!previous_) {
        refs_.clear();
        map_.clear();
        refs_.swap(spareRefs());
        map_.swap(spareMap());
    }
}

void CloneContext::remapAll() {
    auto retarget = [](RefBase* r, const Target& t) {
        r->ptr_ = t.ptr;
        r->token_ = *t.token;
    };
    // Originals are mapped once each, so a search finds the one entry either way; a clone of a
    // few objects holding a few handles is searched straight through.
    constexpr size_t kStraight = 256;
    if (refs_.size() * map_.size() <= kStraight) {
        for (RefBase* r : refs_) {
            for (const Target& t : map_) {
                if (t.original == r->ptr_) {
                    retarget(r, t);
                    break;
                }
            }
        }
        return;
    }
    std::sort(map_.begin(), map_.end(),
              [](const Target& a, const Target& b) {
                  return std::less<const void*>{}(a.original, b.original);
              });
    for (RefBase* r : refs_) {
        auto it = std::lower_bound(
            map_.begin(), map_.end(), r->ptr_,
            [](const Target& t, const void* p) { return std::less<const void*>{}(t.original, p); });
        if (it != map_.end() && it->original == r->ptr_) {
            retarget(r, *it);
        }
    }
}

}  // namespace engine
