#include "engine/core/Ref.h"

namespace engine {

CloneContext::CloneContext() : previous_(active_) {
    active_ = this;
}

CloneContext::~CloneContext() {
    active_ = previous_;
}

void CloneContext::map(const void* original, void* copy, std::shared_ptr<LifeToken> token) {
    map_[original] = Target{copy, std::move(token)};
}

void CloneContext::remapAll() {
    for (RefBase* r : refs_) {
        auto it = map_.find(r->ptr_);
        if (it != map_.end()) {
            r->ptr_ = it->second.ptr;
            r->token_ = it->second.token;
        }
    }
}

}  // namespace engine
