#include "engine/render/Mesh.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace engine {

// mesh is written before made is set with release order, so a thread that sees made as true may
// read mesh without the lock.
struct MeshLod::State {
    std::mutex mutex;
    std::atomic<bool> made = false;
    Maker make;
    std::shared_ptr<const Mesh> mesh;
};

MeshLod::MeshLod(std::shared_ptr<State> state, float belowPixels)
    : belowPixels(belowPixels), state_(std::move(state)) {}

MeshLod::MeshLod(float belowPixels, std::shared_ptr<const Mesh> mesh)
    : MeshLod(std::make_shared<State>(), belowPixels) {
    state_->mesh = std::move(mesh);
    state_->made.store(true, std::memory_order_release);
}

MeshLod MeshLod::deferred(float belowPixels, Maker make) {
    auto state = std::make_shared<State>();
    state->make = std::move(make);
    return MeshLod(std::move(state), belowPixels);
}

const std::shared_ptr<const Mesh>& MeshLod::mesh() const {
    State& s = *state_;
    if (!s.made.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Another thread may have finished while this one waited for the lock, so the flag is
        // checked again.
        if (!s.made.load(std::memory_order_relaxed)) {
            s.mesh = s.make ? s.make() : nullptr;
            // Dropping the maker frees whatever it captured. A throw above skips this line and the
            // flag, which leaves the maker in place for another try.
            s.make = nullptr;
            s.made.store(true, std::memory_order_release);
        }
    }
    return s.mesh;
}

bool MeshLod::made() const {
    return state_->made.load(std::memory_order_acquire);
}

size_t Mesh::triangleCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes) {
        n += s.size() / 3;
    }
    return n;
}

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        bounds_ = Bounds();
    } else {
        Vec3 lo = positions[0], hi = positions[0];
        for (const Vec3& p : positions) {
            lo = min(lo, p);
            hi = max(hi, p);
        }
        bounds_ = Bounds::fromMinMax(lo, hi);
    }
    markChanged();
}

void Mesh::recalculateNormals() {
    normals.assign(positions.size(), Vec3());
    for (const auto& s : subMeshes) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vec3& a = positions[s[i]];
            const Vec3& b = positions[s[i + 1]];
            const Vec3& c = positions[s[i + 2]];
            // Left-handed, clockwise front faces seen from outside.
            Vec3 n = cross(b - a, c - a);
            normals[s[i]] += n;
            normals[s[i + 1]] += n;
            normals[s[i + 2]] += n;
        }
    }
    for (Vec3& n : normals) {
        n = normalized(n);
    }
    markChanged();
}

}  // namespace engine
