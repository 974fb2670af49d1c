#pragma once
// The ears of the scene. The game has no positional sound, so the component itself carries no
// state; what matters are the two globals that act on everything heard.
#include "engine/core/behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
  public:
    // Master volume of all sound, 0..1 (values outside are clamped when applied).
    static inline float volume = 1.0f;
    // Pauses every source at once; sources keep their state (isPlaying stays true) and their
    // positions, and go on where they were when the pause is lifted.
    static inline bool pause = false;
};

}  // namespace engine
