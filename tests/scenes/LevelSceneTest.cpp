// A level scene whose settings assets are broken stops its load with the one-line ContentError
// the program prints before it exits with status 2, in both level scenes; nothing of the scene is
// made first, so no creation hook meets the broken asset.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Mat4.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "framework/utility/GameData.h"
#include "game/board/PyramidGenerator.h"
#include "game/board/TriangleCalculator.h"
#include "scenes/HoldShape.h"
#include "scenes/LevelHarness.h"
#include "scenes/LevelLoader.h"
#include "scenes/MeshBaker.h"
#include "scenes/PieceCatalogue.h"
#include "scenes/SceneCatalog.h"

namespace {

namespace fs = std::filesystem;
using scenes::SceneCatalog;

// The content folder comes from a compile-time macro. This path is both the source of the copies
// made below and the root that is put back after a test.
const fs::path kResources = fs::path(SLOTSORT_CONTENT_DIR) / "resources";

// The shipped resources folder with one file's text replaced, as the resources root.
class BrokenResources {
  public:
    // The copy has to come before the write: the plain recursive copy reports an error when a
    // target file already exists. The temporary stream closes at the end of its statement, so the
    // text is on disk before the root moves. The reset follows the root change so that game data
    // held from the previous root is not carried into the test.
    BrokenResources(const std::string& file, const std::string& text) {
        fs::copy(kResources, dir_.path(), fs::copy_options::recursive);
        std::ofstream(dir_.path() / file) << text;
        engine::Resources::setRoot(dir_.path());
        framework::GameData::Reset();
    }
    // Runs on every way out of the test body, including a failed assertion's early return. The
    // body finishes before dir_ is destroyed, so the resources root has already left the temporary
    // folder when that member goes.
    ~BrokenResources() {
        engine::Resources::setRoot(kResources);
        framework::GameData::Reset();
    }
    // Lets a test build the path it expects an error to name, since the copy's location differs
    // from kResources.
    const fs::path& root() const { return dir_.path(); }

  private:
    // Owns the folder the resources root points into, so it has to live as long as the broken root
    // is in use.
    scenes_test::TempDir dir_;
};

// One row of the broken-content table: which file is replaced, the text put in it, and what the
// resulting error has to report.
struct BadAsset {
    const char* what;
    // Relative to the resources root. It is joined to the temporary root both when the text is
    // written and when the expected error path is built.
    const char* file;
    const char* text;
    // Where the message must point ("" for the whole resources folder) and what it must say.
    const char* where;
    // Matched as a substring of the message, so a row can give just the telling part, as "from
    // 0.01 to 100" does.
    const char* says;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter,
// so a failure shows the row's description instead of the struct's raw bytes.
void PrintTo(const BadAsset& c, std::ostream* os) {
    *os << c.what;
}

// The parameter pairs a broken asset with a scene index, the tuple shape that Combine produces.
class BrokenSettings : public ::testing::TestWithParam<std::tuple<BadAsset, int>> {};

TEST_P(BrokenSettings, StopTheSceneLoadWithOneLine) {
    const auto& [c, scene] = GetParam();
    // Declared before the engine on purpose of lifetime: locals are destroyed in reverse order, so
    // the engine is gone before the root returns to the shipped resources.
    BrokenResources resources(c.file, c.text);
    engine::Engine e;
    SceneCatalog::registerAll(e);
    // Stands outside the try block because the error is expected from the following frame. A
    // ContentError thrown here would escape the test body and fail it.
    e.loadScene(scene);
    try {
        e.frame();
        // Reached when the frame did not throw. FAIL returns from the test, so the object count
        // after the try block is checked just for loads that stopped with a ContentError.
        FAIL() << c.what << ": the scene loaded";
    } catch (const engine::ContentError& error) {
        std::string message = error.what();
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        fs::path named = *c.where ? resources.root() / c.file : resources.root();
        EXPECT_EQ(error.file(), named) << message;
        EXPECT_EQ(error.where(), c.where) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    // Nothing of the broken scene was made.
    EXPECT_EQ(e.objectCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSettings,
    ::testing::Combine(
        ::testing::Values(
            BadAsset{"game data empty", "GameData.json", "{}", "",
                     "Could not find any singleton scriptable object"},
            BadAsset{"game data malformed", "GameData.json", R"({"type": "GameData",)",
                     "line 1, column 21", "malformed JSON"},
            BadAsset{"game data ill typed", "GameData.json",
                     R"({"type": "GameData", "timeScale": "fast"})", "/timeScale",
                     "expected number"},
            BadAsset{"negative time scale", "GameData.json",
                     R"({"type": "GameData", "timeScale": -1})", "/timeScale",
                     "expected a number from 0.01 to 100, got number -1"},
            BadAsset{"standing time", "GameData.json", R"({"type": "GameData", "timeScale": 0})",
                     "/timeScale", "from 0.01 to 100"},
            BadAsset{"overflowing time scale", "GameData.json",
                     R"({"type": "GameData", "timeScale": 1e999})", "/timeScale",
                     "expected a finite number, got 1e999"},
            BadAsset{"screen empty", "GameScreen.json", "{}", "/privacyPolicyUrl",
                     "expected string, got nothing"},
            BadAsset{"screen malformed", "GameScreen.json", "{\"type\": \"GameScreen\"\n",
                     "line 2, column 1", "malformed JSON"},
            BadAsset{"screen ill typed", "GameScreen.json",
                     R"({"type": "GameScreen", "privacyPolicyUrl": 5})", "/privacyPolicyUrl",
                     "expected string, got number 5"},
            BadAsset{"screen type not text", "GameScreen.json",
                     R"({"type": 5, "privacyPolicyUrl": "https://example.com"})", "/type",
                     "expected string, got number 5"}),
        ::testing::Values(SceneCatalog::kNormalLevel, SceneCatalog::kChallengeLevel)),
    [](const ::testing::TestParamInfo<std::tuple<BadAsset, int>>& info) {
        // Builds the test's name. GoogleTest accepts letters, digits and underscores and requires
        // unique names, so spaces are replaced and the scene index is appended: "game data empty"
        // becomes "game_data_empty_scene" plus the index. Other punctuation in a row's description
        // would not be converted.
        std::string n = std::get<0>(info.param).what;
        for (char& ch : n) {
            if (ch == ' ') {
                ch = '_';
            }
        }
        return n + "_scene" + std::to_string(std::get<1>(info.param));
    });

}  // namespace

namespace {

// The piece templates a level scene's catalogue holds: exactly one per kind its boards can be
// made of (every level object's kind, and the four kinds of the generated pyramid in the normal
// scene), with the bottle rows only when bottles are among them.
TEST(LevelSceneCatalogue, HoldsATemplateForEveryKindItsBoardsCanUseAndNoOther) {
    using game::PuzzleObject;
    using game::TriangleCalculator;
    // Pairs a kind with a pointer to the catalogue member that holds its template. The member
    // names do not follow the kinds (CUBE is held in pencil, PENCIL in pencilCap), so this table
    // is the mapping to update when a kind is added.
    const std::pair<PuzzleObject, engine::Ref<engine::GameObject> TriangleCalculator::*> fields[] =
        {{PuzzleObject::CUBE, &TriangleCalculator::pencil},
         {PuzzleObject::HEXAGON, &TriangleCalculator::hexagonPencil},
         {PuzzleObject::PENCIL, &TriangleCalculator::pencilCap},
         {PuzzleObject::BOTTLE, &TriangleCalculator::bottleCap},
         {PuzzleObject::PASTEL, &TriangleCalculator::PastelPen},
         {PuzzleObject::BULB, &TriangleCalculator::LightBulb},
         {PuzzleObject::NAIL, &TriangleCalculator::WoodNail},
         {PuzzleObject::SCREW, &TriangleCalculator::woodScrew},
         {PuzzleObject::FLATSCREW, &TriangleCalculator::woodScrewFlat},
         {PuzzleObject::TORUS, &TriangleCalculator::torus}};
    for (int scene : {scenes::SceneCatalog::kNormalLevel, scenes::SceneCatalog::kChallengeLevel}) {
        SCOPED_TRACE(scene);
        scenes::SceneDesc desc = scenes::LevelLoader::loadScene(scene);
        // A set, because several levels may share a kind and the generated kinds added below may
        // already be present.
        std::set<PuzzleObject> used;
        for (const scenes::LevelDesc& l : desc.levels) {
            used.insert(l.puzzleObject);
        }
        if (!desc.challenge) {
            used.insert({PuzzleObject::CUBE, PuzzleObject::HEXAGON, PuzzleObject::PENCIL,
                         PuzzleObject::BOTTLE});
        }
        scenes_test::Pick pick;
        pick.scene = scene;
        scenes_test::LevelRun run(pick);
        // Stops the test before the dereference on the next line if the level run left no
        // catalogue instance.
        ASSERT_TRUE(TriangleCalculator::instance);
        const TriangleCalculator& cat = *TriangleCalculator::instance;
        for (const auto& [kind, field] : fields) {
            // Comparing two booleans checks both directions at once: a used kind without a
            // template fails, and so does a template for a kind no board uses.
            EXPECT_EQ(static_cast<bool>(cat.*field), used.count(kind) == 1)
                << game::puzzleObjectName(kind);
        }
        const bool bottles = used.count(PuzzleObject::BOTTLE) == 1;
        // One bottle per row colour of the scene description, or none at all when no board can use
        // bottles. The caps must then match the bottles in number.
        EXPECT_EQ(cat.bottles.size(), bottles ? desc.bottleColors.size() : 0u);
        EXPECT_EQ(cat.bottleCaps.size(), cat.bottles.size());
    }
}

// Every field of two meshes, their lods included, to the bit.
void expectSameMesh(const engine::Mesh& a, const engine::Mesh& b, const std::string& what) {
    EXPECT_EQ(a.name, b.name) << what;
    EXPECT_EQ(a.positions, b.positions) << what;
    EXPECT_EQ(a.normals, b.normals) << what;
    EXPECT_EQ(a.uvs, b.uvs) << what;
    EXPECT_EQ(a.subMeshes, b.subMeshes) << what;
    EXPECT_EQ(a.bounds(), b.bounds()) << what;
    // Guards the indexing below. A failed ASSERT returns from this helper alone; the calling test
    // records the failure and carries on with its next case.
    ASSERT_EQ(a.lods.size(), b.lods.size()) << what;
    for (size_t i = 0; i < a.lods.size(); ++i) {
        EXPECT_EQ(a.lods[i].belowPixels, b.lods[i].belowPixels) << what;
        // Both lod meshes must exist before they are dereferenced in the comparisons that follow.
        ASSERT_TRUE(a.lods[i].mesh() && b.lods[i].mesh()) << what;
        EXPECT_EQ(a.lods[i].mesh()->positions, b.lods[i].mesh()->positions) << what << " lod " << i;
        EXPECT_EQ(a.lods[i].mesh()->normals, b.lods[i].mesh()->normals) << what << " lod " << i;
        EXPECT_EQ(a.lods[i].mesh()->subMeshes, b.lods[i].mesh()->subMeshes) << what << " lod " << i;
    }
}

TEST(LevelSceneSlots, ModelsOfAScaleAreSharedAndAreWhatAFreshBakeGives) {
    using scenes::PieceCatalogue;
    for (auto kind : {PieceCatalogue::kCubeSlot, PieceCatalogue::kBottleSlot,
                      PieceCatalogue::kHexSlot, PieceCatalogue::kPencilSlot}) {
        std::vector<engine::MeshPtr> seen;
        // The repeated 0.5 at the end checks that a scale met earlier gives back its first model,
        // even after other scales have been asked for in between.
        for (float scale : {0.5f, 2.0f, 1.0f, 3.7f, 0.5f}) {
            const std::string what =
                "slot " + std::to_string(kind) + " at scale " + std::to_string(scale);
            engine::MeshPtr kept = PieceCatalogue::slotMeshAtScale(kind, scale);
            ASSERT_TRUE(kept) << what;
            // Compares pointers, not contents: asking twice must give the same mesh object.
            EXPECT_EQ(PieceCatalogue::slotMeshAtScale(kind, scale), kept) << what;
            // Scale 1 needs no shrinking, so the unscaled slot mesh itself is expected. The
            // continue keeps it out of seen, which therefore ends with four entries: 0.5, 2, 3.7
            // and 0.5.
            if (scale == 1.0f) {
                EXPECT_EQ(kept, PieceCatalogue::slotMesh(kind)) << what;
                continue;
            }
            // The model is baked at the reciprocal so that the slot's own scale cancels it: at
            // scale 0.5 the vertices are doubled, and a transform of 0.5 brings them back to the
            // original size.
            const float inv = 1.0f / scale;
            scenes::MeshPose shrink;
            shrink.scale = engine::Vec3(inv, inv, inv);
            expectSameMesh(*kept, *scenes::MeshBaker::bake(*PieceCatalogue::slotMesh(kind), shrink),
                           what);
            seen.push_back(kept);
        }
        // Scales apart have models apart; the scale met again has the model of its first time.
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_NE(seen[0], seen[1]);
        EXPECT_NE(seen[1], seen[2]);
        EXPECT_EQ(seen[3], seen[0]);
    }
}

// The hand-laid slots of the shipped scene stand as their world pose set on them would leave
// them, carry their kind's model at their level's scale, and their turn is their Euler angles'.
TEST(LevelSceneSlots, HandLaidSlotsTakeThePoseTheirContentGives) {
    auto desc = scenes::LevelLoader::keptScene(SceneCatalog::kNormalLevel);
    scenes_test::Pick pick;
    scenes_test::LevelRun run(pick);
    engine::GameObject* levels = run.engine().findObject("Levels");
    ASSERT_NE(levels, nullptr);
    // Child i is matched with description i below, so the counts must agree first. The name check
    // in the loop then confirms that the order agrees too.
    ASSERT_EQ(levels->transform().childCount(), static_cast<int>(desc->levels.size()));
    int checked = 0;
    for (size_t i = 0; i < desc->levels.size(); ++i) {
        const scenes::LevelDesc& l = desc->levels[i];
        engine::Transform& level = *levels->transform().child(static_cast<int>(i));
        ASSERT_EQ(level.gameObject().name(), l.name);
        if (l.puzzleType != game::PuzzleType::CUSTOM || level.gameObject().activeSelf()) {
            continue;  // the level in play has been dealt and may have moved
        }
        // Looked up once per level, since its slots share one kind and one scale. The check below
        // compares pointers, so a slot with its own equal copy of the mesh would fail.
        const engine::MeshPtr model = scenes::PieceCatalogue::slotMeshAtScale(
            scenes::PieceCatalogue::slotFor(l.puzzleObject), l.slotScale);
        // A child of the level, so that setting a world pose on it makes the transform work out
        // the local pose under the same parent as the slots.
        engine::GameObject* probe = engine::GameObject::create("probe", &level);
        for (size_t k = 0; k < l.slots.size(); ++k) {
            const std::string what = l.name + " slot " + std::to_string(k);
            EXPECT_EQ(l.slots[k].rotation, engine::Quat::fromEuler(l.slots[k].euler)) << what;
            engine::Transform* slot = level.find("Slot " + std::to_string(k));
            ASSERT_NE(slot, nullptr) << what;
            // The content gives a slot's place as an offset from its level's position, so the sum
            // is the world position.
            probe->transform().setPosition(l.position + l.slots[k].at);
            probe->transform().setRotation(engine::Quat::fromEuler(l.slots[k].euler));
            EXPECT_EQ(slot->localPosition(), probe->transform().localPosition()) << what;
            EXPECT_EQ(slot->localRotation(), probe->transform().localRotation()) << what;
            EXPECT_EQ(slot->localScale(), engine::Vec3(l.slotScale, l.slotScale, l.slotScale))
                << what;
            EXPECT_EQ(slot->gameObject().getComponent<engine::MeshRenderer>()->mesh, model) << what;
            ++checked;
        }
        // The probe was made just for the comparison and is removed before the next level is
        // examined.
        engine::destroy(probe);
    }
    // Levels that are not hand-laid or are active are skipped, so without this count the test
    // could pass having compared nothing.
    EXPECT_GT(checked, 50) << "the shipped scene lays out many slots by hand";
}

// The holding slot's model and box for a pose are kept; each is what baking and boxing afresh
// gives, whichever of the two is asked for first.
TEST(LevelSceneSlots, HoldingSlotModelsAndBoxesAreWhatAFreshBakeGives) {
    using game::PuzzleObject;
    using scenes::HoldShape;
    using scenes::PieceCatalogue;
    auto pose = [](engine::Quat q, engine::Vec3 s) {
        HoldShape::Pose p;
        p.rotation = q;
        p.scale = s;
        return p;
    };
    // Covers the default pose, pure turns, a uniform scale with a turn, and a non-uniform scale
    // with a turn, where the order of turning and scaling affects the result.
    const HoldShape::Pose poses[] = {
        HoldShape::Pose{},
        pose(engine::Quat::fromEuler(90, 267, 0), engine::Vec3(1, 1, 1)),
        pose(engine::Quat::fromEuler(273.8785f, 195.6332f, 255.9938f), engine::Vec3(1, 1, 1)),
        pose(engine::Quat::fromEuler(0, 31, 0), engine::Vec3(9.884624f, 9.884624f, 9.884624f)),
        pose(engine::Quat::fromEuler(10, 0, 5), engine::Vec3(35.165f, 28.132f, 28.132f)),
    };
    for (bool boxFirst : {true, false}) {
        for (PuzzleObject kind : {PuzzleObject::CUBE, PuzzleObject::BOTTLE, PuzzleObject::HEXAGON,
                                  PuzzleObject::PENCIL, PuzzleObject::TORUS}) {
            for (const HoldShape::Pose& p : poses) {
                const std::string what = std::string(game::puzzleObjectName(kind)) + " at scale " +
                                         std::to_string(p.scale.x) +
                                         (boxFirst ? ", box first" : "");
                // The box is requested either here or after the mesh, so that both orders of the
                // two calls are exercised. The empty Bounds is a placeholder that is overwritten
                // before the comparison.
                engine::Bounds box = boxFirst ? HoldShape::boxFor(kind, p) : engine::Bounds();
                engine::MeshPtr mesh = HoldShape::meshFor(kind, p);
                if (!boxFirst) {
                    box = HoldShape::boxFor(kind, p);
                }
                EXPECT_EQ(HoldShape::meshFor(kind, p), mesh) << what;
                const PieceCatalogue::SlotTemplate slot = PieceCatalogue::slotFor(kind);
                expectSameMesh(
                    *mesh,
                    *scenes::MeshBaker::bakeUnder(*PieceCatalogue::slotMesh(slot),
                                                  scenes::MeshPose{}, p.rotation, p.scale),
                    what);
                // The slot's box seen from the posed object: its corners taken back by the pose.
                const engine::Bounds b = PieceCatalogue::slotBox(slot);
                // The inverse of the pose without a translation. It takes points from the slot's
                // space into the posed object's own space: under the pose scaled by 9.884624 and
                // turned about y, a height of 9.884624 comes back as about 1.
                const engine::Mat4 undo =
                    engine::Mat4::trs(engine::Vec3(), p.rotation, p.scale).inverse();
                // Starts inside out, so the first corner replaces both limits on each axis.
                engine::Vec3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
                // The three low bits of i choose the sign on x, y and z. For example, i = 5 is
                // binary 101 and gives the corner at +x, -y, +z.
                for (int i = 0; i < 8; ++i) {
                    const engine::Vec3 h = b.size() * 0.5f;
                    engine::Vec3 c = undo.multiplyPoint3x4(
                        b.center +
                        engine::Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
                    lo =
                        engine::Vec3(std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z));
                    hi =
                        engine::Vec3(std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z));
                }
                // The expected box is the axis-aligned one around the eight turned corners, so
                // under a rotation it can be larger than the slot's box. The comparison has no
                // tolerance of its own, so a change to the arithmetic in boxFor can show up here
                // through rounding.
                EXPECT_EQ(box, engine::Bounds((lo + hi) * 0.5f, hi - lo)) << what;
            }
        }
    }
}

}  // namespace
