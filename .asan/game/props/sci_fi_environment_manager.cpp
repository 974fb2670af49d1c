/*
 * Goes through both lists once on start, setting the animator speeds before showing the objects;
 * unset entries are skipped.
 */
#include "game/props/sci_fi_environment_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace game {

void SciFiEnvironmentManager::Start() {
    for (const auto& a : speeedOfAnimator)
        if (engine::Animator* animator = a.get()) animator->SetSpeed(kMachineSpeed);
    for (const auto& o : levelObjects1)
        if (engine::GameObject* object = o.get()) object->SetActive(true);
}

}  // namespace game
