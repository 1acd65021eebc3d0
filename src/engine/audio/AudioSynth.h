#pragma once
// Makes the game's short sound effects procedurally (envelope-shaped tones and filtered noise),
// so the game needs no sound files. Every clip is deterministic and peaks at kPeak.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSynth {
  public:
    // Peak level of every made clip: headroom so a few overlapping voices rarely clip.
    static constexpr float kPeak = 0.8f;
    // Combo steps above this reuse its pitch; the chime would turn shrill otherwise.
    static constexpr int kMaxComboStep = 12;

    // The names make() knows; "combo:N" also works for combo step N.
    static const std::vector<std::string>& names();
    // Null, with a warning, for a name it does not know.
    static ClipHandle make(std::string_view name);

    static ClipHandle pop();    // picking a piece up
    static ClipHandle drop();   // a soft thunk when a piece lands
    static ClipHandle click();  // UI buttons
    // A rising two-note chime; each step is a whole tone higher.
    static ClipHandle combo(int step = 0);
    static ClipHandle win();      // short fanfare arpeggio
    static ClipHandle lose();     // descending tones
    static ClipHandle coin();     // sparkly ding
    static ClipHandle diamond();  // brighter, three-note ding
    static ClipHandle whoosh();   // swept noise for panels flying in
};

}  // namespace engine
