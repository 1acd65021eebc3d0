#include "engine/render/models/ThreadSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * MathUtil::kPi;

// Crest height for a phase in [0, 1): 0 at the root, 1 on the crest.
float crest(float phase, bool rounded) {
    if (rounded) {
        return 0.5f - 0.5f * std::cos(phase * kTwoPi);
    }
    float tri = 1.0f - std::fabs(2.0f * phase - 1.0f);
    return MathUtil::clamp01(1.6f * tri - 0.3f);
}

}  // namespace

float ThreadSurface::radiusAt(const ThreadShape& s, float y, float angle) {
    // The phase runs along the helix, so a crest climbs one pitch per turn.
    float turns = (y - s.bottomY) / s.pitch - angle / kTwoPi;
    float phase = turns - std::floor(turns);
    float weight = 1.0f;
    if (s.fadeTop > 0.0f) {
        weight = std::min(weight, MathUtil::clamp01((s.topY - y) / s.fadeTop));
    }
    if (s.fadeBottom > 0.0f) {
        weight = std::min(weight, MathUtil::clamp01((y - s.bottomY) / s.fadeBottom));
    }
    float r = s.coreRadius + s.depth * weight * crest(phase, s.rounded);
    if (s.tipLength > 0.0f) {
        float t = MathUtil::clamp01((y - s.bottomY) / s.tipLength);
        // Above the tip the factor is exactly 1.
        if (t < 1.0f) {
            r *= std::pow(t, 0.8f);
        }
    }
    return r;
}

void ThreadSurface::build(MeshBuilder& builder, const ThreadShape& shape) {
    if (shape.pitch <= 0.0f || shape.topY <= shape.bottomY) {
        return;
    }
    // Rows follow the helix (each climbs one pitch per turn) so crests lie along grid lines
    // instead of zig-zagging across them; heights are clamped to the shaft at both ends.
    const int perTurn = std::max(2, shape.rowsPerTurn);
    const float rowStep = shape.pitch / perTurn;
    const float span = shape.topY - shape.bottomY + shape.pitch;
    const int rows = static_cast<int>(std::ceil(span / rowStep));
    const float startY = shape.bottomY - shape.pitch;
    auto height = [&](float u, float v) { return startY + v * rows * rowStep + u * shape.pitch; };
    // The direction out from the axis at a column's angle.
    LastValue across([](float u) {
        float angle = u * kTwoPi;
        return Vec3(std::cos(angle), 0.0f, std::sin(angle));
    });
    auto point = [&](float u, float v) {
        const Vec3& out = across(u);
        float y = std::clamp(height(u, v), shape.bottomY, shape.topY);
        float r = radiusAt(shape, y, u * kTwoPi);
        return Vec3(r * out.x, y, r * out.z);
    };
    auto outward = [&](float u, float) { return across(u); };
    builder.addSurface(std::max(3, shape.segments), rows, point, outward);
}

}  // namespace engine
