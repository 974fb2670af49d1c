/*
 * Two delayed calls keep booking each other: Raise adds kStep and schedules Lower, Lower takes it
 * off and schedules Raise. From 0, currentValue thus goes to 0.000001, back to 0, and so on.
 */
#include "game/menus/customize_materials_space.h"

#include "engine/render/material.h"

namespace game {

void CustomizeMaterialsSpace::Start() {
    if (isEmision && !spaceMaterials.empty() && spaceMaterials.front())
        spaceMaterials.front()->SetColor("_EmissionColor", color * minEmissionValue);
    Raise();
}

void CustomizeMaterialsSpace::Apply() {
    if (!spaceMaterials.empty() && spaceMaterials.front())
        spaceMaterials.front()->SetColor("_EmissionColor", color * currentValue);
}

void CustomizeMaterialsSpace::Raise() {
    currentValue += kStep;
    Apply();
    Invoke(&CustomizeMaterialsSpace::Lower, kPeriod);
}

void CustomizeMaterialsSpace::Lower() {
    currentValue -= kStep;
    Apply();
    Invoke(&CustomizeMaterialsSpace::Raise, kPeriod);
}

}  // namespace game
