#include "scenes/SettingsDrawer.h"

#include "engine/anim/AnimClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"

namespace scenes {

engine::Animator& SettingsDrawer::animate(engine::GameObject& area) {
    auto* anim = area.addComponent<engine::Animator>();
    anim->useUnscaledTime = true;
    anim->addParameter("open", engine::Animator::ParamType::Bool);
    using Prop = engine::AnimClip::Property;
    using engine::Vec3;
    anim->addState("Closed", engine::AnimClip::pose("Closed", Prop::LocalScale, Vec3(1, 0, 1)));
    anim->addState("Open", engine::AnimClip::pose("Open", Prop::LocalScale, Vec3(1, 1, 1)));
    using Test = engine::Animator::Test;
    anim->addTransition({"Closed", "Open", {{"open", Test::IsTrue, 0}}, 0.18f, -1});
    anim->addTransition({"Open", "Closed", {{"open", Test::IsFalse, 0}}, 0.15f, -1});
    area.transform().setLocalScale(Vec3(1, 0, 1));
    area.setActive(false);
    return *anim;
}

}  // namespace scenes
