#include "framework/utility/GameData.h"

namespace framework {

void GameData::read(const engine::ContentReader& r) {
    timeScale = r.get<float>("timeScale", timeScale);
    if (!(timeScale >= 0.0f) || timeScale > 100.0f) {
        r.child("timeScale").fail("a time scale from 0 to 100");
    }
    targetFPS = r.get<float>("targetFPS", targetFPS);
    firstLevelAfterFinish = r.get<int>("firstLevelAfterFinish", firstLevelAfterFinish);
}

}  // namespace framework
