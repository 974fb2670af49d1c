#pragma once
// Short interface and event sounds: menu click, achievement, coin pick-up, checkpoint and the
// countdown beeps. All mono.
#include "game/sounds/sound_buffer.h"

namespace game {

class UiSounds {
  public:
    static SoundBuffer Click(int sampleRate);
    static SoundBuffer Achievement(int sampleRate);
    static SoundBuffer Coin(int sampleRate);
    // A short burst of spray paint.
    static SoundBuffer Spray(int sampleRate);
    static SoundBuffer Checkpoint(int sampleRate);
    static SoundBuffer CountdownBeep(int sampleRate);
    static SoundBuffer CountdownGo(int sampleRate);
};

}  // namespace game
