#pragma once
// The showcase's stations, one builder each, in the order of their buttons.

namespace scenes {

struct ShowcaseBuild;

// A short runner track: swipe steering, the follow camera and a screen shake.
void runnerStation(ShowcaseBuild& b);
// The level's player dragged in a plane, with two followers.
void dragStation(ShowcaseBuild& b);

}  // namespace scenes
