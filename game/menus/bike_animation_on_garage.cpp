/*
 * Sets the object's world height on each enable; onlyOnce is cleared on the first, so later
 * enables move it silently.
 */
#include "game/menus/bike_animation_on_garage.h"

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"

namespace game {

void BikeAnimationOnGarage::OnEnable() {
    engine::Transform* t = transform();
    const engine::Vector3 p = t->position();
    t->SetPosition({p.x, height, p.z});
    if (!onlyOnce) return;
    onlyOnce = false;
    if (engine::AudioSource* s = sources.get()) s->Play();
}

}  // namespace game
