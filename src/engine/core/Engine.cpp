#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <typeinfo>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/NullBackend.h"

namespace engine {
namespace {
constexpr int kMaxFixedStepsPerFrame = 8;
// Hooks that make objects while the engine shuts down get this many more rounds of destruction.
constexpr int kShutdownRounds = 4;
constexpr size_t kChildrenReserved = 4;
}  // namespace

Engine::Engine(Backend* backend)
    : active_(std::make_unique<Scene>(0, "Untitled")),
      persistent_(std::make_unique<Scene>(kPersistentScene, "Persistent")),
      previous_(current_) {
    setBackend(backend);
    current_ = this;
}

Engine::~Engine() {
    // Everything still alive gets its disable and destroy hooks, as on a scene unload.
    for (size_t mi = 0; mi < modules_.size(); ++mi) {
        modules_[mi]->sceneUnloading();
    }
    for (int round = 0; round < kShutdownRounds; ++round) {
        std::vector<GameObject*> roots = persistent_->roots_;
        roots.insert(roots.end(), active_->roots_.begin(), active_->roots_.end());
        if (roots.empty()) {
            break;
        }
        for (GameObject* r : roots) {
            destroyHierarchy(r);
        }
    }
    if (sceneRequest_) {
        sceneRequest_->state_ = SceneLoadOp::State::Cancelled;
    }
    for (auto& e : routines_) {
        if (e.handle) {
            e.handle.destroy();
        }
    }
    for (auto& e : newRoutines_) {
        if (e.handle) {
            e.handle.destroy();
        }
    }
    objects_.clear();
    modules_.clear();
    current_ = previous_;
}

void Engine::setBackend(Backend* b) {
    if (b) {
        backend_ = b;
        ownedBackend_.reset();
    } else {
        ownedBackend_ = std::make_unique<NullBackend>();
        backend_ = ownedBackend_.get();
    }
}

size_t Engine::componentCount() const {
    return static_cast<size_t>(std::count_if(components_.begin(), components_.end(),
                                             [](Component* c) { return c != nullptr; }));
}

// ---------------------------------------------------------------- frame

void Engine::frame() {
    // Read even while paused, so the backend's clock does not count the pause as one long frame.
    float dt = backend_->frameDelta();
    if (paused_) {
        backend_->pollInput(input_);
        if (paused_) {
            backend_->waitWhilePaused();
        }
        return;
    }

    // (1) The scene request, once it has waited its frames.
    if (sceneRequest_ && ++sceneRequest_->framesWaited_ >= sceneRequest_->framesToWait_) {
        applySceneLoad();
    }

    // (2) Input, and the clocks once it is clear the frame goes on.
    backend_->pollInput(input_);
    if (paused_) {
        return;
    }
    time_.unscaledDelta = dt;
    time_.delta = dt * time_.scale;
    time_.elapsed += time_.delta;
    time_.unscaledElapsed += dt;
    ++time_.frameCount;
    input_.sample();
    // By index, re-reading the size: a module made inside a step takes its step this frame.
    for (size_t mi = 0; mi < moduleSteps_[kAfterInputStep].size(); ++mi) {
        moduleSteps_[kAfterInputStep][mi]->afterInput();
    }

    // (3) First-frame hooks, all before any per-frame hook of this frame. Components added by
    // first-frame hooks wait for the next frame.
    if (!firstFrameList_.empty()) {
        firstFrameList_.walk(components_.size(), [this](Component* c) {
            // A component whose batch failed before its enable hook stays dormant.
            if (!c->started_ && c->created_ && c->enabledNotified_ && c->activeAndEnabled()) {
                c->started_ = true;
                relist(c);
                c->onFirstFrame();
            }
        });
    }

    // (4) Fixed steps of scaled time, physics after each.
    fixedAccumulator_ += time_.delta;
    int steps = 0;
    while (fixedAccumulator_ >= Time::kFixedStep - 1e-6 && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= Time::kFixedStep;
        ++steps;
        time_.fixedElapsed += Time::kFixedStep;
        time_.inFixedStep = true;
        fixedStepList_.walk(components_.size(), [](Component* c) {
            if (c->runsHooks()) {
                c->onFixedStep();
            }
        });
        for (size_t mi = 0; mi < moduleSteps_[kFixedStepStep].size(); ++mi) {
            moduleSteps_[kFixedStepStep][mi]->afterFixedStep(Time::kFixedStep);
        }
        time_.inFixedStep = false;
    }
    if (steps == kMaxFixedStepsPerFrame) {
        fixedAccumulator_ = 0;  // a long stall: drop the backlog rather than spiral
    }

    // (5) Per-frame hooks in creation order.
    frameList_.walk(components_.size(), [](Component* c) {
        if (c->runsHooks()) {
            c->onFrame();
        }
    });

    // (6) Delayed routines and queued callbacks.
    runRoutines();

    // (7) Tweens.
    for (size_t mi = 0; mi < moduleSteps_[kAdvanceStep].size(); ++mi) {
        moduleSteps_[kAdvanceStep][mi]->advance();
    }

    // (8) Late hooks.
    lateFrameList_.walk(components_.size(), [](Component* c) {
        if (c->runsHooks()) {
            c->onLateFrame();
        }
    });
    for (size_t mi = 0; mi < moduleSteps_[kBeforeDrawStep].size(); ++mi) {
        moduleSteps_[kBeforeDrawStep][mi]->beforeDraw();
    }

    // (9) Draw.
    backend_->draw(*this);

    // (10) Pending destructions; hooks may queue more.
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        std::vector<Ref<GameObject>> objs;
        objs.swap(pendingObjects_);
        for (const auto& o : objs) {
            destroyHierarchy(o.get());
        }
        std::vector<Ref<Component>> comps;
        comps.swap(pendingComponents_);
        for (const auto& c : comps) {
            destroyComponentNow(c.get());
        }
    }
    compact();
    backend_->endFrame(0);
}

void Engine::listModule(EngineModule& m, unsigned steps) {
    for (int step = 0; step < kStepCount; ++step) {
        if (steps & (1u << step)) {
            moduleSteps_[step].push_back(&m);
        }
    }
}

void Engine::runFrames(int n) {
    for (int i = 0; i < n; ++i) {
        frame();
    }
}

void Engine::run() {
    while (!Application::quitRequested() && !backend_->quitRequested()) {
        frame();
    }
    broadcastQuit();
}

// ---------------------------------------------------------------- scenes

void Engine::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
    builders_[buildIndex] = {std::move(name), std::move(builder)};
}

bool Engine::hasScene(int buildIndex) const {
    return builders_.count(buildIndex) > 0;
}

void Engine::loadScene(int buildIndex) {
    requestScene(std::shared_ptr<SceneLoadOp>(new SceneLoadOp(buildIndex, 1)));
}

std::shared_ptr<SceneLoadOp> Engine::loadSceneInBackground(int buildIndex, int frames) {
    auto op = std::shared_ptr<SceneLoadOp>(new SceneLoadOp(buildIndex, frames));
    requestScene(op);
    return op;
}

void Engine::requestScene(const std::shared_ptr<SceneLoadOp>& op) {
    if (!hasScene(op->buildIndex_)) {
        Log::error("Scene {} is not registered; load ignored", op->buildIndex_);
        op->state_ = SceneLoadOp::State::Cancelled;
        return;
    }
    if (sceneRequest_) {
        Log::info("The load of scene {} is replaced by a later load of scene {}",
                  sceneRequest_->buildIndex_, op->buildIndex_);
        sceneRequest_->state_ = SceneLoadOp::State::Cancelled;
    }
    sceneRequest_ = op;
}

void Engine::applySceneLoad() {
    // Taken off first: a request made by the hooks below is for the next frame.
    std::shared_ptr<SceneLoadOp> op = std::move(sceneRequest_);
    const int index = op->buildIndex_;
    auto& [name, builder] = builders_.at(index);
    // The incoming scene exists while the outgoing one is torn down, so objects that unload
    // hooks make land in it; the active scene stays the outgoing one until it is empty.
    incoming_ = std::make_unique<Scene>(index, name);
    for (size_t mi = 0; mi < modules_.size(); ++mi) {
        modules_[mi]->sceneUnloading();
    }
    std::vector<GameObject*> roots = active_->roots_;
    for (GameObject* r : roots) {
        destroyHierarchy(r);
    }
    // Destructions the unload hooks asked for stay queued for the end of this frame.
    compact();
    active_ = std::move(incoming_);
    try {
        DeferCreation defer;
        builder(*active_);
        defer.end();
    } catch (...) {
        op->state_ = SceneLoadOp::State::Cancelled;
        throw;
    }
    op->state_ = SceneLoadOp::State::Loaded;
}

void Engine::addRoot(Scene& scene, GameObject* obj) {
    obj->scene_ = &scene;
    scene.roots_.push_back(obj);
}

void Engine::removeRoot(GameObject* obj) {
    // A root is listed once. An unloading scene's roots go first to last, so the one looked for
    // is at the front.
    if (Scene* s = obj->scene_) {
        auto it = std::find(s->roots_.begin(), s->roots_.end(), obj);
        if (it != s->roots_.end()) {
            s->roots_.erase(it);
        }
    }
    obj->scene_ = nullptr;
}

void Engine::keepAcrossLoads(GameObject* obj) {
    if (!obj) {
        return;
    }
    GameObject* root = &obj->transform().root()->gameObject();
    if (root->scene_ == persistent_.get()) {
        return;
    }
    removeRoot(root);
    addRoot(*persistent_, root);
}

// ---------------------------------------------------------------- objects

GameObject* Engine::createObject(std::string name, Transform* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    raw->arenaIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
    if (parent) {
        raw->transform_.parent_ = parent;
        auto& siblings = parent->children_;
        if (siblings.capacity() == 0) {
            // A parent mostly has a few children: room for them at once, not a growth per child.
            siblings.reserve(kChildrenReserved);
        }
        siblings.push_back(&raw->transform_);
        ++Transform::childrenAdded_;
        parent->markChanged();
        raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    } else {
        addRoot(incoming_ ? *incoming_ : *active_, raw);
    }
    return raw;
}

void Engine::registerComponent(Component* c) {
    if (!c->hooksKnown_) {
        c->hooks_ = static_cast<std::uint8_t>(Component::overriddenHooks(*c));
        c->hooksKnown_ = true;
    }
    c->registryIndex_ = components_.size();
    components_.push_back(c);
}

void Engine::relist(Component* c) {
    if (!c->hooks_) {
        return;  // a class without frame hooks is on no list, ever
    }
    const bool on = c->activeAndEnabled();
    const bool runs = c->started_ && on;  // as runsHooks, and alive
    firstFrameList_.set(c, c->hooks_ && !c->started_ && c->created_ && c->enabledNotified_ && on);
    fixedStepList_.set(c, runs && (c->hooks_ & (1u << Component::kFixedStepList)));
    frameList_.set(c, runs && inFramePass(*c));
    lateFrameList_.set(c, runs && (c->hooks_ & (1u << Component::kLateFrameList)));
}

bool Engine::inFramePass(const Component& c) {
    return (c.hooks_ & (1u << Component::kFrameList)) && !c.frameHookIdle_;
}

void Engine::setFrameHookIdle(Component* c, bool idle) {
    if (c->frameHookIdle_ != idle) {
        c->frameHookIdle_ = idle;
        // Only the per-frame pass depends on it; the other lists stand as they are.
        frameList_.set(c, c->started_ && c->activeAndEnabled() && inFramePass(*c));
    }
}

void Engine::delist(Component* c) {
    if (!c->hooks_) {
        return;
    }
    firstFrameList_.set(c, false);
    fixedStepList_.set(c, false);
    frameList_.set(c, false);
    lateFrameList_.set(c, false);
}

void Engine::unregisterComponent(Component* c) {
    size_t i = c->registryIndex_;
    if (i < components_.size() && components_[i] == c) {
        components_[i] = nullptr;
        needsCompact_ = true;
    }
    // Lists that hold plain pointers must not outlive the component; it is dead, so it leaves
    // every pass.
    delist(c);
    if (c->queuedCreate_ && c->deferredSlot_ < deferred_.size() &&
        deferred_[c->deferredSlot_] == c) {
        deferred_[c->deferredSlot_] = nullptr;
    }
}

void Engine::componentBecameActive(Component* c) {
    if (cloning_) {
        return;  // the clone runs its own creation hooks once handles are remapped
    }
    if (deferDepth_ > 0) {
        if (!c->queuedCreate_) {
            c->queuedCreate_ = true;
            c->deferredSlot_ = static_cast<std::uint32_t>(deferred_.size());
            deferred_.push_back(c);
        }
        return;
    }
    c->runCreate();
    c->runEnable();
}

Engine::DeferCreation::DeferCreation()
    : engine_(&Engine::get()), exceptionsAtStart_(std::uncaught_exceptions()) {
    ++engine_->deferDepth_;
}

Engine::DeferCreation::~DeferCreation() noexcept(false) {
    if (!held_) {
        return;
    }
    if (std::uncaught_exceptions() > exceptionsAtStart_) {
        // Unwinding: a hook that threw now would end the program, and the objects it would
        // create belong to a set-up that failed.
        held_ = false;
        if (--engine_->deferDepth_ == 0) {
            engine_->dropDeferredCreation();
        }
        return;
    }
    end();
}

void Engine::DeferCreation::end() {
    if (!held_) {
        return;
    }
    held_ = false;
    if (--engine_->deferDepth_ == 0) {
        engine_->flushDeferredCreation();
    }
}

void Engine::dropDeferredCreation() {
    for (Component* c : deferred_) {
        if (c) {
            c->queuedCreate_ = false;
        }
    }
    deferred_.clear();
}

void Engine::flushDeferredCreation() {
    std::vector<Component*> batch = madeLists_.take();
    while (!deferred_.empty()) {
        batch.swap(deferred_);
        // Entries of components destroyed meanwhile are null.
        std::erase(batch, nullptr);
        auto byRegistry = [](Component* a, Component* b) {
            return a->registryIndex_ < b->registryIndex_;
        };
        // Mostly queued in creation order already.
        if (!std::is_sorted(batch.begin(), batch.end(), byRegistry)) {
            std::sort(batch.begin(), batch.end(), byRegistry);
        }
        for (Component* c : batch) {
            c->queuedCreate_ = false;
        }
        runCreationHooks(batch);
        batch.clear();
    }
    madeLists_.give(std::move(batch));
}

void Engine::runCreationHooks(const std::vector<Component*>& batch) {
    // Creation hooks first, in the batch's order, then enable hooks, so every component of the
    // batch exists in full before any of them is enabled. Hooks may destroy later members of
    // the batch; handles tell which are left.
    std::vector<Ref<Component>> refs = hookLists_.take();
    refs.assign(batch.begin(), batch.end());
    for (const auto& r : refs) {
        if (r && r->owner_->activeInHierarchy()) {
            r->runCreate();
        }
    }
    for (const auto& r : refs) {
        if (r) {
            r->runEnable();
        }
    }
    hookLists_.give(std::move(refs));
}

void Engine::destroy(GameObject* obj) {
    if (obj && obj->alive() && !obj->destroyQueued_) {
        obj->destroyQueued_ = true;
        pendingObjects_.push_back(obj);
    }
}

void Engine::destroy(Component* c) {
    if (c && c->alive() && !c->destroyQueued_) {
        c->destroyQueued_ = true;
        pendingComponents_.push_back(c);
    }
}

void Engine::finishComponent(Component* c) {
    if (c->startedRoutines_) {
        stopRoutinesOf(c);
    }
    if (c->created_) {
        c->onDestroy();
    }
    c->token_->alive = false;
    unregisterComponent(c);
}

void Engine::destroyComponentNow(Component* c) {
    if (!c || !c->alive() || c->dying_) {
        return;
    }
    c->dying_ = true;  // its hooks cannot enable it again
    c->runDisable();
    finishComponent(c);
    // Its object cannot go meanwhile (nothing destroys at once from a hook), but its list may
    // have grown, so look the component up again.
    GameObject* owner = c->owner_;
    owner->transform_.markChanged();
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        list.erase(it);
    }
}

// A dying object is inactive from now on, so components and children that hooks add to it are
// never created, and it is deaf to further destroy requests.
void Engine::markDying(GameObject* o) {
    o->dying_ = true;
    o->destroyQueued_ = true;
    o->activeInHierarchy_ = false;
    for (const auto& c : o->components_) {
        delist(c.get());
    }
}

// Appends every object under a dying one that is not dying yet, each new subtree depth first.
// What this appends needs no look of its own: its whole subtree is walked as it is appended.
void Engine::collectDying(std::vector<GameObject*>& doomed) {
    std::vector<Transform*>& stack = dyingStack_;
    for (size_t i = 0, listed = doomed.size(); i < listed; ++i) {
        const auto& children = doomed[i]->transform_.children_;
        stack.assign(children.rbegin(), children.rend());
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (t->owner_->dying_) {
                continue;  // in the list already, and its children are looked at there
            }
            markDying(t->owner_);
            doomed.push_back(t->owner_);
            stack.insert(stack.end(), t->children_.rbegin(), t->children_.rend());
        }
    }
}

void Engine::destroyHierarchy(GameObject* root) {
    if (!root || !root->alive() || root->dying_) {
        return;
    }
    if (destroying_) {
        destroy(root);  // asked for inside a destruction's hooks: after it, in the same step
        return;
    }
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{destroying_};
    destroying_ = true;
    // The hooks may reparent, make children or add components. Whatever hangs under a dying
    // object when its hooks are done goes with it; a dying object moved elsewhere still goes.
    std::vector<GameObject*>& doomed = doomed_;
    doomed.assign(1, root);
    markDying(root);
    collectDying(doomed);
    // Only a child gained somewhere can add to the dying: without one a new look finds nothing.
    std::uint64_t looked = Transform::childrenAdded_;
    auto collectNew = [&] {
        if (Transform::childrenAdded_ != looked) {
            looked = Transform::childrenAdded_;
            collectDying(doomed);
        }
    };
    // Disable hooks. An object a hook puts under a dying one is switched off by that move, and
    // one made there starts inactive, so the hierarchy as it stood is all this pass needs.
    const size_t initial = doomed.size();
    for (size_t i = 0; i < initial; ++i) {
        GameObject* o = doomed[i];
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (c->enabledNotified_) {  // only an enabled one has a disable hook to run
                c->runDisable();
            }
        }
    }
    // Destroy hooks, until a pass finds nothing left to finish; components added to dying
    // objects were never created, so a pass over them runs no hook.
    collectNew();
    for (bool again = true; again;) {
        const size_t objects = doomed.size(), registered = components_.size();
        bool finishedAny = false;
        for (size_t i = 0; i < doomed.size(); ++i) {
            GameObject* o = doomed[i];
            for (size_t k = 0; k < o->components_.size(); ++k) {
                Component* c = o->components_[k].get();
                if (c->alive()) {
                    finishComponent(c);
                    finishedAny = true;
                }
            }
        }
        collectNew();
        // Only a hook that added a component or a dying object leaves anything for another pass.
        again = finishedAny && (doomed.size() != objects || components_.size() != registered);
    }
    // No hook runs from here on.
    for (GameObject* o : doomed) {
        o->token_->alive = false;
    }
    for (GameObject* o : doomed) {
        Transform* parent = o->transform_.parent_;
        if (!parent || !parent->owner_->dying_) {
            o->transform_.detachFromParent();
        }
    }
    for (GameObject* o : doomed) {
        eraseObject(o);
    }
    doomed.clear();
}

void Engine::eraseObject(GameObject* obj) {
    size_t i = obj->arenaIndex_;
    if (i >= objects_.size() || objects_[i].get() != obj) {
        return;
    }
    std::unique_ptr<GameObject> doomed = std::move(objects_[i]);
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->arenaIndex_ = i;
    }
    objects_.pop_back();
    // Children are erased separately; forget them so the destructor touches nothing shared.
    doomed->transform_.children_.clear();
}

void Engine::compact() {
    if (!needsCompact_) {
        return;
    }
    needsCompact_ = false;
    std::erase(components_, nullptr);
    // The order stays as it was, so the pass lists, sorted by it, stay sorted.
    for (size_t i = 0; i < components_.size(); ++i) {
        components_[i]->registryIndex_ = i;
    }
}

GameObject* Engine::findObject(std::string_view name) const {
    for (const auto& o : objects_) {
        if (o->alive() && o->activeInHierarchy() && o->name() == name) {
            return o.get();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- cloning

GameObject* Engine::cloneRecursive(const GameObject& src, Transform* parent, CloneContext& ctx,
                                   std::vector<Component*>& made) {
    GameObject* copy = createObject(src.name_, parent);
    copy->tag_ = src.tag_;
    copy->layer_ = src.layer_;
    copy->activeSelf_ = src.activeSelf_;
    copy->activeInHierarchy_ =
        src.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
    copy->transform_.localPosition_ = src.transform_.localPosition_;
    copy->transform_.localRotation_ = src.transform_.localRotation_;
    copy->transform_.localScale_ = src.transform_.localScale_;
    ctx.map(&src, copy, copy->token_);
    ctx.map(&src.transform_, &copy->transform_, copy->token_);
    copy->components_.reserve(src.components_.size());
    copy->transform_.children_.reserve(src.transform_.children_.size());
    for (const auto& c : src.components_) {
        if (!c->alive()) {
            continue;
        }
        std::unique_ptr<Component> dup = c->cloneComponent();
        Component* raw = dup.get();
        if (typeid(*raw) == typeid(*c)) {
            raw->hooks_ = c->hooks_;
            raw->hooksKnown_ = c->hooksKnown_;
        }
        ctx.map(c.get(), raw, raw->token_);
        copy->attach(std::move(dup));
        made.push_back(raw);
    }
    for (Transform* child : src.transform_.children_) {
        cloneRecursive(*child->owner_, &copy->transform_, ctx, made);
    }
    return copy;
}

GameObject* Engine::clone(const GameObject& tmpl, Transform* parent, bool keepWorldPose) {
    std::vector<Component*> made = madeLists_.take();
    GameObject* root = nullptr;
    {
        CloneContext ctx;
        bool wasCloning = cloning_;
        cloning_ = true;
        // A copy that keeps its local pose is made under its parent at once, as setParent
        // would leave it; otherwise it is made at the root and its world pose set from there.
        const bool underParent = parent && !keepWorldPose;
        root = cloneRecursive(tmpl, underParent ? parent : nullptr, ctx, made);
        ctx.remapAll();
        Transform& rt = root->transform_;
        if (underParent) {
            rt.markChanged();  // as setParent marks the object it moves
        } else if (tmpl.transform_.parent_) {
            rt.setPosition(tmpl.transform_.position());
            rt.setRotation(tmpl.transform_.rotation());
            rt.setLocalScale(tmpl.transform_.lossyScale());
            if (parent) {
                rt.setParent(parent, true);
            }
        } else if (parent) {
            rt.setParent(parent, true);  // already at the template's world pose
        }
        cloning_ = wasCloning;
    }
    if (!cloning_) {
        runCreationHooks(made);
    }
    madeLists_.give(std::move(made));
    return root;
}

GameObject* Engine::clone(const GameObject& tmpl, const Vec3& position, const Quat& rotation,
                          Transform* parent) {
    GameObject* root = clone(tmpl, parent, false);
    root->transform_.setPosition(position);
    root->transform_.setRotation(rotation);
    return root;
}

// ---------------------------------------------------------------- routines

RoutineId Engine::startRoutine(Component* owner, Routine r) {
    RoutineEntry e;
    e.id = nextRoutineId_++;
    e.owner = owner;
    if (owner) {
        e.ownerToken = owner->lifeToken();
        owner->startedRoutines_ = true;
    }
    e.handle = r.release();
    if (!e.handle) {
        return 0;
    }
    RoutineId id = e.id;
    if (stepRoutine(e)) {
        if (e.handle) {
            e.handle.destroy();
        }
        return id;
    }
    (inRoutineStep_ ? newRoutines_ : routines_).push_back(std::move(e));
    return id;
}

RoutineId Engine::delayCall(Component* owner, float seconds, std::function<void()> fn,
                            bool unscaled) {
    RoutineEntry e;
    e.id = nextRoutineId_++;
    e.owner = owner;
    if (owner) {
        e.ownerToken = owner->lifeToken();
        owner->startedRoutines_ = true;
    }
    e.callback = std::move(fn);
    e.wait = {unscaled ? WaitKind::Unscaled : WaitKind::Scaled, seconds};
    scheduleWait(e);
    RoutineId id = e.id;
    (inRoutineStep_ ? newRoutines_ : routines_).push_back(std::move(e));
    return id;
}

void Engine::scheduleWait(RoutineEntry& e) {
    // Every wait lasts at least until the next frame.
    e.resumeFrame = time_.frameCount + 1;
    switch (e.wait.kind) {
        case WaitKind::Scaled:
            e.resumeAt = time_.elapsed + e.wait.seconds;
            break;
        case WaitKind::Unscaled:
            e.resumeAt = time_.unscaledElapsed + e.wait.seconds;
            break;
        default:
            e.resumeAt = 0;
            break;
    }
}

// Resumes a coroutine routine once; true when it has finished.
bool Engine::stepRoutine(RoutineEntry& e) {
    e.handle.promise().wait = {};
    ++resumeDepth_;
    e.handle.resume();
    --resumeDepth_;
    if (auto err = e.handle.promise().error) {
        e.handle.promise().error = nullptr;
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& ex) {
            Log::error("A delayed routine failed: {}", ex.what());
        } catch (...) {
            Log::error("A delayed routine failed");
        }
        return true;
    }
    if (e.handle.done()) {
        return true;
    }
    e.wait = e.handle.promise().wait;
    if (e.wait.kind == WaitKind::None) {
        e.wait.kind = WaitKind::Frame;  // awaiting something else: look again next frame
    }
    scheduleWait(e);
    return false;
}

void Engine::runRoutines() {
    inRoutineStep_ = true;
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& e = routines_[i];
        if (e.finished) {
            continue;
        }
        if (e.ownerToken && (!e.ownerToken->alive || !e.owner->activeAndEnabled())) {
            e.finished = true;
            routineEnded_ = true;
            continue;
        }
        bool ready = time_.frameCount >= e.resumeFrame;
        if (ready && e.wait.kind == WaitKind::Scaled) {
            ready = time_.elapsed >= e.resumeAt - 1e-9;
        } else if (ready && e.wait.kind == WaitKind::Unscaled) {
            ready = time_.unscaledElapsed >= e.resumeAt - 1e-9;
        }
        if (!ready) {
            continue;
        }
        if (e.callback) {
            e.finished = true;
            routineEnded_ = true;
            auto fn = std::move(e.callback);
            fn();
            continue;
        }
        if (stepRoutine(routines_[i])) {
            routines_[i].finished = true;
            routineEnded_ = true;
        }
    }
    if (!posted_.empty()) {
        postedNow_.swap(posted_);
        for (auto& fn : postedNow_) {
            fn();
        }
        postedNow_.clear();
    }
    inRoutineStep_ = false;
    // Most frames nothing ended: the list stands as it is.
    if (routineEnded_) {
        routineEnded_ = false;
        for (auto& e : routines_) {
            if (e.finished && e.handle) {
                e.handle.destroy();
                e.handle = {};
            }
        }
        std::erase_if(routines_, [](const RoutineEntry& e) { return e.finished; });
    }
    for (auto& e : newRoutines_) {
        // One started and stopped in this step goes at the next, as it always has.
        routineEnded_ = routineEnded_ || e.finished;
        routines_.push_back(std::move(e));
    }
    newRoutines_.clear();
}

void Engine::stopRoutine(RoutineId id) {
    auto stop = [&](std::vector<RoutineEntry>& list) {
        for (auto& e : list) {
            if (e.id == id) {
                e.finished = true;
                e.callback = nullptr;
                routineEnded_ = true;
            }
        }
    };
    stop(routines_);
    stop(newRoutines_);
}

void Engine::stopRoutinesOf(const Component* owner) {
    // Most components never start one, and each is stopped on every disable and destruction.
    if (owner && !owner->startedRoutines_) {
        return;
    }
    for (auto* list : {&routines_, &newRoutines_}) {
        for (auto& e : *list) {
            if (e.owner == owner) {
                e.finished = true;
                e.callback = nullptr;
                routineEnded_ = true;
            }
        }
    }
}

size_t Engine::routineCount() const {
    auto live = [](const std::vector<RoutineEntry>& l) {
        return std::count_if(l.begin(), l.end(), [](const RoutineEntry& e) { return !e.finished; });
    };
    return static_cast<size_t>(live(routines_) + live(newRoutines_));
}

void Engine::post(std::function<void()> fn) {
    posted_.push_back(std::move(fn));
}

void Engine::setPaused(bool paused) {
    if (paused_ == paused) {
        return;
    }
    paused_ = paused;
    Log::info(paused ? "The app is paused" : "The app is resumed");
    broadcastPause(paused);
}

void Engine::broadcastPause(bool paused) {
    for (size_t i = 0; i < components_.size(); ++i) {
        if (Component* c = components_[i]; c && c->alive() && c->created_) {
            c->onAppPause(paused);
        }
    }
}

void Engine::broadcastQuit() {
    for (size_t i = 0; i < components_.size(); ++i) {
        if (Component* c = components_[i]; c && c->alive() && c->created_) {
            c->onAppQuit();
        }
    }
}

}  // namespace engine
