/*
 * When an object tagged Player enters the trigger, one palette colour and the set intensity go to
 * the Light that sits on the palette's own object.
 */
#include "game/props/space_light_effect.h"

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "game/props/change_direction_light_color.h"

namespace game {

void spaceLightEffect::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    ChangeDirectionLightColor* palette = lightObject.get();
    if (!palette) return;
    auto* light = palette->GetComponent<engine::Light>();
    if (!light) return;
    // With 4 colours the valid numbers are 0 to 3; a 4 is logged and the light keeps both its
    // colour and its intensity.
    if (lightNumb < 0 || lightNumb >= static_cast<int>(palette->colors.size())) {
        engine::Log("spaceLightEffect: no colour " + std::to_string(lightNumb));
        return;
    }
    light->color = palette->colors[static_cast<std::size_t>(lightNumb)];
    light->intensity = lightIntensity;
}

}  // namespace game
