#pragma once
// Pauses, resumes and stops the scene's game sounds (the pause screen, the result screens and
// the crash sequence use it). Published in `ins`.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
}

namespace game {

class SoundManager : public engine::Behaviour {
  public:
    static engine::Ref<SoundManager> ins;

    std::vector<engine::Ref<engine::AudioSource>> allGameAudios;  // editor-set

    void Awake() override { ins = this; }

    // Pauses every game sound and the nitro; with `isAISoundAlsoWork` the opponents' too.
    void OffSounds(bool isAISoundAlsoWork);
    // Resumes every game sound and the nitro (the argument is not used).
    void OnSounds(bool isAISoundAlsoWork);
    void stopSounds();
};

}  // namespace game
