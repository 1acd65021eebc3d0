#pragma once
// The board builder on a level object: places the camera, picks the slot and piece templates for
// the level's piece kind and lays out a pyramid, a square grid or a hand-laid board, with the
// pieces shuffled into the slots and the last one in the holding slot. It also runs the
// first-run tutorial hand and the solved check.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"
#include "game/board/PuzzleType.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Draggable;
class LevelSettings;
class PenSlot;

class PyramidGenerator : public engine::ComponentOf<PyramidGenerator> {
  public:
    static inline engine::Ref<PyramidGenerator> instance;

    PuzzleType puzzleType = PuzzleType::PYRAMID;
    PuzzleObject puzzleObject = PuzzleObject::CUBE;
    engine::Vec3 placementOffset{5.0f, 0.0f, 0.6f};
    engine::Vec3 pyramidCenterPos;
    engine::Ref<engine::GameObject> pyramidColon;
    engine::Ref<engine::GameObject> pyramidPuzzlePiece;
    std::vector<engine::Ref<engine::GameObject>> colons;
    int pyramidDepth = 3;
    int pyramidStep = 0;
    engine::Ref<engine::Transform> emptyArea;
    std::vector<engine::Color> colorList;
    std::vector<engine::Color> textColorList;
    std::vector<std::string> penText;
    std::vector<std::string> penText2;
    std::vector<engine::Ref<engine::GameObject>> pencilList;
    std::vector<engine::Ref<engine::GameObject>> pyramidCubeList;
    std::vector<std::vector<engine::Ref<PenSlot>>> penSlotList;
    std::vector<engine::Vec3> camPosList;
    std::vector<engine::Vec3> camPosListBottle;
    std::vector<engine::Vec3> camPosListPencil;
    bool isTutorial = false;
    engine::Ref<engine::Transform> tutorHand;
    engine::Ref<LevelSettings> lvlSettings;
    engine::Vec3 Campos;

    void CreatePyramid();
    void CreateCube();
    void CreateCustomPuzzle();
    // True when every board slot holds a piece of its own colour; ends the tutorial for good.
    bool CheckSlots();
    // The second tutorial step: from the holding slot to slot 0.
    void tutor2();

    // The press-in / let-go beat of a pointing hand, alternating on each call.
    static void HandPulse(engine::Transform& hand, bool& isClicked);
    // Presses the hand in at a world point and slides it to another and back, endlessly, with
    // the beat at each end (tutorial steps and hints).
    void loopHand(const engine::Vec3& from, const engine::Vec3& to, float seconds);
    // Starts the hand's running loop again from its world points, for when the camera's lens
    // changed under it (the screen turned, a banner came); nothing while the hand is hidden.
    void reframeHand();

    // Whether the set-up found what it needs and built a board.
    bool built() const { return built_; }

  protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onDestroy() override;

  private:
    // Set-up steps before a builder runs; false when the level's data cannot make a board.
    bool setUp();
    void placeCamera();
    void chooseTemplates();
    // Spacing from the slot template's drawn size.
    float slotSize(bool useWidth) const;
    engine::GameObject* cloneSlot(const engine::GameObject& tmpl, const engine::Vec3& pos);
    engine::GameObject* clonePiece(const engine::Vec3& pos, const engine::Vec3& euler,
                                   const engine::GameObject* tmpl = nullptr);
    void writeLabels(engine::GameObject& piece, size_t row, bool colour);
    // Room in the board's lists for a board of this many slots (and as many pieces).
    void reserveBoard(size_t slots);
    // Tutorial order or a shuffle, then piece k into slot k and the last one into the holding
    // slot; turn gives each piece's Euler angles from its slot and the slot's own world Euler
    // angles (null and zero: the holding slot), or nothing to keep the piece's own.
    void mixAndSeat(bool tutorial,
                    const std::function<std::optional<engine::Vec3>(engine::Transform*,
                                                                    const engine::Vec3&)>& turn);
    // Puts a piece into a slot (at the slot's world position) with the given turn (their
    // Draggable and PenSlot, if any, given).
    void seat(engine::GameObject& piece, Draggable* drag, engine::Transform& slot,
              const engine::Vec3& slotPosition, PenSlot* pen, const engine::Vec3& euler);
    // The first tutorial step of the generated boards: hand from piece 2 to slot 2.
    void startTutorial();
    bool rowListsLongEnough(const char* what) const;
    // The catalogue's per-row bottle slots and caps (empty without a catalogue).
    const std::vector<engine::Ref<engine::GameObject>>& bottles() const;
    const std::vector<engine::Ref<engine::GameObject>>& bottleCaps() const;

    bool built_ = false;
    // While a board is built: the Draggable of each piece in pencilList's order and the PenSlot
    // of each slot in pyramidCubeList's, found once as they are made.
    std::vector<Draggable*> drags_;
    std::vector<PenSlot*> pens_;
    // The world position and Euler angles of each slot in pyramidCubeList's order, read once as
    // the board is laid out (no slot moves before the pieces are seated, so a second read would
    // give the same values); the generated boards keep both, hand-laid ones the position only.
    std::vector<engine::Vec3> slotAt_;
    std::vector<engine::Vec3> slotTurn_;
    // The board's own local-to-world and world-to-local matrices while its slots are made.
    std::optional<std::pair<engine::Mat4, engine::Mat4>> boardFrame_;
    // While a board is built, neither it nor a template turns: every slot made from one template
    // takes the same local rotation under the board and so shows the same world Euler angles,
    // worked out for its first slot.
    struct SlotTurn {
        const engine::GameObject* tmpl = nullptr;
        engine::Quat local;
        engine::Vec3 euler;
    };
    std::optional<SlotTurn> slotTurnKept_;
    // Drops what the lists above hold, before a build and once its pieces are seated.
    void forgetBuildScratch();
    // The last Euler angles turned into a rotation, and that rotation: a board's pieces mostly
    // share their turn.
    struct Turn {
        engine::Vec3 euler;
        engine::Quat rotation;
    };
    std::optional<Turn> turnKept_;
    const engine::Quat& rotationOf(const engine::Vec3& euler);
    // The first tutorial step's two points, taken before the pieces are placed; the hand starts
    // once the camera is framed, so it points where the pieces are drawn.
    std::optional<std::pair<engine::Vec3, engine::Vec3>> firstHandStep_;
    struct HandLoop {
        engine::Vec3 from, to;
        float seconds;
    };
    std::optional<HandLoop> handLoop_;
};

}  // namespace game
