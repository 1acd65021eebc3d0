#pragma once
// The screen UI service: knows the live canvases and world labels, lays them out, routes the
// primary pointer to buttons, answers UI ray casts and hands the renderer its draw list.
// One per engine: Engine::get().module<UiSystem>().

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/UiHit.h"

namespace engine {

class Button;
class Canvas;
class Graphic;
class Transform;
class WorldText;

class UiSystem : public EngineModule {
  public:
    // Presses and releases of the primary pointer reach buttons here, before first-frame hooks.
    void afterInput() override;
    // Lays everything out and settles button tints for the frame's picture.
    void beforeDraw() override;
    void sceneUnloading() override;

    // Every UI element under a screen point, front first: within a canvas later siblings (and
    // children) are in front of earlier ones; canvases of higher sorting order in front of lower
    // ones; overlay canvases in front of world-space ones. Only active, enabled graphics that are
    // raycast targets, outside canvas groups that let taps through. Clears `out` first.
    void raycast(const Vec2& screenPoint, std::vector<UiHit>& out);
    bool overUi(const Vec2& screenPoint);
    // True while the current press began on a UI element (so the game ignores it).
    bool pressStartedOnUi() const { return pressOnUi_; }

    // The last button that took a press; null once it is destroyed.
    Button* selected() const { return selected_.get(); }
    // The button under a press that has not been released yet.
    Button* pressed() const { return pressed_.get(); }

    // For scenario scripts: the first button (in creation order) whose object has this name;
    // only active and enabled ones unless asked.
    Button* findControl(std::string_view name, bool includeInactive = false) const;
    // Presses and releases the centre of a button through the same routing as a finger, so a
    // hidden, covered or non-interactable button is not clicked; then false, with the reason.
    bool click(Button& button, std::string* whyNot = nullptr);

    // Canvas by canvas, back to front (world-space ones first, then by sorting order, then in
    // the order they came alive), elements in hierarchy order. Fully transparent items, empty
    // texts and images filled to 0 are left out. Clears `out` first.
    void collectDrawList(std::vector<UiDrawItem>& out);
    // Active, enabled world labels with text.
    void collectWorldTexts(std::vector<const WorldText*>& out) const;
    // Root canvases that are live, in drawing order.
    void canvases(std::vector<Canvas*>& out);
    // Writes every element's place into its Transform (done on its own before drawing).
    void layout() { rebuild(); }

    // Called by the components as they come alive and go.
    void addCanvas(Canvas* c);
    void removeCanvas(Canvas* c);
    void addWorldText(WorldText* t);
    void removeWorldText(WorldText* t);

  private:
    struct Entry {
        Graphic* graphic;
        UiFrame frame;
        float alpha;
        bool blocks;
    };
    struct Tinted {
        Button* button;
        bool groupInteractable;
    };
    // One root canvas laid out: kept while nothing under it changed.
    struct Layout {
        Canvas* canvas = nullptr;
        bool built = false;
        uint32_t build = 0;  // the number of the last build, and of the one before
        uint32_t previousBuild = 0;
        uint32_t upToDateBelow = 0;  // marks from this generation on are newer than the layout
        UiFrame root;
        // The canvas object's own part of the lists ends here, and its children are in this.
        uint32_t rootOwn[2] = {};
        UiGroup rootInner;
        std::vector<Entry> entries;
        std::vector<Tinted> buttons;
        // The build before, while the next one is made: unchanged subtrees are copied from it.
        uint32_t previousBelow = 0;
        std::vector<Entry> prevEntries;
        std::vector<Tinted> prevButtons;
        // Leaves whose frames wait for a reader (RectTransform::LayoutMemo::stale), in the order
        // they were put off; a leaf may stand here more than once, or be gone.
        struct Stale {
            RectTransform* rect;
            std::shared_ptr<LifeToken> token;
        };
        std::vector<Stale> stale;
    };
    struct Slot {
        Canvas* canvas;
        Layout* layout;
    };
    // The two lists a layout fills, in the order of their indexes in LayoutMemo. Without a
    // cursor an element's part is appended; with one it is written over the room from the
    // cursor to `end`, which it must fill exactly.
    struct Lists {
        std::vector<Entry>& entries;
        std::vector<Tinted>& buttons;
        uint32_t* at = nullptr;
        const uint32_t* end = nullptr;
    };
    using Cursor = uint32_t[2];

    void sortCanvases();
    void rebuild();
    Layout& layoutOf(Canvas* c);
    void tint(const Tinted& t) const;
    // `root` is the canvas's own frame when t is the canvas object, null below it. `moved`: the
    // frame or group t is laid out in is not the one the build before had, so nothing of t's
    // from then is kept.
    void visit(Transform& t, const UiFrame* parent, UiGroup group, bool moved, const UiFrame* root,
               Layout& out);
    // An element's own part of the lists (its graphics and buttons, not its children's),
    // put in `to`, with its frame and the group its children are in. False when a switched-off
    // inner canvas hides it and its children, or when it does not fit the room given.
    bool ownPart(Transform& t, const UiFrame* parent, UiGroup& group, const UiFrame* root,
                 const Lists& to, UiFrame& frame);
    // Lays out again, in place, only the elements of a built layout that changed, walking only
    // down to them, when the lists keep their shape; false when they would not (the lists are
    // then partly written).
    bool patch(Canvas& canvas, const UiFrame& root, Layout& l);
    // A child hidden since the layout, with rt its rectangle (or null): false when the lists
    // would lose a part of it.
    static bool letGo(const Transform& child, RectTransform* rt, const Layout& l);
    // Walks down to what changed under t, whose own part and frame are as laid out.
    bool walk(Transform& t, const UiFrame& frame, const UiGroup& group, Layout& l);
    // The children of t, laid out in `frame`, written over the room from cur on. `moved`: that
    // frame or group is not the one the layout had.
    bool patchChildren(Transform& t, const UiFrame& frame, const UiGroup& group, bool moved,
                       bool regrouped, Layout& l, Cursor cur);
    // A child that changed itself (`self`), or is laid out in a frame or group that moved, laid
    // out again with what is under it, over the room from cur (its memo's begin) to its end.
    bool relayOut(Transform& child, RectTransform& rt, const UiFrame& frame, const UiGroup& group,
                  bool self, bool regrouped, Layout& l, Cursor cur);
    // The element's own part laid out again and written over the room from cur to `own`.
    bool patchOwn(Transform& t, const UiFrame* parent, UiGroup& group, const UiFrame* root,
                  const Cursor own, Layout& l, Cursor cur, UiFrame& frame);
    // A leaf that only moved with its parent, whose place stands, has its frame worked out in
    // `parent` once the lists are read: put off here, worked out in settle.
    static void putOff(RectTransform& rt, const UiFrame& parent, Layout& l);
    // Every frame put off worked out, before the lists are read (ray casts, drawing).
    void settle();
    static void settle(Layout& l);
    bool reuse(RectTransform& rt, const Transform& t, Layout& out) const;
    static bool memoOf(const RectTransform& rt, const Layout& l, const Transform& t,
                       uint32_t build);
    static void shiftMemo(RectTransform::LayoutMemo& m, uint32_t build, const uint32_t shift[2]);
    static void moveMemos(const Transform& t, const Layout& out, const uint32_t shift[2]);
    bool hitTest(const Slot& slot, const Entry& e, const Vec2& p, const Ray* ray, UiHit& hit) const;
    Button* buttonOf(const Graphic& g, const Canvas& canvas) const;
    bool pressAt(const Vec2& p);
    bool releaseAt(const Vec2& p);
    bool centreOf(const Button& b, Vec2& out) const;

    std::vector<Canvas*> canvases_;  // in the order they came alive
    std::vector<WorldText*> worldTexts_;
    std::vector<Canvas*> order_;
    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<Layout>> layouts_;
    std::vector<UiHit> hits_;
    Ref<Button> pressed_;
    Ref<Button> selected_;
    bool pressOnUi_ = false;
    bool held_ = false;  // the pointer, as of the last layout
};

}  // namespace engine
