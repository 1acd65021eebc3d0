#pragma once
// The colour-blind help of a level scene: a symbol for every colour, on a white badge at the
// front of every piece and in the corner of every slot, shown while the stored
// "colorBlindStatus" is 1 so no board relies on colour alone.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/PoseChain.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/math/Bounds.h"
#include "engine/render/Mesh.h"
#include "game/board/PuzzleType.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ColorBlindHelp : public engine::ComponentOf<ColorBlindHelp> {
  public:
    static constexpr const char* kKey = "colorBlindStatus";
    static inline engine::Ref<ColorBlindHelp> instance;

    struct Symbol {
        engine::Color color;
        std::string text;
    };
    // The symbol of each named colour; colours not listed take the spares in the order the
    // board shows them.
    std::vector<Symbol> symbols;
    std::vector<std::string> spares;

    bool shown() const { return shown_; }
    // Shows or hides every badge; the stored setting is the caller's.
    void setShown(bool shown);
    // The symbol a colour is marked with on this board.
    const std::string& symbolOf(const engine::Color& color);
    // Badges made so far, pieces and slots. They are made the first time the help shows, so a
    // board never shown carries none.
    size_t badgeCount() const { return badges_.size(); }

  protected:
    void onCreate() override;
    void onFrame() override;
    void onLateFrame() override;

  private:
    struct Badge {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Transform> follows;  // the piece it rides on; empty for a slot
        engine::Vec3 offset;                     // from the piece's position, in world space
    };

    // Where a badge goes: under its target, at a point on the target's box, upright.
    struct Plan {
        engine::Ref<engine::GameObject> target;
        bool piece = false;
        engine::Vec3 offset;  // from the piece's position, in world space
        engine::Vec3 localPosition;
        engine::Quat localRotation;
        engine::Vec3 localScale;
        std::string symbol;
    };
    // What a plan is worked out from, kept when the board is dealt (the poses the pieces had
    // then), so a badge made later sits exactly as one made at once. The arithmetic waits for
    // the help's first showing, which most boards never see.
    struct Dealt {
        engine::Ref<engine::GameObject> target;
        bool piece = false;
        PuzzleObject kind = PuzzleObject::CUBE;
        engine::Color color;
        engine::Bounds meshBox;
        size_t firstPose = 0;  // the target's pose chain in poses_
        size_t poseCount = 0;
        std::string symbol;
    };

    void plan(engine::GameObject& target, const engine::Color& color, bool piece);
    Plan planOf(const Dealt& dealt) const;
    void make(const Plan& plan);
    void makePlanned();
    const engine::MeshPtr& discMesh();

    bool shown_ = false;
    bool marked_ = false;
    std::vector<Dealt> plans_;
    std::vector<engine::LocalPose> poses_;
    std::vector<Badge> badges_;
    std::vector<Symbol> dealt_;
    engine::MeshPtr disc_;
};

}  // namespace game
