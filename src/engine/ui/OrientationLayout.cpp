/*
 * Switches registered elements between two stored places as the screen changes shape. apply
 * compares the screen with shown_ and rewrites the elements only on a difference, so running it
 * every frame costs little.
 */
#include "engine/ui/OrientationLayout.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

OrientationLayout::Place placeOf(const RectTransform& rt) {
    return {rt.anchorMin(), rt.anchorMax(), rt.pivot(), rt.anchoredPosition(), rt.sizeDelta()};
}

void put(RectTransform& rt, const OrientationLayout::Place& p) {
    rt.setAnchors(p.anchorMin, p.anchorMax);
    rt.setPivot(p.pivot);
    rt.setSizeDelta(p.size);
    // Comes last: under a canvas this writes the Transform at once, from the anchors and pivot set
    // above.
    rt.setAnchoredPosition(p.position);
}

}  // namespace

bool OrientationLayout::landscapeScreen() {
    if (!Engine::exists()) {
        return false;
    }
    return Engine::get().screenWidth() > Engine::get().screenHeight();
}

void OrientationLayout::addLandscape(RectTransform& element, const Place& landscape) {
    entries_.push_back({&element, placeOf(element), landscape});
    // With landscape already on show, apply would return early and leave a late addition in its
    // portrait place.
    if (shown_ == 1) {
        put(element, landscape);
    }
}

void OrientationLayout::apply() {
    int want = landscapeScreen() ? 1 : 0;
    if (want == shown_) {
        return;
    }
    shown_ = want;
    for (Entry& e : entries_) {
        if (e.element) {
            put(*e.element, want ? e.landscape : e.portrait);
        }
    }
}

}  // namespace engine
