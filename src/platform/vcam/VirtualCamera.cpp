/*
 * Lists the enabled cameras of an engine, picks the one that wins, and computes each camera's
 * state. Enabling lists and stamps a camera; disabling or destroying takes it off the list. An
 * update fills state_ stage by stage, and extensions amend it in place, so later stages build on
 * their changes.
 */
#include "platform/vcam/VirtualCamera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "platform/vcam/CameraExtension.h"
#include "platform/vcam/CameraNoise.h"

namespace platform::vcam {

// Enabled rig cameras of one engine, kept per engine so tests with their own engines stay apart.
struct VirtualCamera::Registry : engine::EngineModule {
    std::vector<VirtualCamera*> cameras;
    // Starts above the 0 a camera holds before it is first enabled.
    unsigned long nextStamp = 1;
};

namespace {
const std::vector<VirtualCamera*> kNone;
}  // namespace

// Copies settings only: the copy gets its own stamp and place in the list when it is enabled.
VirtualCamera::VirtualCamera(const VirtualCamera& o)
    : ComponentOf(o),
      priority(o.priority),
      lens(o.lens),
      follow(o.follow),
      followOffset(o.followOffset),
      lookAt(o.lookAt) {}

// The reference is to the live list, so enabling or disabling a camera while looping over it
// changes it underfoot.
const std::vector<VirtualCamera*>& VirtualCamera::all() {
    if (!engine::Engine::exists()) {
        return kNone;
    }
    Registry* r = engine::Engine::get().findModule<Registry>();
    return r ? r->cameras : kNone;
}

VirtualCamera* VirtualCamera::highestPriority() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : all()) {
        if (!c->activeAndEnabled()) {
            continue;
        }
        // With (priority, stamp) pairs (10, 3), (10, 5) and (11, 1), the last wins; without it,
        // (10, 5) does.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->stamp_ > best->stamp_)) {
            best = c;
        }
    }
    return best;
}

void VirtualCamera::moveToTopOfPrioritySubqueue() {
    stamp_ = engine::Engine::get().module<Registry>().nextStamp++;
}

void VirtualCamera::onCreate() {
    const engine::Engine& e = engine::Engine::get();
    if (e.screenHeight() > 0) {
        lens.aspect = static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight());
    }
    // Seeds the state, so state() has a usable pose before the first update; the aspect must be
    // set first to be copied along.
    state_.lens = lens;
    state_.rawPosition = transform().position();
    state_.rawOrientation = transform().rotation();
}

void VirtualCamera::onEnable() {
    auto& r = engine::Engine::get().module<Registry>();
    if (std::find(r.cameras.begin(), r.cameras.end(), this) == r.cameras.end()) {
        r.cameras.push_back(this);
    }
    stamp_ = r.nextStamp++;
}

void VirtualCamera::onDisable() {
    if (!engine::Engine::exists()) {
        return;
    }
    if (Registry* r = engine::Engine::get().findModule<Registry>()) {
        std::erase(r->cameras, this);
    }
}

void VirtualCamera::onDestroy() {
    VirtualCamera::onDisable();
}

CameraNoise* VirtualCamera::noise() const {
    return getComponent<CameraNoise>();
}

void VirtualCamera::callExtensions(Stage stage, float deltaTime) {
    // Checked at each call, since an extension called earlier may have disabled or destroyed a
    // later one.
    for (CameraExtension* x : extensions_) {
        if (x->alive() && x->enabled()) {
            x->postPipelineStage(*this, stage, state_, deltaTime);
        }
    }
}

void VirtualCamera::updateState(float deltaTime) {
    // Extensions may come and go between frames; the list keeps its room, so this allocates only
    // when more of them sit here than ever before.
    extensions_.clear();
    gameObject().getComponents(extensions_);

    // Start afresh each update: noise adds to the corrections, so leftovers would pile up.
    state_.lens = lens;
    state_.positionCorrection = engine::Vec3::zero();
    state_.orientationCorrection = engine::Quat::identity();

    state_.rawPosition = follow ? follow->position() + followOffset : transform().position();
    // Extensions called here still see the previous update's raw orientation; the aim stage sets
    // the new one.
    callExtensions(Stage::Body, deltaTime);

    if (lookAt) {
        engine::Vec3 d = lookAt->position() - state_.rawPosition;
        // A target within 0.00001 units gives no usable direction, so the object's own rotation
        // stands in.
        state_.rawOrientation =
            d.sqrLength() > 1e-10f ? engine::Quat::lookRotation(d) : transform().rotation();
    } else {
        state_.rawOrientation = transform().rotation();
    }
    callExtensions(Stage::Aim, deltaTime);

    if (CameraNoise* n = noise(); n && n->activeAndEnabled()) {
        n->apply(state_, deltaTime);
    }
    callExtensions(Stage::Noise, deltaTime);

    callExtensions(Stage::Finalize, deltaTime);
}

}  // namespace platform::vcam
