/*
 * Reads the level scenes from JSON into SceneDesc records and checks them before anything is
 * built. keptSceneFile() is the centre: it fetches the shared documents, returns the kept scene if
 * none of them changed, and otherwise has readSceneFile() parse the scene file and call
 * loadLevel() for each level it lists. Level fields fall back to the defaults file through Fields.
 * The cache and the worked-out paths share one mutex, which is not recursive, so scenePaths() must
 * be called before that lock is taken. Bad content ends in ContentReader::fail(), and the code
 * after such a call relies on it not returning.
 */
#include "scenes/LevelLoader.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/resources/Resources.h"
#include "game/level/LevelManager.h"
#include "scenes/SceneCatalog.h"

namespace scenes {

using engine::ContentReader;
using engine::Vec3;
namespace fs = std::filesystem;

namespace {

// Empty until setContentRoot() is called; the readers then fall back to the directory compiled in
// as SLOTSORT_CONTENT_DIR.
std::optional<fs::path>& rootOverride() {
    static std::optional<fs::path> root;
    return root;
}

using Document = std::shared_ptr<const nlohmann::json>;

// A scene as last read, with the documents it was read from: palette, defaults, scene file and
// its level files in order. While the files hand out the same documents the scene is the same.
struct KeptScene {
    std::vector<Document> docs;
    std::vector<fs::path> levelFiles;
    std::shared_ptr<const SceneDesc> desc;
};

// The files every load of a level scene looks at, worked out once for each content root.
struct ScenePaths {
    std::string root;  // the content root they were worked out from
    fs::path palette, defaults, normal, challenge;
};

struct SceneCache {
    std::mutex mutex;
    std::map<std::string, KeptScene> scenes;  // by scene file
    std::shared_ptr<const ScenePaths> paths;
};

SceneCache& sceneCache() {
    static SceneCache c;
    return c;
}

std::shared_ptr<const ScenePaths> scenePaths() {
    SceneCache& c = sceneCache();
    std::lock_guard lock(c.mutex);
    static const fs::path shipped(SLOTSORT_CONTENT_DIR);
    const fs::path& root = rootOverride() ? *rootOverride() : shipped;
    // Rebuilt when the root's text differs from the one kept. Callers hold a shared pointer, so a
    // set of paths already handed out stays valid after the swap.
    if (!c.paths || c.paths->root != root.native()) {
        const fs::path levels = root / "levels";
        c.paths = std::make_shared<const ScenePaths>(
            ScenePaths{root.native(), levels / "palette.json", levels / "defaults.json",
                       root / "scenes" / "normal.json", root / "scenes" / "challenge.json"});
    }
    return c.paths;
}

// The kept scene while every file it was read from hands out the same document.
bool upToDate(const KeptScene& kept, const std::vector<Document>& head) {
    if (!std::equal(head.begin(), head.end(), kept.docs.begin(), kept.docs.begin() + 3)) {
        return false;
    }
    for (size_t i = 0; i < kept.levelFiles.size(); ++i) {
        if (engine::Resources::cachedFile(kept.levelFiles[i]) != kept.docs[3 + i]) {
            return false;
        }
    }
    return true;
}

// A level's field, or the defaults' when the level leaves it out; a field neither has is read
// from the level so the error names the level file.
class Fields {
  public:
    Fields(ContentReader level, ContentReader defaults)
        : level_(std::move(level)), defaults_(std::move(defaults)) {}

    // The level wins whenever it has the key. If neither side has it, the result is the level's
    // absent child, and reading that reports the missing field.
    ContentReader operator[](std::string_view key) const {
        return level_.has(key) || !defaults_.has(key) ? level_.child(key) : defaults_.child(key);
    }
    bool has(std::string_view key) const { return level_.has(key) || defaults_.has(key); }
    // Objects merge key by key.
    Fields object(std::string_view key) const {
        if (level_.has(key) && defaults_.has(key)) {
            return Fields(objectAt(level_, key), objectAt(defaults_, key));
        }
        if (!level_.has(key) && defaults_.has(key)) {
            return Fields(objectAt(defaults_, key), none());
        }
        return Fields(objectAt(level_, key), none());
    }

  private:
    static ContentReader objectAt(const ContentReader& parent, std::string_view key) {
        ContentReader c = parent.child(key);
        if (!c.present() || !c.json().is_object()) {
            c.fail("object");
        }
        return c;
    }
    // Stands in for a missing side. The null value is static, so it stays in place however long
    // the reader is used.
    static ContentReader none() {
        static const nlohmann::json kNull;
        return ContentReader({}, kNull);
    }

    ContentReader level_;
    ContentReader defaults_;
};

// [x, y, z] with every component within [-limit, limit].
Vec3 readVec3(const ContentReader& r, float limit) {
    if (!r.present() || !r.json().is_array() || r.size() != 3) {
        r.fail("[x, y, z]");
    }
    return Vec3(r.at(0).between(-limit, limit), r.at(1).between(-limit, limit),
                r.at(2).between(-limit, limit));
}

Vec3 readPosition(const ContentReader& r) {
    return readVec3(r, LevelLoader::kMaxCoordinate);
}

Vec3 readAngles(const ContentReader& r) {
    return readVec3(r, LevelLoader::kMaxAngle);
}

std::vector<Vec3> readPositionList(const ContentReader& r) {
    std::vector<Vec3> out;
    for (size_t i = 0, n = r.size(); i < n; ++i) {
        out.push_back(readPosition(r.at(i)));
    }
    return out;
}

std::vector<engine::Color> readColours(const ContentReader& r, const Palette& palette) {
    std::vector<engine::Color> out;
    for (size_t i = 0, n = r.size(); i < n; ++i) {
        out.push_back(palette.read(r.at(i)));
    }
    return out;
}

// Hand-made levels place the camera themselves, except for pencils and bottles.
bool usesCameraList(const LevelDesc& l) {
    return !(l.isCustomLevel && l.puzzleObject != game::PuzzleObject::PENCIL &&
             l.puzzleObject != game::PuzzleObject::BOTTLE);
}

// The camera list the board builder looks its position up in.
const char* cameraListKey(game::PuzzleObject kind) {
    switch (kind) {
        case game::PuzzleObject::PENCIL:
            return "camPosListPencil";
        case game::PuzzleObject::BOTTLE:
            return "camPosListBottle";
        default:
            return "camPosList";
    }
}

// Has to pick the same list as cameraListKey(), or checkRows() would measure one list and blame
// another.
const std::vector<Vec3>& cameraList(const LevelDesc& l, game::PuzzleObject kind) {
    switch (kind) {
        case game::PuzzleObject::PENCIL:
            return l.camPosListPencil;
        case game::PuzzleObject::BOTTLE:
            return l.camPosListBottle;
        default:
            return l.camPosList;
    }
}

// Row lists and camera lists long enough for every depth in [2, maxDepth] and kind given.
void checkRows(const Fields& f, const LevelDesc& l, int maxDepth,
               const std::vector<game::PuzzleObject>& kinds) {
    // One entry per row, so a depth of 7 needs 7 colours and 7 texts.
    size_t need = static_cast<size_t>(maxDepth);
    auto rows = [&](const char* key, size_t have) {
        if (have < need) {
            // Going through Fields makes the error name the file that supplied the short list, be
            // it the level or the defaults.
            f[key].fail("at least " + std::to_string(need) + " entries (one per row)");
        }
    };
    if (l.puzzleType != game::PuzzleType::CUSTOM) {
        rows("colorList", l.colorList.size());
        rows("textColorList", l.textColorList.size());
        rows("penText", l.penText.size());
        rows("penText2", l.penText2.size());
    }
    for (game::PuzzleObject kind : kinds) {
        // usesCameraList() takes the kind from the level, so each kind is tried on a copy and the
        // caller's level stays as it was.
        LevelDesc probe = l;
        probe.puzzleObject = kind;
        if (!usesCameraList(probe)) {
            continue;
        }
        size_t have = cameraList(l, kind).size();
        // Camera positions start at depth 2, one fewer than the rows: depth 7 needs 6 of them.
        // With 5, 5 + 1 < 7 holds and the check fails.
        if (have + 1 < need) {
            f[cameraListKey(kind)].fail("at least " + std::to_string(need - 1) +
                                        " camera positions (depths 2 to " +
                                        std::to_string(maxDepth) + ")");
        }
    }
}

// Rows of a pyramid or square board.
int readDepth(const ContentReader& r) {
    return r.between(2, LevelLoader::kMaxDepth);
}

// An optional list that is absent comes back empty. One that is present is still read as integers,
// so a wrong type is an error either way.
std::vector<int> readInts(const ContentReader& lm, const char* key, bool required) {
    if (!required && !lm.has(key)) {
        return {};
    }
    return lm.get<std::vector<int>>(key);
}

}  // namespace

void LevelLoader::setContentRoot(fs::path root) {
    rootOverride() = std::move(root);
}

fs::path LevelLoader::contentRoot() {
    return rootOverride() ? *rootOverride() : fs::path(SLOTSORT_CONTENT_DIR);
}

fs::path LevelLoader::sceneFile(int buildIndex) {
    return contentRoot() / "scenes" /
           (buildIndex == SceneCatalog::kChallengeLevel ? "challenge.json" : "normal.json");
}

// Hands out a copy the caller may change; keptScene() shares the cached one, which is const.
SceneDesc LevelLoader::loadScene(int buildIndex) {
    return *keptScene(buildIndex);
}

std::shared_ptr<const SceneDesc> LevelLoader::keptScene(int buildIndex) {
    const bool challenge = buildIndex == SceneCatalog::kChallengeLevel;
    std::shared_ptr<const ScenePaths> paths = scenePaths();
    // Any build index other than the challenge level's loads the normal scene.
    return keptSceneFile(challenge ? paths->challenge : paths->normal, challenge);
}

LevelDesc LevelLoader::loadLevel(const ContentReader& level, const ContentReader& defaults,
                                 const Palette& palette) {
    if (!level.json().is_object()) {
        level.fail("a level object");
    }
    // From here on fields are read through f, so each may come from either file; the slots further
    // down are the exception.
    Fields f(level, defaults);
    LevelDesc l;
    l.file = level.file();
    l.name = f["name"].as<std::string>();

    ContentReader type = f["puzzleType"];
    auto pt = game::puzzleTypeFromName(type.as<std::string>());
    if (!pt) {
        type.fail("PYRAMID, CUBE or CUSTOM");
    }
    l.puzzleType = *pt;
    ContentReader object = f["puzzleObject"];
    auto po = game::puzzleObjectFromName(object.as<std::string>());
    if (!po) {
        object.fail(
            "a piece kind: CUBE, HEXAGON, PENCIL, BOTTLE, PASTEL, BULB, NAIL, SCREW, FLATSCREW or "
            "TORUS");
    }
    l.puzzleObject = *po;
    // Checked here against the general limits. The generated pyramid can grow past this depth, so
    // readSceneFile() checks its lists again for the deepest step.
    l.pyramidDepth = readDepth(f["pyramidDepth"]);
    l.position = readPosition(f["position"]);
    l.placementOffset = readVec3(f["placementOffset"], kMaxOffset);

    Fields s = f.object("settings");
    l.cameraPos = readPosition(s["CameraPos"]);
    l.cameraEulerAngles = readAngles(s["CameraEulerAngles"]);
    l.moveCount = s["MoveCount"].between(0, kMaxMoveCount);
    l.isCustomLevel = s["isCustomLevel"].as<bool>();
    l.isHexagonLevel = s["isHexagonLevel"].as<bool>();
    l.isTextPenLevel = s["isTextPenLevel"].as<bool>();
    l.isScrewLevel = s["isScrewLevel"].as<bool>();
    l.maxGameSecond = static_cast<float>(s["MaxGameSecond"].between(0, kMaxGameSeconds));

    l.colorList = readColours(f["colorList"], palette);
    l.textColorList = readColours(f["textColorList"], palette);
    l.penText = f["penText"].as<std::vector<std::string>>();
    l.penText2 = f["penText2"].as<std::vector<std::string>>();
    l.camPosList = readPositionList(f["camPosList"]);
    l.camPosListBottle = readPositionList(f["camPosListBottle"]);
    l.camPosListPencil = readPositionList(f["camPosListPencil"]);

    Fields hold = f.object("hold");
    l.holdAt = readPosition(hold["at"]);
    l.holdColor = hold.has("color") ? palette.read(hold["color"]) : engine::Color::white();

    if (l.puzzleType == game::PuzzleType::CUSTOM) {
        l.slotScale =
            f.has("slotScale") ? f["slotScale"].between(kMinSlotScale, kMaxSlotScale) : 1.0f;
        // Read from the level alone: slots in the defaults file are not picked up.
        // HoldShape::finalPose() takes the rotation of slots[2] on custom levels, which a list of
        // at least 3 always has.
        ContentReader slots = level.child("slots");
        if (!slots.present() || !slots.json().is_array() || slots.size() < 3) {
            slots.fail("at least 3 hand-laid slots");
        }
        for (size_t i = 0; i < slots.size(); ++i) {
            ContentReader one = slots.at(i);
            LevelDesc::Slot slot;
            slot.at = readPosition(one.child("at"));
            // A slot without euler angles gets zero angles, and its rotation is worked out from
            // those.
            slot.euler = one.has("euler") ? readAngles(one.child("euler")) : Vec3();
            slot.rotation = engine::Quat::fromEuler(slot.euler);
            slot.color = palette.read(one.child("color"));
            l.slots.push_back(slot);
        }
    }
    // Runs last because it needs the puzzle type, the kind and the filled lists.
    checkRows(f, l, l.pyramidDepth, {l.puzzleObject});
    return l;
}

SceneDesc LevelLoader::loadSceneFile(const fs::path& file, bool challenge) {
    return *keptSceneFile(file, challenge);
}

std::shared_ptr<const SceneDesc> LevelLoader::keptSceneFile(const fs::path& file, bool challenge) {
    // Read and checked once per run: every later load of an unchanged scene shares it.
    std::shared_ptr<const ScenePaths> paths = scenePaths();
    // The order is fixed: readSceneFile() reads entries 1 and 2 by index and appends the level
    // files after them.
    std::vector<Document> used = {engine::Resources::cachedFile(paths->palette),
                                  engine::Resources::cachedFile(paths->defaults),
                                  engine::Resources::cachedFile(file)};
    SceneCache& cache = sceneCache();
    // The flag is part of the key because the same file is checked differently as a challenge
    // scene, so one result must not answer for the other.
    const std::string key = file.string() + (challenge ? "#challenge" : "#normal");
    {
        std::lock_guard lock(cache.mutex);
        auto it = cache.scenes.find(key);
        if (it != cache.scenes.end() && upToDate(it->second, used)) {
            return it->second.desc;
        }
    }
    std::vector<fs::path> levelFiles;
    // Parsing runs without the lock. Two threads that both miss each read the scene, and the later
    // one replaces the entry, while the earlier result lives on with its holder. If reading
    // throws, nothing is stored and the next call tries again.
    auto scene =
        std::make_shared<const SceneDesc>(readSceneFile(file, challenge, used, levelFiles));
    std::lock_guard lock(cache.mutex);
    cache.scenes[key] = {std::move(used), std::move(levelFiles), scene};
    return scene;
}

SceneDesc LevelLoader::readSceneFile(const fs::path& file, bool challenge,
                                     std::vector<std::shared_ptr<const nlohmann::json>>& docs,
                                     std::vector<fs::path>& levelFiles) {
    const fs::path levels = levelsDir();
    Palette palette = Palette::load(levels / "palette.json");
    const fs::path defaultsFile = levels / "defaults.json";
    // Refers to the document itself, not to the vector's element, so it survives the vector
    // growing when level files are appended below.
    const nlohmann::json& defaultsDoc = *docs[1];
    ContentReader defaults(defaultsFile, defaultsDoc);
    if (!defaultsDoc.is_object()) {
        defaults.fail("a level object");
    }

    ContentReader root(file, *docs[2]);
    SceneDesc scene;
    scene.file = file;
    scene.challenge = challenge;
    // Taken from the defaults, never from a level. Without the list it stays empty, which a
    // challenge scene accepts and the last check below refuses for a normal one.
    scene.bottleColors = defaults.has("colorList")
                             ? readColours(defaults.child("colorList"), palette)
                             : std::vector<engine::Color>{};
    scene.symbols = SymbolTable::load(levels / "symbols.json", palette);

    ContentReader lm = root.child("levelManager");
    lm.json();
    // The challenge scene may leave the progress lists out; the normal scene has to have all six.
    const bool strict = !challenge;
    scene.testMode = lm.get<bool>("testMode", false);
    scene.maxLevelReachs = readInts(lm, "maxLevelReachs", strict);
    scene.currentStepOfLevel = readInts(lm, "currentStepOfLevel", strict);
    scene.hexalvlpen = readInts(lm, "hexalvlpen", strict);
    scene.hexapencustom = readInts(lm, "hexapencustom", strict);
    scene.hexalvlhexapen = readInts(lm, "hexalvlhexapen", strict);
    scene.pencustom = readInts(lm, "pencustom", strict);

    ContentReader list = root.child("levels");
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        fs::path levelFile = levels / list.at(i).as<std::string>();
        // Both lists grow together, which keeps level i at docs[3 + i] and levelFiles[i].
        docs.push_back(engine::Resources::cachedFile(levelFile));
        levelFiles.push_back(levelFile);
        scene.levels.push_back(
            loadLevel(ContentReader(levelFile, *docs.back()), defaults, palette));
    }
    if (count == 0) {
        list.fail("at least one level file");
    }
    // The remaining checks concern the progress lists and the generated pyramid, which the normal
    // scene alone depends on.
    if (challenge) {
        return scene;
    }

    // The normal scene's level manager walks these lists; a broken one would pick a level object
    // that is not there and wipe the player's progress.
    const int proc = game::LevelManager::kProceduralLevel;
    if (static_cast<int>(count) <= proc) {
        list.fail("at least " + std::to_string(proc + 1) + " level files (entry " +
                  std::to_string(proc) + " is the generated pyramid)");
    }
    auto atLeast8 = [&lm](const char* key, const std::vector<int>& v) {
        if (v.size() < 8) {
            lm.child(key).fail("8 entries (custom lists 0..3, generated slots 4..7)");
        }
    };
    // Has to come before the loops below, which index both lists up to 7 without a further size
    // check.
    atLeast8("maxLevelReachs", scene.maxLevelReachs);
    atLeast8("currentStepOfLevel", scene.currentStepOfLevel);
    const char* names[4] = {"hexalvlpen", "hexapencustom", "hexalvlhexapen", "pencustom"};
    const std::vector<int>* lists[4] = {&scene.hexalvlpen, &scene.hexapencustom,
                                        &scene.hexalvlhexapen, &scene.pencustom};
    for (size_t c = 0; c < 4; ++c) {
        ContentReader field = lm.child(names[c]);
        int reach = scene.maxLevelReachs[c];
        // A reach of 4 means steps 0 to 4, so 5 entries. The sign is tested first because -1 cast
        // to size_t plus 1 wraps to 0, and any list would pass.
        if (reach < 0 || lists[c]->size() < static_cast<size_t>(reach) + 1) {
            field.fail(std::to_string(reach + 1) + " entries or more (maxLevelReachs[" +
                       std::to_string(c) + "] is " + std::to_string(reach) + ")");
        }
        // Covers the whole list, including entries beyond the reach. The generated pyramid's own
        // index is refused because these lists name hand-made levels.
        for (size_t k = 0; k < lists[c]->size(); ++k) {
            int idx = (*lists[c])[k];
            if (idx < 0 || idx >= static_cast<int>(count) || idx == proc) {
                field.at(k).fail("the index of a hand-made level (0.." + std::to_string(count - 1) +
                                 ", not " + std::to_string(proc) + ")");
            }
        }
    }
    // A custom list starts at a step it has.
    for (size_t c = 0; c < 4; ++c) {
        // Called for its range check; the value itself is already in the scene. The loop above has
        // made sure that the upper bound is not negative.
        lm.child("currentStepOfLevel").at(c).between(0, scene.maxLevelReachs[c]);
    }
    int deepest = 2;
    // Both lists count, since a current step may lie beyond its reach. Steps of 4 and 5 with
    // reaches of 7 and 6 give 7; if all of them are 2, the result is still 3.
    for (size_t slot = 4; slot < 8; ++slot) {
        int step = readDepth(lm.child("currentStepOfLevel").at(slot));
        int reach = readDepth(lm.child("maxLevelReachs").at(slot));
        deepest = std::max({deepest, step, reach, 3});
    }
    // The generated pyramid grows up to the deepest step the level manager can reach, with any
    // of the four kinds it deals.
    ContentReader procReader(levels / list.at(proc).as<std::string>(), *docs[3 + proc]);
    // The loop above pushed levels in list order, so this index and docs[3 + proc] mean the same
    // file.
    const LevelDesc& generated = scene.levels[proc];
    if (generated.puzzleType == game::PuzzleType::CUSTOM) {
        procReader.child("puzzleType").fail("PYRAMID or CUBE for the generated level");
    }
    checkRows(Fields(procReader, defaults), generated, deepest,
              {game::PuzzleObject::CUBE, game::PuzzleObject::HEXAGON, game::PuzzleObject::PENCIL,
               game::PuzzleObject::BOTTLE});
    // One colour per row again: a deepest step of 7 needs 7 entries in the defaults' colorList,
    // even if the generated level brings a longer list of its own.
    if (scene.bottleColors.size() < static_cast<size_t>(deepest)) {
        defaults.child("colorList")
            .fail("at least " + std::to_string(deepest) + " colours (the bottle rows)");
    }
    return scene;
}

}  // namespace scenes
