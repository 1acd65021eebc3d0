// The upgrade station: a pillar bought level by level with the level's collected diamonds; the
// price doubles with every level and a purchase the diamonds cannot pay is refused.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/WorldText.h"
#include "game/level/GameManager.h"
#include "scenes/showcase/KitStations.h"
#include "scenes/showcase/ShowcaseBuild.h"
#include "scenes/showcase/ShowcaseUpgrade.h"

namespace scenes {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using Json = ShowcaseStations::Json;

// Builds the pillar with its blocks hidden, then wires two buttons to the game's money and to the
// upgrade's purchase.
void upgradeStation(ShowcaseBuild& b) {
    ShowcaseBuild::Open s = b.open("upgrade");
    const StationDesc& d = s.d;

    ShowcaseShapes::solid("Plinth", s.world, b.shapes.box, Vec3(0, -0.25f, 0), Vec3(3, 0.5f, 3),
                          d.color("plinth"));
    GameObject* pillar = GameObject::create("Pillar", &s.world);
    auto* upgrade = pillar->addComponent<ShowcaseUpgrade>();
    // Read before the loop and the label below, which take the number of blocks and the label's
    // height from it.
    upgrade->maxLevel = static_cast<int32_t>(d.number("maxLevel"));
    upgrade->myPrice = static_cast<int32_t>(d.number("price"));
    upgrade->format = d.text("format");
    upgrade->maxedFormat = d.text("maxed");
    // Block centres rise by 0.75 from 0.35 and each block is 0.6 tall, which leaves gaps of 0.15.
    for (int32_t i = 0; i < upgrade->maxLevel; ++i) {
        GameObject* block = ShowcaseShapes::solid(
            "Block", pillar->transform(), b.shapes.box,
            Vec3(0, 0.35f + 0.75f * static_cast<float>(i), 0), Vec3(1.6f, 0.6f, 1.6f),
            i % 2 == 0 ? d.color("block") : d.color("blockAlt"));
        // refresh shows blocks by index up to the current level, so they must be stored from the
        // bottom up.
        block->setActive(false);
        upgrade->blocks.emplace_back(block);
    }
    // Always one unit above the top block: with five levels that block ends at 3.65 and the label
    // sits at 4.65.
    upgrade->label = b.label(
        s.world, Vec3(0, 0.9f + 0.75f * static_cast<float>(upgrade->maxLevel), 0), "", 0.42f);
    upgrade->label->size = engine::Vec2(9.0f, 0.7f);
    b.label(s.world, Vec3(0, -0.9f, -1.6f), d.text("buyable"), 0.36f);

    Ref<ShowcaseUpgrade> u(upgrade);
    Ref<game::GameManager> game(&b.game);
    // Copied into the button's callback by value, because the description is reached through a
    // local that ends with this function.
    const auto gift = static_cast<int32_t>(d.number("gift"));
    b.button(s, "EarnDiamondsButton", d.text("earn"), 0, 0, [game, gift] {
        if (game) {
            game->MoneyAdd(gift);
        }
    });
    b.button(s, "BuyUpgradeButton", d.text("buy"), 3, 0, [u] {
        if (u) {
            u->TryBuy();
        }
    });

    b.stationCamera(s, Vec3(0, 3.0f, -8.5f), Vec3(8, 0, 0), d.number("cameraFov"));

    s.station.probes.emplace_back("upgrade", [u](Json& j) {
        if (u) {
            j["level"] = u->currentLevel();
            j["maxLevel"] = u->maxLevel;
            j["price"] = u->myPrice;
            j["refused"] = u->refused;
        }
    });
    b.close(s);
}

}  // namespace scenes
