/*
 * Adds an audio source to an object and copies the settings into it; a null clip name leaves the
 * source without a clip.
 */
#include "game/audio/sound_source.h"

#include "engine/core/game_object.h"
#include "game/sounds/game_sounds.h"

namespace game {

engine::AudioSource* AddSoundSource(engine::GameObject* owner, const char* clip,
                                    SoundSettings settings) {
    auto* s = owner->AddComponent<engine::AudioSource>();
    s->clip = clip ? GameSounds::Get(clip) : nullptr;
    s->pitch = settings.pitch;
    s->volume = settings.volume;
    s->loop = settings.loop;
    s->playOnAwake = settings.playOnAwake;
    return s;
}

}  // namespace game
