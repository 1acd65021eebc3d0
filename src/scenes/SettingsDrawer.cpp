/*
 * Builds the contents of a settings area and the animator that unrolls it. Rows are laid out from
 * the area's top edge using the spacing constants that height() also uses, so an area sized by
 * height() for the same number of rows fits them exactly. The animator works on the area's scale
 * alone and never touches the rows.
 */
#include "scenes/SettingsDrawer.h"

#include "engine/anim/AnimClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Text.h"
#include "scenes/UiKit.h"

namespace scenes {

engine::Animator& SettingsDrawer::animate(engine::GameObject& area) {
    auto* anim = area.addComponent<engine::Animator>();
    anim->useUnscaledTime = true;
    anim->addParameter("open", engine::Animator::ParamType::Bool);
    using Prop = engine::AnimClip::Property;
    using engine::Vec3;
    // Each state is a single pose, so the rolling motion comes from the blend between them. Only y
    // differs: the area keeps its full width while its height collapses to zero.
    anim->addState("Closed", engine::AnimClip::pose("Closed", Prop::LocalScale, Vec3(1, 0, 1)));
    anim->addState("Open", engine::AnimClip::pose("Open", Prop::LocalScale, Vec3(1, 1, 1)));
    using Test = engine::Animator::Test;
    anim->addTransition({"Closed", "Open", {{"open", Test::IsTrue, 0}}, 0.18f, -1});
    anim->addTransition({"Open", "Closed", {{"open", Test::IsFalse, 0}}, 0.15f, -1});
    area.transform().setLocalScale(Vec3(1, 0, 1));
    // Setting "open" does not activate the area; the caller has to do that too.
    area.setActive(false);
    return *anim;
}

std::vector<engine::Image*> SettingsDrawer::addRows(engine::GameObject& area,
                                                    const std::vector<Row>& rows) {
    using engine::Color;
    using engine::Vec2;
    const Vec2 top(0.5f, 1.0f), mid(0.5f, 0.5f), left(0.0f, 0.5f), right(1.0f, 0.5f);
    const Color ink(0.98f, 0.97f, 0.93f);
    std::vector<engine::Image*> icons;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // Centre of row i, measured down from the area's top: row 0 sits at -82 and row 1 at -220.
        // Two rows end at -280, leaving the 22 of padding inside a height of 302.
        float y = -kPad - kRow * 0.5f - static_cast<float>(i) * (kRow + kGap);
        engine::Image* face =
            UiKit::image(r.name, area.transform(), top, Vec2(0, y), Vec2(kWidth - kPad * 2, kRow),
                         "button", Color(0.24f, 0.30f, 0.46f), false);
        engine::Image* icon =
            UiKit::image(r.name + "Icon", face->transform(), left, Vec2(62, 4), Vec2(76, 76),
                         r.icon.empty() ? "circle" : r.icon, Color::white(), true);
        if (r.icon.empty()) {
            UiKit::label(r.name + "Mark", icon->transform(), mid, Vec2(0, 2), Vec2(76, 76), 40,
                         "\u25B2\u25CF", Color(0.10f, 0.13f, 0.22f),
                         engine::TextAlign::MiddleCenter);
        }
        // One icon is added per row, even for an empty icon name, so indexes match the rows.
        icons.push_back(icon);
        UiKit::label(r.name + "Label", face->transform(), mid, Vec2(-10, 4), Vec2(300, kRow), 40,
                     r.caption, ink, engine::TextAlign::MiddleLeft);
        if (r.isSwitch) {
            // Named "State": the switches find it beside their icon to say ON or OFF.
            engine::Image* pill =
                UiKit::image("State", face->transform(), right, Vec2(-75, 4), Vec2(120, 62),
                             "button", Color(0.3f, 0.78f, 0.42f), false);
            UiKit::label("StateText", pill->transform(), mid, Vec2(0, 0), Vec2(120, 62), 34, "ON",
                         Color::white(), engine::TextAlign::MiddleCenter);
        }
        UiKit::makeButton(*face, r.action);
    }
    return icons;
}

}  // namespace scenes
