/*
 * Picks the smoke's start colour once, in Start, from the environment last selected in the shared
 * preferences.
 */
#include "game/bike/exhaust_color_management.h"

#include "engine/render/particle_system.h"
#include "game/progress/prefrences_manager.h"

namespace game {

ExhaustColorManagement::ExhaustColorManagement() : preffManager(&PrefrencesManager::Shared()) {}

void ExhaustColorManagement::Start() {
    engine::ParticleSystem* p = exhaustParticle.get();
    if (!p || !preffManager) return;
    switch (preffManager->lastSelecteEnvironment) {
        case 0:
            p->startColor = desertColor;
            break;
        case 1:
            p->startColor = lavaColor;
            break;
        case 2:
            p->startColor = snowColor;
            break;
        // Other environments keep the colour the particle system was built with, and a later
        // change of selection does not retint this bike.
        default:
            break;
    }
}

}  // namespace game
