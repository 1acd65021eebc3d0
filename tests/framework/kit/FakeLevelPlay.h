#pragma once
// A play controller for kit tests: a started flag and a diamond balance, installed for the
// test's lifetime.

#include "framework/kit/LevelPlay.h"

namespace kittest {

class FakeLevelPlay : public framework::LevelPlay {
  public:
    bool isStarted = true;
    int32_t diamonds = 0;
    int playAreaCalls = 0;

    FakeLevelPlay() { install(this); }
    ~FakeLevelPlay() override { install(nullptr); }
    FakeLevelPlay(const FakeLevelPlay&) = delete;
    FakeLevelPlay& operator=(const FakeLevelPlay&) = delete;

    bool started() const override { return isStarted; }
    int32_t* collectedDiamond() override { return &diamonds; }
    engine::GameObject* player() const override { return nullptr; }
    void playArea() override {
        ++playAreaCalls;
        isStarted = true;
    }
};

}  // namespace kittest
