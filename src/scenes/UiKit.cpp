/*
 * Builds screen elements in code. node creates an object under a parent and place gives it its
 * rectangle; label and image start from node, add their graphic and let taps through. makeButton
 * then turns such an image into a control, whose click sound is played through AudioManager, the
 * component that addSoundPlayer creates and fills with clips.
 */
#include "scenes/UiKit.h"

#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/interaction/AudioManager.h"

namespace scenes {

using engine::GameObject;
using engine::Vec2;

// Reuses a RectTransform the object already has, so an element can be placed again. Both anchors
// are the same point, which makes the size delta the element's full size instead of a difference
// from its parent's.
engine::RectTransform& UiKit::place(GameObject& o, Vec2 anchor, Vec2 pivot, Vec2 at, Vec2 size) {
    auto* rt = o.getComponent<engine::RectTransform>();
    if (!rt) {
        rt = o.addComponent<engine::RectTransform>();
    }
    rt->setAnchors(anchor, anchor);
    rt->setPivot(pivot);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(at);
    return *rt;
}

GameObject* UiKit::node(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 pivot,
                        Vec2 at, Vec2 size) {
    GameObject* o = GameObject::create(name, &parent);
    place(*o, anchor, pivot, at, size);
    return o;
}

engine::Text* UiKit::label(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 at,
                           Vec2 size, float font, const std::string& text,
                           const engine::Color& color, engine::TextAlign align) {
    auto* t = node(name, parent, anchor, Vec2(0.5f, 0.5f), at, size)->addComponent<engine::Text>();
    t->fontSize = font;
    t->alignment = align;
    t->bold = true;
    t->setColor(color);
    t->raycastTarget = false;
    t->setText(text);
    return t;
}

engine::Image* UiKit::image(const std::string& name, engine::Transform& parent, Vec2 anchor,
                            Vec2 at, Vec2 size, const std::string& sprite,
                            const engine::Color& color, bool keepAspect) {
    auto* i = node(name, parent, anchor, Vec2(0.5f, 0.5f), at, size)->addComponent<engine::Image>();
    i->sprite = sprite;
    i->setColor(color);
    i->raycastTarget = false;
    i->preserveAspect = keepAspect;
    return i;
}

engine::Button* UiKit::makeButton(engine::Image& face, std::function<void()> fn) {
    // image() leaves its picture transparent to taps; without this the button would have a face
    // that no tap can hit.
    face.raycastTarget = true;
    auto* b = face.gameObject().addComponent<engine::Button>();
    b->targetGraphic = &face;
    // The listener owns fn, so the caller's copy may go out of scope. fn must hold a callable: it
    // is called unchecked, and an empty std::function throws.
    b->onClick.addListener([fn = std::move(fn)] {
        game::AudioManager::Play(game::AudioManager::kClick);
        fn();
    });
    return b;
}

game::AudioManager* UiKit::addSoundPlayer() {
    engine::GameObject* audio = engine::GameObject::create("AudioManager");
    audio->addComponent<engine::AudioSource>();
    auto* sounds = audio->addComponent<game::AudioManager>();
    auto& clips = engine::Engine::get().module<engine::ClipLibrary>();
    // In the order of AudioManager::Clip.
    for (const char* name : {"pop", "drop", "place", "combo", "win", "lose", "coin", "click"}) {
        // Position is what ties a clip to its enum value, so a new clip needs the same place in
        // both lists; a name inserted in the middle here would shift every later sound by one.
        sounds->clips.push_back(clips.get(name));
    }
    return sounds;
}

}  // namespace scenes
