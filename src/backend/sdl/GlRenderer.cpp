/*
 * Draws the engine's mesh renderers for each camera with one program and instanced draws. render()
 * sorts the cameras, gathers the drawable objects once and calls drawCamera() for each camera,
 * which culls, picks detail levels, sorts draw items, turns them into per-instance floats and
 * batches, uploads the floats and issues the batches. Frame calls go through gl_, so they may be
 * recorded, while init() and shutdown() call GL directly and need a current context. init() must
 * succeed before render(). objects_, instances_ and mirroredState_ carry state between the steps.
 */
#include "backend/sdl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace backend {
namespace {

// build() puts the version line in front. A mat4 attribute takes four locations and a mat3 three,
// so iModel fills 3 to 6 and iNormalMat 7 to 9; with iUvShift at 15, all sixteen locations that GL
// guarantees are used.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMat;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iUvRect;
layout(location = 12) in float iUnlit;
layout(location = 13) in float aPart;
layout(location = 14) in vec4 iColor2;
layout(location = 15) in vec4 iUvShift;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vUvRect;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // Few varyings keep software rasterisers fast: a zero normal stands for "unlit", and the
    // texture rectangle is applied here.
    vNormal = iUnlit > 0.5 ? vec3(0.0) : iNormalMat * aNormal;
    // A shifted or tiled texture repeats inside its rectangle, which only the fragment can do;
    // the rest keep the cheaper mapping done here (a negative rectangle says which).
    bool moved = iUvShift != vec4(0.0, 0.0, 1.0, 1.0);
    vUv = moved ? aUv * iUvShift.zw + iUvShift.xy : iUvRect.xy + aUv * iUvRect.zw;
    vUvRect = moved ? iUvRect : vec4(-1.0);
    vColor = aPart > 0.5 ? iColor2 : iColor;
    gl_Position = uViewProj * world;
}
)";

// With ambient 0.4, a camera-facing surface with diffuse 0.5 gets a gain of 2 from keyGain(), so
// its shade is 0.4 + 0.6 * 0.5 * 2 = 1.0. A zero vNormal leaves early with the base colour, before
// it could be divided by its length.
const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vUvRect;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform float uKeyGain;
uniform vec3 uEye;
uniform int uUseTexture;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 base = vColor;
    if (uUseTexture != 0) {
        if (vUvRect.z >= 0.0) {
            // Gradients of the unwrapped coordinates keep the mip level steady across the seam.
            vec2 size = vUvRect.zw;
            base *= textureGrad(uTexture, vUvRect.xy + fract(vUv) * size, dFdx(vUv) * size,
                                dFdy(vUv) * size);
        } else {
            base *= texture(uTexture, vUv);
        }
    }
    // Unlit materials, and meshes without normals, show their colour as it is.
    float len = length(vNormal);
    if (len < 1e-5) {
        fragColor = base;
        return;
    }
    vec3 n = vNormal / len;
    vec3 toEye = normalize(uEye - vWorld);
    // Faces seen from behind (open meshes) light like their front.
    if (dot(n, toEye) < 0.0) {
        n = -n;
    }
    vec3 toLight = -uLightDir;
    float diffuse = max(dot(n, toLight), 0.0);
    // A soft fill from below keeps the shadow side from going flat.
    float fill = 0.18 * max(dot(n, -toLight), 0.0);
    vec3 h = normalize(toLight + toEye);
    float specular = pow(max(dot(n, h), 0.0), 40.0) * 0.28 * step(0.0, diffuse);
    // The key is scaled so a face turned to the camera is fully lit: the faces a player looks
    // at show the material's colour as it is, and only the sides turned away darken.
    float shade = min(uAmbient + fill + (1.0 - uAmbient) * diffuse * uKeyGain, 1.0);
    vec3 lit = base.rgb * shade + uLightColor * specular;
    fragColor = vec4(lit, base.a);
}
)";

// Inverse transpose of the upper 3x3, column-major, for normals under non-uniform scale.
void normalMatrix(const engine::Mat4& m, float out[9], bool& mirrored) {
    float a = m.get(0, 0), b = m.get(0, 1), c = m.get(0, 2);
    float d = m.get(1, 0), e = m.get(1, 1), f = m.get(1, 2);
    float g = m.get(2, 0), h = m.get(2, 1), i = m.get(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    // Expansion along the first row. A negative determinant means the transform mirrors: scale
    // (-1, 1, 1) gives -1, and applyFrontFace() then swaps the winding.
    float det = a * A + b * B + c * C;
    mirrored = det < 0;
    // A transform flattened to no volume would divide by zero; 0 here makes the whole normal
    // matrix zero, and the fragment shader draws such normals unlit.
    float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
    // The cofactor matrix over the determinant is the inverse transpose; column by column.
    const float cof[9] = {A, B, C, D, E, F, G, H, I};
    for (int k = 0; k < 9; ++k) {
        out[k] = cof[k] * inv;
    }
}

// Compares the four values that cannot vary between the instances of one draw. The auto parameters
// let addInstances() compare a Batch with a DrawItem.
bool sameBatch(const auto& a, const auto& b) {
    return a.mesh == b.mesh && a.subMesh == b.subMesh && a.texture == b.texture &&
           a.mirrored == b.mirrored;
}

}  // namespace

GlRenderer::~GlRenderer() {
    shutdown();
}

// Returns false before any buffer is made when the program does not build. The buffer gets only a
// name here; its store comes from drawCamera(), so instanceCapacity_ starts at 0.
bool GlRenderer::init() {
    if (!program_.build("lit mesh", kVertex, kFragment)) {
        return false;
    }
    uViewProj_ = program_.uniform("uViewProj");
    uLightDir_ = program_.uniform("uLightDir");
    uLightColor_ = program_.uniform("uLightColor");
    uAmbient_ = program_.uniform("uAmbient");
    uKeyGain_ = program_.uniform("uKeyGain");
    uEye_ = program_.uniform("uEye");
    uUseTexture_ = program_.uniform("uUseTexture");
    uTexture_ = program_.uniform("uTexture");
    // glUniform1i acts on the bound program, so it is bound first. The sampler's unit stays in the
    // program, so setting it once is enough as long as drawBatches() binds to unit 0.
    program_.use();
    glUniform1i(uTexture_, 0);
    glUseProgram(0);
    glGenBuffers(1, &instanceBuffer_);
    instanceCapacity_ = 0;
    return true;
}

// Handles are zeroed as they are deleted, so the destructor can run this again after an explicit
// call without deleting them twice.
void GlRenderer::shutdown() {
    meshes_.clear();
    runtimeTextures_.clear();
    if (instanceBuffer_) {
        glDeleteBuffers(1, &instanceBuffer_);
        instanceBuffer_ = 0;
    }
    program_.destroy();
}

void GlRenderer::setCulling(bool cullBackFaces, bool frontFacesClockwise) {
    cull_ = cullBackFaces;
    frontClockwise_ = frontFacesClockwise;
}

// keyGain() and the shader take dot products with this direction as cosines, so it must be unit
// length. Clamping ambient keeps the shader's 1 - uAmbient from going negative.
void GlRenderer::setLight(const engine::Vec3& direction, const engine::Color& color,
                          float ambient) {
    lightDir_ = direction.normalized();
    lightColor_ = color;
    ambient_ = std::clamp(ambient, 0.0f, 1.0f);
}

float GlRenderer::keyGain(const engine::Vec3& cameraForward) const {
    // How much of the key a face turned straight at the camera gets; a light from behind the
    // faces is held to a quarter so the gain stays bounded.
    float facing = engine::dot(-lightDir_, -cameraForward.normalized());
    // Facing 1 gives gain 1, 0.5 gives 2, and anything at or below 0.25, negatives included, gives
    // 4.
    return 1.0f / std::max(facing, 0.25f);
}

// Also records what GL was last told, so drawBatches() can skip the call when it would change
// nothing.
void GlRenderer::applyFrontFace(bool mirrored) {
    // A mirroring transform turns every triangle round.
    bool clockwise = frontClockwise_ != mirrored;
    gl_->frontFace(clockwise ? GL_CW : GL_CCW);
    mirroredState_ = mirrored;
}

// Runs once per frame, so all cameras share the result. Renderers without a mesh entry or without
// materials are dropped; drawCamera() counts on both, as it reads them without checking.
void GlRenderer::gatherObjects(engine::Engine& engine) {
    renderers_.clear();
    engine.findAll<engine::MeshRenderer>(renderers_);
    objects_.clear();
    for (engine::MeshRenderer* r : renderers_) {
        const GpuMeshCache::Entry* mesh = meshes_.acquire(r->mesh, frame_);
        if (!mesh || r->materials.empty()) {
            continue;
        }
        ObjectData o;
        o.renderer = r;
        o.mesh = mesh;
        o.model = r->transform().localToWorld();
        normalMatrix(o.model, o.normalMatrix, o.mirrored);
        o.layer = r->gameObject().layer();
        // The world box of the transformed local box (as MeshRenderer::worldBounds() gives it),
        // and the sphere around that.
        const engine::Bounds& b = r->mesh->bounds();
        o.centre = o.model.multiplyPoint3x4(b.center);
        engine::Vec3 half;
        // Absolute matrix elements give the largest reach along each world axis. Extents (1, 1, 1)
        // under scale (2, 1, 1) give half (2, 1, 1) and a radius of sqrt(6), about 2.45.
        for (int row = 0; row < 3; ++row) {
            half[row] = std::fabs(o.model.get(row, 0)) * b.extents.x +
                        std::fabs(o.model.get(row, 1)) * b.extents.y +
                        std::fabs(o.model.get(row, 2)) * b.extents.z;
        }
        o.radius = half.length();
        objects_.push_back(o);
    }
    stats_.renderers = static_cast<int>(objects_.size());
}

// Returns the mesh to draw and sets level to 0 for the full mesh or to the lod index + 1. The
// fallbacks, such as no lods, no fitting one or no cache entry for it, end at o.mesh with level 0.
const GpuMeshCache::Entry* GlRenderer::pickLevel(const ObjectData& o, const engine::Mat4& viewProj,
                                                 float sizeScale, int& level) {
    level = 0;
    const engine::Mesh& full = *o.renderer->mesh;
    if (full.lods.empty()) {
        return o.mesh;
    }
    // Clip w is the view depth under a perspective lens and 1 under an orthographic one, so one
    // formula covers both: diameter * height / (2 * w * tan(fov / 2)), or / (2 * size).
    const engine::Vec3& c = o.centre;
    float w = viewProj.get(3, 0) * c.x + viewProj.get(3, 1) * c.y + viewProj.get(3, 2) * c.z +
              viewProj.get(3, 3);
    if (w <= 1e-4f) {
        // Around or behind the eye: as large as it gets.
        return o.mesh;
    }
    // The diameter in pixels: with height 1000 and element [1][1] equal to 1, a radius of 1 at w
    // 10 covers 1 * 1000 / 10 = 100. The test above has ruled out dividing by zero.
    const float pixels = o.radius * sizeScale / w;
    // A lod whose sub-meshes do not line up with the materials is passed over. Simplest first, so
    // only the levels in the running are made (a lod may be built when it is first asked for).
    int pick = -1;
    // With limits of 200 and 50 pixels, an object of 100 fails the second, passes the first and
    // gets pick 0, level 1.
    for (size_t i = full.lods.size(); i-- > 0;) {
        const engine::MeshLod& lod = full.lods[i];
        if (pixels < lod.belowPixels && lod.mesh() &&
            lod.mesh()->subMeshes.size() == full.subMeshes.size()) {
            pick = static_cast<int>(i);
            break;
        }
    }
    if (pick < 0) {
        return o.mesh;
    }
    // Uploaded the first time it is wanted, then kept like any other mesh.
    const GpuMeshCache::Entry* mesh =
        meshes_.acquire(full.lods[static_cast<size_t>(pick)].mesh(), frame_);
    if (!mesh) {
        return o.mesh;
    }
    level = pick + 1;
    return mesh;
}

void GlRenderer::render(engine::Engine& engine, int width, int height) {
    ++frame_;
    stats_ = Stats{};
    // Dead meshes give their buffers back now and then, not every frame.
    if (frame_ % 120 == 0) {
        meshes_.collect();
        runtimeTextures_.collect();
    }

    gl_->viewport(0, 0, width, height);
    // glClear obeys the write masks and the scissor box, so all three are opened up first; state
    // left by other drawing could otherwise leave parts uncleared.
    gl_->depthMask(GL_TRUE);
    gl_->colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_->disable(GL_SCISSOR_TEST);

    cameras_.clear();
    for (engine::Camera* c : engine::Camera::all()) {
        cameras_.push_back(c);
    }
    // Insertion sort: stable like the enable order wants, and no scratch buffer.
    for (size_t i = 1; i < cameras_.size(); ++i) {
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) {
            std::swap(cameras_[j], cameras_[j - 1]);
        }
    }

    engine::Camera* main = engine::Camera::main();
    hadCamera_ = main != nullptr;
    if (cameras_.empty()) {
        gl_->clearColor(noCameraClear_.r, noCameraClear_.g, noCameraClear_.b, 1.0f);
        gl_->clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view_ = engine::Mat4();
        projection_ = engine::Mat4();
        return;
    }
    gatherObjects(engine);

    gl_->enable(GL_DEPTH_TEST);
    gl_->depthFunc(GL_LEQUAL);
    if (cull_) {
        gl_->enable(GL_CULL_FACE);
        gl_->cullFace(GL_BACK);
    } else {
        gl_->disable(GL_CULL_FACE);
    }
    // Brings GL and mirroredState_ to the same known value, since a frame ends with
    // frontFace(GL_CCW) without updating mirroredState_.
    applyFrontFace(false);
    gl_->useProgram(program_.id());
    gl_->uniform3f(uLightDir_, lightDir_.x, lightDir_.y, lightDir_.z);
    gl_->uniform3f(uLightColor_, lightColor_.r, lightColor_.g, lightColor_.b);
    gl_->uniform1f(uAmbient_, ambient_);

    // The main camera's colour fills the screen even when another camera draws first.
    const engine::Color* clear = main ? &main->clearColor : &cameras_.front()->clearColor;
    for (engine::Camera* cam : cameras_) {
        drawCamera(*cam, clear, height);
        clear = nullptr;
    }
    stats_.cameras = static_cast<int>(cameras_.size());

    gl_->bindVertexArray(0);
    gl_->bindBuffer(GL_ARRAY_BUFFER, 0);
    gl_->useProgram(0);
    gl_->disable(GL_BLEND);
    gl_->depthMask(GL_TRUE);
    gl_->disable(GL_CULL_FACE);
    gl_->frontFace(GL_CCW);

    // Without a main camera both matrices keep their earlier values, while hadCamera_ is false.
    if (main) {
        view_ = main->viewMatrix();
        projection_ = main->projectionMatrix();
    }
}

void GlRenderer::drawCamera(const engine::Camera& cam, const engine::Color* clearColor,
                            int height) {
    if (clearColor) {
        const engine::Color& c = *clearColor;
        gl_->clearColor(c.r, c.g, c.b, 1.0f);
        gl_->clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Later cameras draw over the earlier picture.
        gl_->clear(GL_DEPTH_BUFFER_BIT);
    }
    const engine::Mat4 projection = cam.projectionMatrix();
    engine::Mat4 viewProj = projection * cam.viewMatrix();
    engine::Vec3 eye = cam.transform().position();
    // A sphere of radius r at clip w covers r * sizeScale / w pixels of the screen's height:
    // element [1][1] is 1 / tan(fov / 2), or 1 / size for an orthographic lens.
    const float sizeScale = std::fabs(projection.get(1, 1)) * static_cast<float>(height);
    gl_->uniformMatrix4(uViewProj_, viewProj.data());
    gl_->uniform3f(uEye_, eye.x, eye.y, eye.z);
    gl_->uniform1f(uKeyGain_, keyGain(cam.transform().forward()));

    // The six planes of the view volume, read off the rows of the view-projection matrix; an
    // object whose bounding sphere lies wholly outside one of them is not sent to the GPU.
    std::array<engine::Vec4, 6> planes;
    // A point is inside when x, y and z each lie between -w and w in clip space, so each row added
    // to and taken from the w row gives a pair of planes whose positive side is inside.
    for (int i = 0; i < 3; ++i) {
        engine::Vec4 axis(viewProj.get(i, 0), viewProj.get(i, 1), viewProj.get(i, 2),
                          viewProj.get(i, 3));
        engine::Vec4 w(viewProj.get(3, 0), viewProj.get(3, 1), viewProj.get(3, 2),
                       viewProj.get(3, 3));
        const size_t at = static_cast<size_t>(i) * 2;
        planes[at] = w + axis;
        planes[at + 1] = w - axis;
    }
    // Unit-length normals turn the plane value into a distance that can be compared with a radius.
    for (engine::Vec4& p : planes) {
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 0) {
            p = p / len;
        }
    }
    auto outsideView = [&planes](const engine::Vec3& c, float r) {
        for (const engine::Vec4& p : planes) {
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) {
                return true;
            }
        }
        return false;
    };

    opaque_.clear();
    transparent_.clear();
    for (size_t oi = 0; oi < objects_.size(); ++oi) {
        const ObjectData& o = objects_[oi];
        // Layer 5 is tested with the mask value 32. A layer outside 0 to 31 has no bit, so the
        // mask cannot hide it, and checking the range first keeps the shift valid.
        if (o.layer >= 0 && o.layer < 32 && !(cam.cullingMask & (1 << o.layer))) {
            continue;
        }
        if (outsideView(o.centre, o.radius)) {
            ++stats_.culled;
            continue;
        }
        const auto& mats = o.renderer->materials;
        engine::Vec3 pos = o.model.translation();
        // The squared distance sorts like the true one without a root. It runs to the object's
        // origin, so all its sub-meshes share it.
        float dist = (pos - eye).sqrLength();
        int level = 0;
        const GpuMeshCache::Entry* mesh = pickLevel(o, viewProj, sizeScale, level);
        ++stats_.objectsByLevel[static_cast<size_t>(
            std::min(level, static_cast<int>(stats_.objectsByLevel.size()) - 1))];
        const int subs = static_cast<int>(mesh->subMeshes.size());
        auto material = [&mats](int s) -> const engine::Material& {
            // With fewer materials than sub-meshes the last one repeats: with two materials,
            // sub-mesh 2 uses index 1. gatherObjects() guarantees at least one.
            return mats[std::min<size_t>(static_cast<size_t>(s), mats.size() - 1)];
        };
        int merged = 0;
        for (int s = 0; s < subs; ++s) {
            const engine::Material& m = material(s);
            DrawItem item{mesh, s, 0, o.mirrored, static_cast<int>(oi), &m, &m, {0, 0, 1, 1}, dist};
            resolveTexture(m, item.texture, item.uvRect);
            // An instance carries two colours but only one texture, rectangle, shift and unlit
            // flag, so those must match, and both parts must be opaque to go in the opaque list.
            // Setting merged to subs makes the test below skip the separate draws.
            if (s == 0 && mesh->allParts) {
                // Both parts in one draw when they differ only in colour.
                const engine::Material& m2 = material(1);
                GLuint texture2 = 0;
                float uvRect2[4] = {0, 0, 1, 1};
                resolveTexture(m2, texture2, uvRect2);
                if (m.color.a >= kOpaque && m2.color.a >= kOpaque && m.unlit == m2.unlit &&
                    texture2 == item.texture && m.textureOffset == m2.textureOffset &&
                    m.textureScale == m2.textureScale &&
                    std::memcmp(uvRect2, item.uvRect, sizeof(uvRect2)) == 0) {
                    item.subMesh = kAllParts;
                    item.material2 = &m2;
                    opaque_.push_back(item);
                    merged = subs;
                }
            }
            if (s < merged || mesh->subMeshes[static_cast<size_t>(s)].count == 0 ||
                m.color.a <= 0.0f) {
                continue;
            }
            (m.color.a < kOpaque ? transparent_ : opaque_).push_back(item);
        }
    }
    // Opaque items grouped into batches; see-through ones back to front, batched only where
    // neighbours in that order share a mesh.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        // The first four keys are the ones sameBatch() compares, so items that can share a draw
        // end up side by side. The pointer order itself has no meaning; the object index fixes the
        // order inside a batch.
        if (a.mesh != b.mesh) {
            return a.mesh < b.mesh;
        }
        if (a.subMesh != b.subMesh) {
            return a.subMesh < b.subMesh;
        }
        if (a.texture != b.texture) {
            return a.texture < b.texture;
        }
        if (a.mirrored != b.mirrored) {
            return a.mirrored < b.mirrored;
        }
        return a.object < b.object;
    });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    instances_.clear();
    opaqueBatches_.clear();
    transparentBatches_.clear();
    // Both lists share instances_, opaque first, so one upload serves both and a batch's first
    // instance counts from the start of the whole array.
    addInstances(opaque_, opaqueBatches_);
    addInstances(transparent_, transparentBatches_);
    if (instances_.empty()) {
        return;
    }
    size_t bytes = instances_.size() * sizeof(float);
    gl_->bindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (bytes > instanceCapacity_) {
        // Grows in steps so a slowly filling board does not reallocate every frame.
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    }
    // A fresh store each frame (orphaning): the driver may still be reading last frame's.
    gl_->bufferStorage(GL_ARRAY_BUFFER, instanceCapacity_, GL_DYNAMIC_DRAW);
    gl_->bufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());

    gl_->disable(GL_BLEND);
    gl_->depthMask(GL_TRUE);
    drawBatches(opaqueBatches_);
    if (!transparentBatches_.empty()) {
        gl_->enable(GL_BLEND);
        gl_->blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // See-through surfaces are still tested against depth but do not write it, so they do not
        // hide each other.
        gl_->depthMask(GL_FALSE);
        drawBatches(transparentBatches_);
        // Must be on again before the next camera, whose depth clear would otherwise do nothing.
        gl_->depthMask(GL_TRUE);
        gl_->disable(GL_BLEND);
    }
}

// Fills its outputs only when a texture is found, so the caller presets texture 0 and the full
// rectangle. A runtime texture wins over a named one and keeps the preset rectangle; a failed
// lookup leaves the item untextured.
void GlRenderer::resolveTexture(const engine::Material& m, GLuint& texture, float uvRect[4]) {
    TextureRef tex;
    if (m.runtimeTexture) {
        texture = runtimeTextures_.acquire(m.runtimeTexture);
    } else if (!m.texture.empty() && textures_ && textures_(m.texture, tex) && tex.texture != 0) {
        texture = tex.texture;
        std::memcpy(uvRect, tex.uvRect, sizeof(tex.uvRect));
    }
}

void GlRenderer::addInstances(const std::vector<DrawItem>& items, std::vector<Batch>& batches) {
    for (const DrawItem& item : items) {
        // The floats appended below come to 16 + 9 + 4 + 4 + 1 + 4 + 4 = 42, and kInstanceFloats
        // has to equal that for the index to be right. Their order has to match the attributes
        // bindInstances() sets up.
        size_t index = instances_.size() / GpuMeshCache::kInstanceFloats;
        // Only the last batch is compared, which keeps the drawing order: see-through items with
        // meshes A, B, A give three batches, not two.
        if (batches.empty() || !sameBatch(batches.back(), item)) {
            batches.push_back(
                Batch{item.mesh, item.subMesh, item.texture, item.mirrored, index, 0});
        }
        ++batches.back().count;

        const ObjectData& o = objects_[static_cast<size_t>(item.object)];
        const engine::Color& c = item.material->color;
        instances_.insert(instances_.end(), o.model.data(), o.model.data() + 16);
        instances_.insert(instances_.end(), o.normalMatrix, o.normalMatrix + 9);
        instances_.insert(instances_.end(), {c.r, c.g, c.b, c.a});
        instances_.insert(instances_.end(), item.uvRect, item.uvRect + 4);
        instances_.push_back(item.material->unlit ? 1.0f : 0.0f);
        // material2 is the same material as the first except in a merged draw; the vertex shader
        // takes this colour where aPart is above 0.5.
        const engine::Color& c2 = item.material2->color;
        instances_.insert(instances_.end(), {c2.r, c2.g, c2.b, c2.a});
        const engine::Material& m = *item.material;
        instances_.insert(instances_.end(), {m.textureOffset.x, m.textureOffset.y, m.textureScale.x,
                                             m.textureScale.y});
    }
}

void GlRenderer::drawBatches(const std::vector<Batch>& batches) {
    GLuint boundTexture = 0;
    bool textured = false;
    // Makes the uniform agree with textured, which starts out false on each call.
    gl_->uniform1i(uUseTexture_, 0);
    for (const Batch& b : batches) {
        gl_->bindVertexArray(b.mesh->vao);
        // The draw call has no argument for a first instance, so the batch's start goes to the
        // instance attributes instead. Attribute pointers belong to the bound vertex array, so
        // that is bound first.
        GpuMeshCache::bindInstances(*gl_, instanceBuffer_, b.first);
        if (b.mirrored != mirroredState_) {
            applyFrontFace(b.mirrored);
        }
        if ((b.texture != 0) != textured) {
            textured = b.texture != 0;
            gl_->uniform1i(uUseTexture_, textured ? 1 : 0);
        }
        if (textured && b.texture != boundTexture) {
            gl_->activeTexture(GL_TEXTURE0);
            gl_->bindTexture(GL_TEXTURE_2D, b.texture);
            boundTexture = b.texture;
        }
        const GpuMeshCache::Range& r = b.subMesh == kAllParts
                                           ? *b.mesh->allParts
                                           : b.mesh->subMeshes[static_cast<size_t>(b.subMesh)];
        // The range starts at an index number, which becomes bytes: first 36 gives offset 144.
        gl_->drawElementsInstanced(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                                   static_cast<size_t>(r.first) * sizeof(uint32_t), b.count);
        ++stats_.drawCalls;
        stats_.instances += b.count;
        stats_.triangles += r.count / 3 * b.count;
    }
}

}  // namespace backend
