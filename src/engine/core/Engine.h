#pragma once
// The engine: owns scenes, objects, time, input, delayed routines and the modules, and runs the
// frame in the house plan's order. One engine is current per process (tests make their own).

#include <cassert>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/EngineModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookList.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoadOp.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class Engine {
  public:
    using SceneBuilder = std::function<void(Scene&)>;
    static constexpr int kPersistentScene = -1;

    // Without a backend the engine runs headless at 1/60 s per frame on a 1080 x 1920 screen.
    explicit Engine(Backend* backend = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& get();
    static bool exists();

    // --- running ---
    void frame();
    void runFrames(int n);
    // Runs until quit is requested or the backend asks to stop.
    void run();
    Backend& backend() { return *backend_; }
    void setBackend(Backend* b);
    int screenWidth() const { return backend_->screenWidth(); }
    int screenHeight() const { return backend_->screenHeight(); }

    Time::State& timeState() { return time_; }
    Input& input() { return input_; }

    // --- scenes by build index ---
    void registerScene(int buildIndex, std::string name, SceneBuilder builder);
    bool hasScene(int buildIndex) const;
    // Scene requests: the engine holds one at a time and the latest wins. A new request
    // replaces a waiting one, which is then reported cancelled; a request for a scene that is
    // not registered is refused and replaces nothing. A plain load takes effect at the start of
    // the next frame; a background load at the start of the frames-th frame from now, and its
    // progress is the share of those frames waited. Either is reported loaded in the frame its
    // scene is built. A request made while a scene is unloaded or built waits for the next frame.
    void loadScene(int buildIndex);
    std::shared_ptr<SceneLoadOp> loadSceneInBackground(int buildIndex, int frames = 2);
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    int activeSceneIndex() const { return active_->buildIndex(); }

    // --- objects ---
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // Destruction takes effect at the end of the frame (there is no immediate form: hooks run
    // while an object is destroyed, and they must not find it half gone).
    void destroy(GameObject* obj);
    void destroy(Component* c);
    // Copies a template's hierarchy and components; handles into the copy are remapped to it.
    GameObject* clone(const GameObject& tmpl, Transform* parent = nullptr,
                      bool keepWorldPose = false);
    GameObject* clone(const GameObject& tmpl, const Vec3& position, const Quat& rotation,
                      Transform* parent = nullptr);
    // Moves a root object (and its children) to the scene that survives loads.
    void keepAcrossLoads(GameObject* obj);
    GameObject* findObject(std::string_view name) const;
    // Every live component of type T in the loaded scenes, in creation order.
    template <class T>
    void findAll(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : components_) {
            if (T* t = liveOfType<T>(c, includeInactive)) {
                out.push_back(t);
            }
        }
    }
    template <class T>
    T* findFirst(bool includeInactive = false) const {
        for (Component* c : components_) {
            if (T* t = liveOfType<T>(c, includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    size_t objectCount() const { return objects_.size(); }
    size_t componentCount() const;

    // Creation hooks of components added while this is held run when the last holder ends,
    // in creation order, so builders can configure fields first. An exception from one of those
    // hooks passes out of the end of the scope (or end()) as thrown, and the rest of the batch
    // stays uncreated. A holder that ends while an exception unwinds runs no hooks: the objects
    // of a set-up that failed stay uncreated until they are destroyed.
    class DeferCreation {
      public:
        DeferCreation();
        ~DeferCreation() noexcept(false);
        DeferCreation(const DeferCreation&) = delete;
        DeferCreation& operator=(const DeferCreation&) = delete;
        // Ends the hold before the scope does.
        void end();

      private:
        Engine* engine_;
        int exceptionsAtStart_;
        bool held_ = true;
    };

    // Switches a component's per-frame hook off or on again, with no disable or enable hook: a
    // component that has nothing to do until something it watches happens leaves the per-frame
    // pass meanwhile. Switched on again before the pass, or during it ahead of its place in the
    // walk, it is visited at its place in creation order as if it had never left. A copy starts
    // with its hook on.
    void setFrameHookIdle(Component* c, bool idle);

    // --- delayed routines and queued callbacks ---
    RoutineId startRoutine(Component* owner, Routine r);
    RoutineId delayCall(Component* owner, float seconds, std::function<void()> fn, bool unscaled);
    void stopRoutine(RoutineId id);
    void stopRoutinesOf(const Component* owner);
    size_t routineCount() const;
    // Callbacks of services and ad networks: delivered at the delayed-routines step.
    void post(std::function<void()> fn);

    // --- modules ---
    // Modules may be made from inside another module's step; the engine walks them by index.
    template <class M>
    M& module() {
        if (M* m = findModule<M>()) {
            return *m;
        }
        modules_.push_back(std::make_unique<M>());
        listModule(*modules_.back(), ownModuleSteps<M>());
        moduleIndex_[std::type_index(typeid(M))] = modules_.size() - 1;
        ModuleSlot<M>::remember(serial_, modules_.size() - 1);
        return static_cast<M&>(*modules_.back());
    }
    template <class M>
    M* findModule() {
        if (ModuleSlot<M>::engine == serial_) {
            return static_cast<M*>(modules_[ModuleSlot<M>::index].get());
        }
        auto it = moduleIndex_.find(std::type_index(typeid(M)));
        if (it == moduleIndex_.end()) {
            return nullptr;
        }
        ModuleSlot<M>::remember(serial_, it->second);
        return static_cast<M*>(modules_[it->second].get());
    }

    // --- app pause ---
    // While paused a frame only gathers the backend's events (the resume comes among them): the
    // clocks stand still and no hook, routine or tween runs. A pause that arrives with a frame's
    // events stops that frame before its clocks move.
    bool paused() const { return paused_; }
    // Tells every live component (broadcastPause) when the state changes; a repeat does nothing.
    void setPaused(bool paused);
    // Delivers an app pause or resume to every live component.
    void broadcastPause(bool paused);
    void broadcastQuit();

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // c as a T when it is one and alive (and active, unless inactive ones count). A type with a
    // kind flag is tested first, as that is one load and most components are not a T; any other
    // type's test is a table lookup, dearer than the life checks, so it comes last.
    template <class T>
    static T* liveOfType(Component* c, bool includeInactive) {
        auto live = [&] { return c->alive() && (includeInactive || c->activeAndEnabled()); };
        if (!c) {
            return nullptr;
        }
        if constexpr (MarkedComponent<T>) {
            return c->isKind(T::kKind) && live() ? static_cast<T*>(c) : nullptr;
        } else {
            return live() ? componentCast<T>(c) : nullptr;
        }
    }

    struct RoutineEntry {
        RoutineId id = 0;
        Component* owner = nullptr;
        std::shared_ptr<LifeToken> ownerToken;
        Routine::Handle handle;
        std::function<void()> callback;  // a plain delayed call when there is no coroutine
        WaitRequest wait;
        double resumeAt = 0;
        int64_t resumeFrame = 0;
        bool finished = false;
    };

    void registerComponent(Component* c);
    // Puts c on, or takes it off, each list of a frame pass to match its state now.
    void relist(Component* c);
    // Whether c belongs in the per-frame pass while it runs hooks: its class has the hook and
    // it is not switched off.
    static bool inFramePass(const Component& c);
    // Takes c off every pass list: for a component that can run no hook again (dying, dead).
    void delist(Component* c);
    void componentBecameActive(Component* c);
    void unregisterComponent(Component* c);
    void flushDeferredCreation();
    void dropDeferredCreation();
    void runCreationHooks(const std::vector<Component*>& batch);
    void requestScene(const std::shared_ptr<SceneLoadOp>& op);
    void applySceneLoad();
    void destroyHierarchy(GameObject* obj);
    void markDying(GameObject* o);
    void collectDying(std::vector<GameObject*>& doomed);
    void destroyComponentNow(Component* c);
    void finishComponent(Component* c);
    void eraseObject(GameObject* obj);
    void runRoutines();
    bool stepRoutine(RoutineEntry& e);
    void scheduleWait(RoutineEntry& e);
    void compact();
    void addRoot(Scene& scene, GameObject* obj);
    void removeRoot(GameObject* obj);
    GameObject* cloneRecursive(const GameObject& src, Transform* parent, CloneContext& ctx,
                               std::vector<Component*>& made);

    // Lists a step needs for a moment, kept between uses so a level's hundreds of clones and
    // destructions do not go to the heap each time. Taken and given back by each user, so
    // hooks that clone or destroy inside one get lists of their own.
    template <class T>
    class ScratchLists {
      public:
        std::vector<T> take() {
            if (free_.empty()) {
                return {};
            }
            std::vector<T> v = std::move(free_.back());
            free_.pop_back();
            return v;
        }
        void give(std::vector<T>&& v) {
            v.clear();
            free_.push_back(std::move(v));
        }

      private:
        std::vector<std::vector<T>> free_;
    };
    ScratchLists<Component*> madeLists_;
    ScratchLists<Ref<Component>> hookLists_;
    // Destruction does not nest (one asked for inside it waits), so one of each serves.
    std::vector<GameObject*> doomed_;
    std::vector<Transform*> dyingStack_;

    std::unique_ptr<Backend> ownedBackend_;
    Backend* backend_ = nullptr;
    Time::State time_;
    Input input_;
    double fixedAccumulator_ = 0;
    bool paused_ = false;

    std::map<int, std::pair<std::string, SceneBuilder>> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    // Set while the outgoing scene is torn down: new root objects belong here, not to it.
    std::unique_ptr<Scene> incoming_;
    std::shared_ptr<SceneLoadOp> sceneRequest_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; null where destroyed
    // Per pass, the components that run its hook now: waiting for their first frame, and with
    // a fixed-step, per-frame or late hook of their own, started, active and enabled.
    HookList firstFrameList_{Component::kFirstFrameList};
    HookList fixedStepList_{Component::kFixedStepList};
    HookList frameList_{Component::kFrameList};
    HookList lateFrameList_{Component::kLateFrameList};
    std::vector<Component*> deferred_;
    int deferDepth_ = 0;
    bool cloning_ = false;
    bool destroying_ = false;
    int resumeDepth_ = 0;
    // Handles, so an entry whose object died meanwhile (with a parent, say) reads as empty.
    std::vector<Ref<GameObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    bool needsCompact_ = false;

    std::vector<RoutineEntry> routines_;
    std::vector<RoutineEntry> newRoutines_;
    bool inRoutineStep_ = false;
    bool routineEnded_ = false;  // an entry was marked finished since the list was last swept
    RoutineId nextRoutineId_ = 1;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> postedNow_;

    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::unordered_map<std::type_index, size_t> moduleIndex_;
    // Per module step of the frame, the modules whose class has that step, in creation order:
    // most modules have one or two, and the rest would be called for nothing every frame.
    enum ModuleStep { kAfterInputStep, kFixedStepStep, kAdvanceStep, kBeforeDrawStep, kStepCount };
    std::vector<EngineModule*> moduleSteps_[kStepCount];
    void listModule(EngineModule& m, unsigned steps);
    // The steps M or a base below EngineModule declares. One that cannot be told from here (an
    // override out of reach) counts as declared, which costs only calls of it.
    template <class M>
    static constexpr unsigned ownModuleSteps() {
        unsigned steps = 0;
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&M::afterInput),
                                                  void (EngineModule::*)()>;
                      }) {
            steps |= 1u << kAfterInputStep;
        }
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&M::afterFixedStep),
                                                  void (EngineModule::*)(float)>;
                      }) {
            steps |= 1u << kFixedStepStep;
        }
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&M::advance), void (EngineModule::*)()>;
                      }) {
            steps |= 1u << kAdvanceStep;
        }
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&M::beforeDraw),
                                                  void (EngineModule::*)()>;
                      }) {
            steps |= 1u << kBeforeDrawStep;
        }
        return steps;
    }
    // Where the engine that last looked a module class up keeps it: components look their
    // systems up on every enable and disable. Engines are told apart by a serial number, never
    // reused, so a later engine at the same address finds nothing kept. Modules stay put until
    // their engine ends.
    template <class M>
    struct ModuleSlot {
        static inline std::uint64_t engine = 0;
        static inline size_t index = 0;
        static void remember(std::uint64_t e, size_t i) {
            engine = e;
            index = i;
        }
    };
    static inline std::uint64_t lastSerial_ = 0;
    const std::uint64_t serial_ = ++lastSerial_;

    static inline Engine* current_ = nullptr;
    Engine* previous_ = nullptr;
};

// Inline: every component's input and time lookup goes through here, many times a frame.
inline Engine& Engine::get() {
    assert(current_ && "no engine is running");
    return *current_;
}

inline bool Engine::exists() {
    return current_ != nullptr;
}

// Short forms game code uses.
inline void destroy(GameObject* o) {
    Engine::get().destroy(o);
}
inline void destroy(Component* c) {
    Engine::get().destroy(c);
}

}  // namespace engine
