#pragma once
// The showcase's stations, one builder each, in the order of their buttons.

namespace scenes {

struct ShowcaseBuild;

// A short runner track: swipe steering, the follow camera and a screen shake.
void runnerStation(ShowcaseBuild& b);
// The level's player dragged in a plane, with two followers.
void dragStation(ShowcaseBuild& b);
// Pull and let go: a ball shot along its dotted preview.
void slingshotStation(ShowcaseBuild& b);
// A pooled spawner over a kill zone that recycles what falls in.
void spawnerStation(ShowcaseBuild& b);
// A tower that levels up and fires at targets once the level has started.
void towerStation(ShowcaseBuild& b);
// An upgrade bought level by level with the level's diamonds.
void upgradeStation(ShowcaseBuild& b);
// The end-of-level area with its multiplier parts.
void finalStation(ShowcaseBuild& b);
// A screen pointer to a place in the world, at the screen's edge when it is out of view.
void pointerStation(ShowcaseBuild& b);

}  // namespace scenes
