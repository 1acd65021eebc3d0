#pragma once
// Plays the game's sounds on the audio source beside it: the pick-up and drop of the pieces, a
// piece landing in its own colour, combos, the win and the loss, diamonds landing and button
// taps.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace game {

class AudioManager : public engine::ComponentOf<AudioManager> {
  public:
    static inline engine::Ref<AudioManager> instance;

    engine::Ref<engine::AudioSource> source;
    // 0 the pick-up sound, 1 the drop sound, then the indexes below.
    std::vector<engine::ClipHandle> clips;
    enum Clip { kPickUp = 0, kDrop = 1, kPlace, kCombo, kWin, kLose, kCoin, kClick, kClipCount };

    // Plays clip i on the scene's sound player, if there is one, unless the player has turned
    // the sound off (stored "soundStatus" 0), whatever the audio pause says.
    static void Play(int i);

    // Plays clips[i] once; sounds may overlap. An index without a clip is ignored.
    void PlaySound(int i);

  protected:
    void onCreate() override;
};

}  // namespace game
