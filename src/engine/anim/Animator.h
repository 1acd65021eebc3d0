#pragma once
// A small state machine that plays AnimClips on an object: parameters (bool, int, float,
// trigger) drive transitions between states, and each transition cross-fades linearly from the
// pose the object has when it starts. Runs in the object's per-frame hook.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Animator : public ComponentOf<Animator> {
  public:
    enum class ParamType { Bool, Integer, Float, Trigger };
    // Bool and trigger parameters use IsTrue / IsFalse; numbers compare with the threshold.
    enum class Test { IsTrue, IsFalse, Greater, Less, Equals, NotEquals };

    struct Condition {
        std::string parameter;
        Test test = Test::IsTrue;
        float threshold = 0;
    };

    struct Transition {
        std::string from;  // empty: from any state
        std::string to;
        std::vector<Condition> conditions;
        float duration = 0.25f;  // seconds of cross-fade
        // With a value >= 0 the transition also waits until the state has played that fraction
        // of its clip; a transition without conditions waits for the clip's end.
        float exitTime = -1;
    };

    bool useUnscaledTime = false;  // screen drawers usually keep moving when the game is slowed
    float speed = 1;

    // --- setup (scene code) ---
    void addParameter(std::string name, ParamType type, float defaultValue = 0);
    // The first state added is where the animator starts unless setDefaultState says otherwise.
    void addState(std::string name, AnimClip clip, float stateSpeed = 1);
    void setDefaultState(std::string name);
    // Checked in the order added; the first whose conditions hold wins.
    void addTransition(Transition t);

    // --- parameters ---
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    // Stays set until a transition uses it or it is reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool hasParameter(std::string_view name) const { return findParam(name) >= 0; }

    // --- state ---
    // Empty until the first update.
    const std::string& currentState() const;
    bool inTransition() const { return fading_; }
    float stateTime() const { return stateTime_; }
    // Jumps to a state at once, without a cross-fade.
    void play(std::string_view state);
    // One step of the state machine; onFrame calls it with the frame time.
    void update(float dt);

  protected:
    void onCreate() override { dirty_ = true; }
    void onFrame() override;

  private:
    struct Param {
        std::string name;
        ParamType type = ParamType::Bool;
        float value = 0;
    };
    struct State {
        std::string name;
        AnimClip clip;
        float speed = 1;
        std::vector<int> bindings;  // binding index per clip track, -1 when unresolved
    };
    struct Binding {
        Ref<Transform> target;
        AnimClip::Property property = AnimClip::Property::LocalPosition;
    };
    struct Resolved {
        int from = -1;
        int to = -1;
        std::vector<int> params;  // per condition
    };

    int findParam(std::string_view name) const;
    Param* param(std::string_view name, ParamType type, const char* action);
    const Param* param(std::string_view name, ParamType type, const char* action) const;
    int findState(std::string_view name) const;
    void rebuild();
    bool holds(const Transition& t, const Resolved& r) const;
    void enter(int state, float fade);
    Vec3 read(const Binding& b) const;
    void write(const Binding& b, const Vec3& v) const;
    void apply();

    std::vector<Param> params_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<Resolved> resolved_;
    std::vector<Binding> bindings_;
    std::vector<Vec3> fadeFrom_;  // pose per binding when the running cross-fade began
    std::string defaultState_;
    int current_ = -1;
    float stateTime_ = 0;
    float fadeTime_ = 0;
    float fadeDuration_ = 0;
    bool fading_ = false;
    bool dirty_ = true;
    mutable std::vector<std::string> warned_;  // names already complained about
};

}  // namespace engine
