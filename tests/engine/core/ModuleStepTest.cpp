// Modules get each step of the frame their class has, in the order they were made, wherever in
// their class hierarchy the step is declared, and a module made inside a step of the frame
// takes that frame's later steps and its own kind of step at once.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/NullBackend.h"
#include "engine/core/Recorder.h"

using engine::Engine;
using engine::EngineModule;
using enginetest::Journal;
using enginetest::makeRecorder;

namespace {

Journal* gJournal = nullptr;

void note(const std::string& what) {
    gJournal->push_back(what);
}

struct InputOnly : EngineModule {
    void afterInput() override { note("input:input-only"); }
};

struct Everything : EngineModule {
    void afterInput() override { note("input:everything"); }
    void afterFixedStep(float step) override {
        note(step > 0 ? "fixed:everything" : "fixed:everything without a step");
    }
    void advance() override { note("advance:everything"); }
    void beforeDraw() override { note("draw:everything"); }
};

// Its steps come from its base; it declares none of its own.
struct Inherits : Everything {};

// A step declared private, as a module kept out of sight in one source file may.
class PrivateDraw : public EngineModule {
    void beforeDraw() override { note("draw:private"); }
};

// No step at all: a registry components only look things up in.
struct Quiet : EngineModule {};

// Makes another module from inside its input step, once.
struct Maker : EngineModule {
    void afterInput() override {
        note("input:maker");
        Engine::get().module<Everything>();
    }
};

struct ModuleSteps : ::testing::Test {
    Journal journal;
    // Frames of one fixed step each.
    engine::NullBackend backend{1080, 1920, engine::Time::kFixedStep};
    void SetUp() override { gJournal = &journal; }
    void TearDown() override { gJournal = nullptr; }
};

TEST_F(ModuleSteps, EachModuleGetsTheStepsItsClassHasInTheOrderModulesWereMade) {
    Engine e(&backend);
    e.module<Quiet>();
    e.module<PrivateDraw>();
    e.module<Inherits>();
    e.module<InputOnly>();
    e.runFrames(1);
    const Journal want = {"input:everything", "input:input-only", "fixed:everything",
                          "advance:everything", "draw:private", "draw:everything"};
    EXPECT_EQ(journal, want);
}

TEST_F(ModuleSteps, AModuleMadeInsideAStepTakesThatStepAndTheRestOfTheFrame) {
    Engine e(&backend);
    e.module<Maker>();
    e.module<InputOnly>();
    e.runFrames(1);
    const Journal want = {"input:maker",        "input:input-only", "input:everything",
                          "fixed:everything",   "advance:everything", "draw:everything"};
    EXPECT_EQ(journal, want);
}

TEST_F(ModuleSteps, ModuleStepsKeepTheirPlaceAmongTheComponentPasses) {
    Engine e(&backend);
    e.module<Everything>();
    makeRecorder(journal, "r");
    journal.clear();
    e.runFrames(1);
    const Journal want = {"input:everything", "r:first", "fixed:everything", "r:frame",
                          "advance:everything", "r:late", "draw:everything"};
    EXPECT_EQ(journal, want);
}

}  // namespace
