#pragma once
// Plays the pick-up and drop sounds of the pieces on the audio source beside it.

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
    // 0 the pick-up sound, 1 the drop sound.
    std::vector<engine::ClipHandle> clips;

    // Plays clips[i] once; sounds may overlap. An index without a clip is ignored.
    void PlaySound(int i);

  protected:
    void onCreate() override;
};

}  // namespace game
