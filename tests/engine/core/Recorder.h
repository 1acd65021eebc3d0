#pragma once
// A component that writes every hook it receives into a shared journal, for frame-order tests.

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::ComponentOf<Recorder> {
  public:
    Journal* journal = nullptr;
    std::string label;
    bool recordFrames = true;
    engine::Ref<Recorder> peer;  // a handle, to check remapping on clone

    void note(const std::string& what) {
        if (journal) {
            journal->push_back(label + ":" + what);
        }
    }

  protected:
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onFirstFrame() override { note("first"); }
    void onFrame() override {
        if (recordFrames) {
            note("frame");
        }
    }
    void onLateFrame() override {
        if (recordFrames) {
            note("late");
        }
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

}  // namespace enginetest
