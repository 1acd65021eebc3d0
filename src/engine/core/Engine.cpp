#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/NullBackend.h"

namespace engine {
namespace {
constexpr int kNoLoad = -2;
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Engine::Engine(Backend* backend)
    : active_(std::make_unique<Scene>(0, "Untitled")),
      persistent_(std::make_unique<Scene>(kPersistentScene, "Persistent")),
      pendingLoad_(kNoLoad),
      previous_(current_) {
    setBackend(backend);
    current_ = this;
}

Engine::~Engine() {
    // Everything still alive gets its disable and destroy hooks, as on a scene unload.
    for (size_t mi = 0; mi < modules_.size(); ++mi) {
        modules_[mi]->sceneUnloading();
    }
    std::vector<GameObject*> roots = persistent_->roots_;
    roots.insert(roots.end(), active_->roots_.begin(), active_->roots_.end());
    for (GameObject* r : roots) {
        destroyHierarchy(r);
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

Engine& Engine::get() {
    assert(current_ && "no engine is running");
    return *current_;
}

bool Engine::exists() {
    return current_ != nullptr;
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
    float dt = backend_->frameDelta();

    // (1) A scene load asked for in the previous frame.
    for (auto& op : backgroundLoads_) {
        if (--op->framesLeft <= 0) {
            pendingLoad_ = op->buildIndex;
        } else {
            op->progress = std::min(0.9f, op->progress + 0.45f);
        }
    }
    if (pendingLoad_ != kNoLoad) {
        applySceneLoad();
    }
    std::erase_if(backgroundLoads_, [](const auto& op) { return op->framesLeft <= 0; });

    time_.unscaledDelta = dt;
    time_.delta = dt * time_.scale;
    time_.elapsed += time_.delta;
    time_.unscaledElapsed += dt;
    ++time_.frameCount;

    // (2) Input.
    backend_->pollInput(input_);
    input_.sample();
    for (size_t mi = 0; mi < modules_.size(); ++mi) {
        modules_[mi]->afterInput();
    }

    // (3) First-frame hooks, all before any per-frame hook of this frame.
    if (!awaitingStart_.empty()) {
        size_t n = awaitingStart_.size();
        size_t keep = 0;
        for (size_t i = 0; i < n; ++i) {
            Component* c = awaitingStart_[i];
            if (!c || !c->alive()) {
                continue;
            }
            if (c->created_ && c->activeAndEnabled()) {
                c->started_ = true;
                c->onFirstFrame();
            } else {
                awaitingStart_[keep++] = c;
            }
        }
        // Components added by first-frame hooks wait for the next frame.
        awaitingStart_.erase(awaitingStart_.begin() + static_cast<long>(keep),
                             awaitingStart_.begin() + static_cast<long>(n));
    }

    // (4) Fixed steps of scaled time, physics after each.
    fixedAccumulator_ += time_.delta;
    int steps = 0;
    while (fixedAccumulator_ >= Time::kFixedStep - 1e-6 && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= Time::kFixedStep;
        ++steps;
        time_.fixedElapsed += Time::kFixedStep;
        time_.inFixedStep = true;
        for (size_t i = 0, n = components_.size(); i < n; ++i) {
            Component* c = components_[i];
            if (c && c->started_ && c->activeAndEnabled()) {
                c->onFixedStep();
            }
        }
        for (size_t mi = 0; mi < modules_.size(); ++mi) {
            modules_[mi]->afterFixedStep(Time::kFixedStep);
        }
        time_.inFixedStep = false;
    }
    if (steps == kMaxFixedStepsPerFrame) {
        fixedAccumulator_ = 0;  // a long stall: drop the backlog rather than spiral
    }

    // (5) Per-frame hooks in creation order.
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->activeAndEnabled()) {
            c->onFrame();
        }
    }

    // (6) Delayed routines and queued callbacks.
    runRoutines();

    // (7) Tweens.
    for (size_t mi = 0; mi < modules_.size(); ++mi) {
        modules_[mi]->advance();
    }

    // (8) Late hooks.
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->activeAndEnabled()) {
            c->onLateFrame();
        }
    }
    for (size_t mi = 0; mi < modules_.size(); ++mi) {
        modules_[mi]->beforeDraw();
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
            destroyNow(c.get());
        }
    }
    compact();
    backend_->endFrame(0);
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
    if (!hasScene(buildIndex)) {
        Log::error("Scene {} is not registered; load ignored", buildIndex);
        return;
    }
    pendingLoad_ = buildIndex;
}

std::shared_ptr<SceneLoadOp> Engine::loadSceneInBackground(int buildIndex, int frames) {
    auto op = std::make_shared<SceneLoadOp>();
    op->buildIndex = buildIndex;
    op->framesLeft = std::max(1, frames);
    if (!hasScene(buildIndex)) {
        Log::error("Scene {} is not registered; background load ignored", buildIndex);
        op->done = true;
        return op;
    }
    backgroundLoads_.push_back(op);
    return op;
}

void Engine::applySceneLoad() {
    int index = pendingLoad_;
    pendingLoad_ = kNoLoad;
    for (size_t mi = 0; mi < modules_.size(); ++mi) {
        modules_[mi]->sceneUnloading();
    }
    std::vector<GameObject*> roots = active_->roots_;
    for (GameObject* r : roots) {
        destroyHierarchy(r);
    }
    pendingObjects_.clear();
    pendingComponents_.clear();
    compact();
    auto& [name, builder] = builders_.at(index);
    active_ = std::make_unique<Scene>(index, name);
    {
        DeferCreation defer;
        builder(*active_);
    }
    for (auto& op : backgroundLoads_) {
        if (op->buildIndex == index && op->framesLeft <= 0) {
            op->done = true;
            op->progress = 1;
        }
    }
}

void Engine::addRoot(Scene& scene, GameObject* obj) {
    obj->scene_ = &scene;
    scene.roots_.push_back(obj);
}

void Engine::removeRoot(GameObject* obj) {
    if (Scene* s = obj->scene_) {
        std::erase(s->roots_, obj);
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
        parent->children_.push_back(&raw->transform_);
        raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    } else {
        addRoot(*active_, raw);
    }
    return raw;
}

void Engine::registerComponent(Component* c) {
    c->registryIndex_ = components_.size();
    components_.push_back(c);
    awaitingStart_.push_back(c);
}

void Engine::unregisterComponent(Component* c) {
    size_t i = c->registryIndex_;
    if (i < components_.size() && components_[i] == c) {
        components_[i] = nullptr;
        needsCompact_ = true;
    }
    // Lists that hold plain pointers must not outlive the component.
    if (!c->started_) {
        std::replace(awaitingStart_.begin(), awaitingStart_.end(), c,
                     static_cast<Component*>(nullptr));
    }
    if (c->queuedCreate_) {
        std::replace(deferred_.begin(), deferred_.end(), c, static_cast<Component*>(nullptr));
    }
}

void Engine::componentBecameActive(Component* c) {
    if (cloning_) {
        return;  // the clone runs its own creation hooks once handles are remapped
    }
    if (deferDepth_ > 0) {
        if (!c->queuedCreate_) {
            c->queuedCreate_ = true;
            deferred_.push_back(c);
        }
        return;
    }
    c->runCreate();
    c->runEnable();
}

Engine::DeferCreation::DeferCreation() {
    ++Engine::get().deferDepth_;
}

Engine::DeferCreation::~DeferCreation() {
    Engine& e = Engine::get();
    if (--e.deferDepth_ == 0) {
        e.flushDeferredCreation();
    }
}

void Engine::flushDeferredCreation() {
    std::vector<Component*> batch;
    while (!deferred_.empty()) {
        batch.swap(deferred_);
        // Entries of components destroyed meanwhile are null.
        std::erase(batch, nullptr);
        std::sort(batch.begin(), batch.end(),
                  [](Component* a, Component* b) { return a->registryIndex_ < b->registryIndex_; });
        for (Component* c : batch) {
            c->queuedCreate_ = false;
        }
        runCreationHooks(batch);
        batch.clear();
    }
}

void Engine::runCreationHooks(const std::vector<Component*>& batch) {
    // Creation hooks first, in the batch's order, then enable hooks, so every component of the
    // batch exists in full before any of them is enabled. Hooks may destroy later members of
    // the batch; handles tell which are left.
    std::vector<Ref<Component>> refs(batch.begin(), batch.end());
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

void Engine::destroyNow(GameObject* obj) {
    if (obj && obj->alive()) {
        destroyHierarchy(obj);
    }
}

void Engine::finishComponent(Component* c) {
    stopRoutinesOf(c);
    if (c->created_) {
        c->onDestroy();
    }
    c->token_->alive = false;
    unregisterComponent(c);
}

void Engine::destroyNow(Component* c) {
    if (!c || !c->alive()) {
        return;
    }
    c->runDisable();
    finishComponent(c);
    GameObject* owner = c->owner_;
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        list.erase(it);
    }
}

void Engine::destroyHierarchy(GameObject* obj) {
    if (!obj || !obj->alive()) {
        return;
    }
    std::vector<GameObject*> all;
    std::vector<Transform*> stack{&obj->transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        all.push_back(t->owner_);
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) {
            stack.push_back(*it);
        }
    }
    for (GameObject* o : all) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            o->components_[i]->runDisable();
        }
    }
    for (GameObject* o : all) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->alive()) {
                finishComponent(c);
            }
        }
        o->token_->alive = false;
    }
    obj->transform_.detachFromParent();
    for (GameObject* o : all) {
        eraseObject(o);
    }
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
    for (size_t i = 0; i < components_.size(); ++i) {
        components_[i]->registryIndex_ = i;
    }
    std::erase(awaitingStart_, nullptr);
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
    for (const auto& c : src.components_) {
        if (!c->alive()) {
            continue;
        }
        std::unique_ptr<Component> dup = c->cloneComponent();
        Component* raw = dup.get();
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
    std::vector<Component*> made;
    GameObject* root = nullptr;
    {
        CloneContext ctx;
        bool wasCloning = cloning_;
        cloning_ = true;
        root = cloneRecursive(tmpl, nullptr, ctx, made);
        ctx.remapAll();
        if (!tmpl.transform_.parent_) {
            // already at the template's world pose
        } else if (!parent || keepWorldPose) {
            root->transform_.setPosition(tmpl.transform_.position());
            root->transform_.setRotation(tmpl.transform_.rotation());
            root->transform_.localScale_ = tmpl.transform_.lossyScale();
        }
        if (parent) {
            root->transform_.setParent(parent, keepWorldPose);
        }
        cloning_ = wasCloning;
    }
    if (!cloning_) {
        runCreationHooks(made);
    }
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
            auto fn = std::move(e.callback);
            fn();
            continue;
        }
        if (stepRoutine(routines_[i])) {
            routines_[i].finished = true;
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
    for (auto& e : routines_) {
        if (e.finished && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.finished; });
    for (auto& e : newRoutines_) {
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
            }
        }
    };
    stop(routines_);
    stop(newRoutines_);
}

void Engine::stopRoutinesOf(const Component* owner) {
    for (auto* list : {&routines_, &newRoutines_}) {
        for (auto& e : *list) {
            if (e.owner == owner) {
                e.finished = true;
                e.callback = nullptr;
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
