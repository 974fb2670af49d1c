#pragma once
// Audio sources that play one of the game's synthesised sounds, set up in one call.
#include "engine/audio/audio_source.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

struct SoundSettings {
    float pitch = 1;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;  // most are played when something happens
};

// Adds a source for the sound named `clip` (GameSounds; none when null) to `owner`.
engine::AudioSource* AddSoundSource(engine::GameObject* owner, const char* clip,
                                    SoundSettings settings = {});

}  // namespace game
