/*
 * Keeps components sorted by registry index while they come and go, even mid-walk. A slot holds
 * kNone, an index into items_, or an index into pending_ tagged with kPendingBit. Removal only
 * nulls the entry, so other slots stay valid; additions wait in pending_ until settle() merges
 * them before the next walk.
 */
#include "engine/core/HookList.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {
// Heap order that puts the earliest made on top.
bool HookList::laterMade(const Component* a, const Component* b) {
    return a->registryIndex_ > b->registryIndex_;
}

void HookList::change(Component* c, bool wanted) {
    uint32_t& slot = slotOf(c);
    if (!wanted) {
        if (slot & kPendingBit) {
            pending_[slot & ~kPendingBit] = nullptr;
        } else {
            items_[slot] = nullptr;
            ++holes_;
        }
        slot = kNone;
        return;
    }
    slot = kPendingBit | static_cast<uint32_t>(pending_.size());
    pending_.push_back(c);
    size_t order = orderOf(c);
    // Strict bounds: with walkAt_ 5 and walkEnd_ 9, only orders 6 to 8 join this walk, so the
    // component being visited is not queued again.
    if (walking_ && order > walkAt_ && order < walkEnd_) {
        ahead_.push_back(c);
        std::push_heap(ahead_.begin(), ahead_.end(), laterMade);
    }
}

Component* HookList::nextAhead() {
    std::pop_heap(ahead_.begin(), ahead_.end(), laterMade);
    Component* c = ahead_.back();
    ahead_.pop_back();
    // Put back twice during one walk (out and in again): visited once.
    while (!ahead_.empty() && ahead_.front() == c) {
        std::pop_heap(ahead_.begin(), ahead_.end(), laterMade);
        ahead_.pop_back();
    }
    return c;
}

// With nothing pending, 4 holes in 16 entries are left alone (16 <= 16) and 5 cause a rebuild.
void HookList::settle() {
    // A quarter in holes: the walks that step over them would soon cost more than closing them.
    if (pending_.empty() && holes_ * 4 <= items_.size()) {
        return;
    }
    std::erase(pending_, nullptr);
    std::sort(pending_.begin(), pending_.end(),
              [](const Component* a, const Component* b) { return orderOf(a) < orderOf(b); });
    scratch_.clear();
    scratch_.reserve(items_.size() - holes_ + pending_.size());
    size_t p = 0;
    for (Component* c : items_) {
        if (!c) {
            continue;
        }
        while (p < pending_.size() && orderOf(pending_[p]) < orderOf(c)) {
            scratch_.push_back(pending_[p++]);
        }
        scratch_.push_back(c);
    }
    scratch_.insert(scratch_.end(), pending_.begin() + static_cast<long>(p), pending_.end());
    items_.swap(scratch_);
    // Merging shifted positions and pending slots still carry their bit, so each slot is rewritten
    // before change() indexes with it.
    for (size_t i = 0; i < items_.size(); ++i) {
        slotOf(items_[i]) = static_cast<uint32_t>(i);
    }
    pending_.clear();
    holes_ = 0;
}

}  // namespace engine
