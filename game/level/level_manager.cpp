/*
 * Prepares a level for the selected mode. Start sets the static mode flags, switches the opponent
 * content and, in mode 4, spawns a rival bike. It also clears the static isControllable, which
 * AfterCountdown sets again in mode 2 only, so Start has to run first. The mode is read from the
 * shared preferences whenever it is needed and is not stored here.
 */
#include "game/level/level_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/bike/make_player_child_of_a_scene_object.h"
#include "game/level/game_level_manager_controller.h"
#include "game/level/game_manager.h"
#include "game/menus/mode_manager.h"
#include "game/opponents/motorcycle_controller_ai.h"
#include "game/progress/prefrences_manager.h"

namespace game {

namespace {
int SelectedMode() {
    return PrefrencesManager::Shared().lastSelectedMode;
}

// An empty reference is skipped, so a level may leave slots of its lists unset.
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.get()) g->SetActive(active);
}
}  // namespace

void LevelManager::Start() {
    const int mode = SelectedMode();
    const bool hideRiders = mode == 1 || mode == 3 || mode == 4;
    // Mode 3 alone clears isEasyMode, and modes 2 and 4 set isMultiplayerMode. A mode outside 1 to
    // 4 leaves both static flags as the previous level left them.
    if (mode >= 1 && mode <= 4) {
        ModeManager::isEasyMode = mode != 3;
        ModeManager::isMultiplayerMode = mode == 2 || mode == 4;
    }
    if (hideRiders)
        for (std::size_t i = 0; i < 2 && i < aiLevelObjects.size(); ++i)
            SetActive(aiLevelObjects[i], false);

    _game_manager = GameManager::instance;
    // Cleared before the early return, so a value left by an earlier level does not carry over in
    // any mode.
    Motorcycle_Controller_AI::isControllable = false;
    if (mode != 2 && mode != 4) return;
    isAI = mode == 2;
    // The content is switched now and once more a second later, which undoes whatever turned it
    // back in between.
    Invoke(&LevelManager::CallAfterSomeTime, 1.0f);
    ShowOpponentContent();

    if (mode != 4) return;
    GameLevelManagerController* controller = GameLevelManagerController::ins.get();
    // Leaving here keeps bikeAI empty and aiTemplate at -1.
    if (!controller || controller->bikeContainer.aiBikes.empty()) return;  // none made yet
    engine::Vector3 position;
    engine::Quaternion rotation;
    if (engine::GameObject* point = aiInstantiatePoint.get()) {
        position = point->transform()->position();
        rotation = point->transform()->rotation();
    } else if (transform()->childCount() > 0) {
        // A level without its own point: beside the player's start, one lane across (further
        // from the camera), facing the same way as the player's bike.
        position = transform()->GetChild(0)->position() + kOpponentBesideStart;
        rotation = engine::Quaternion::Euler(0, 180, 0);
    } else {
        return;
    }
    // The draw is capped at the first four templates: with six in aiBikes, Range gets 0 and 4;
    // with two, 0 and 2.
    const std::size_t count = std::min<std::size_t>(4, controller->bikeContainer.aiBikes.size());
    const int r = engine::Random::Shared().Range(0, static_cast<int>(count));
    engine::GameObject* bike =
        controller->bikeContainer.aiBikes.at(static_cast<std::size_t>(r))(position, rotation);
    bikeAI = bike;
    aiTemplate = r;
    if (engine::GameObject* parent = aiParentPoint.get())
        bike->transform()->SetParent(parent->transform());
}

void LevelManager::ShowOpponentContent() {
    const bool betRace = SelectedMode() == 4;
    for (const auto& o : aiLevelObjects) {
        // In mode 4 both riders go off again after each activation, so they end up off wherever
        // the loop stops.
        SetActive(o, true);
        // The bet race has its own opponent bike, never the scripted riders.
        if (betRace)
            for (std::size_t i = 0; i < 2 && i < aiLevelObjects.size(); ++i)
                SetActive(aiLevelObjects[i], false);
    }
    for (const auto& o : aiObjectsToHide)
        SetActive(o, false);
    for (const auto& c : hideBoxCollider)
        if (engine::BoxCollider* box = c.get()) box->SetEnabled(false);
    for (const auto& b : hideRigidBody)
        if (engine::Rigidbody* body = b.get()) body->SetMass(500);
    if (MakePlayerChildOfASceneObject* m = dontMakePlayerChild.get()) m->SetEnabled(false);
}

void LevelManager::CallAfterSomeTime() {
    const int mode = SelectedMode();
    if (mode == 2 || mode == 4) ShowOpponentContent();
}

void LevelManager::AfterCountdown() {
    if (engine::Animator* gate = start_point.get()) gate->SetTrigger("play");
    // Mode 4 leaves isControllable false here, since Start sets isAI for mode 2 alone.
    if (isAI) Motorcycle_Controller_AI::isControllable = true;
}

}  // namespace game
