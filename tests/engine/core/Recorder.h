#pragma once
// A component that writes every hook it receives into a shared journal, for frame-order tests,
// and can act from its creation, disable and destroy hooks.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::ComponentOf<Recorder> {
  public:
    using Action = std::function<void(Recorder&)>;

    Journal* journal = nullptr;
    std::string label;
    bool recordFrames = true;
    engine::Ref<Recorder> peer;  // a handle, to check remapping on clone
    Action onCreateDo, onDisableDo, onDestroyDo;

    void note(const std::string& what) {
        if (journal) {
            journal->push_back(label + ":" + what);
        }
    }

  protected:
    void onCreate() override {
        note("create");
        act(onCreateDo);
    }
    void onEnable() override { note("enable"); }
    void onFirstFrame() override { note("first"); }
    void onFrame() override {
        if (recordFrames) {
            note("frame");
        }
    }
    void onLateFrame() override {
        if (recordFrames) {
            note("late");
        }
    }
    void onDisable() override {
        note("disable");
        act(onDisableDo);
    }
    void onDestroy() override {
        note("destroy");
        act(onDestroyDo);
    }

  private:
    void act(const Action& a) {
        if (a) {
            a(*this);
        }
    }
};

inline Recorder* addRecorder(engine::GameObject* o, Journal& j, std::string label,
                             bool frames = true) {
    auto* r = o->addComponent<Recorder>();
    r->journal = &j;
    r->label = std::move(label);
    r->recordFrames = frames;
    return r;
}

// Attaching a component to an active object runs its creation hooks before the journal and
// label are set, so this attaches to an inactive object and then activates it.
inline Recorder* makeRecorder(Journal& j, std::string label, bool frames = true,
                              engine::Transform* parent = nullptr) {
    engine::GameObject* o = engine::GameObject::create(label, parent);
    o->setActive(false);
    Recorder* r = addRecorder(o, j, std::move(label), frames);
    o->setActive(true);
    return r;
}

}  // namespace enginetest
