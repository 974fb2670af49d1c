/*
 * Measures how far the opponent and the player are from the finish and tells the opponent's
 * controller who is ahead. Start looks the objects up, Update refreshes both distances before
 * comparing them, and the trigger callback ends the opponent's race.
 */
#include "game/opponents/position_manager.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/opponents/ai_bike_controller.h"

namespace game {

namespace {
// The component sits on a child, so the bike is the parent; null when there is none.
engine::GameObject* Bike(engine::Transform* self) {
    engine::Transform* parent = self->parent();
    return parent ? parent->gameObject() : nullptr;
}
}  // namespace

void PositionManager::Start() {
    completeObject = engine::GameObject::FindWithTag("Finish");
    playerObject = engine::GameObject::FindWithTag("Player");
}

void PositionManager::Update() {
    engine::GameObject* finish = completeObject.get();
    engine::GameObject* bike = Bike(transform());
    if (finish && bike)
        distanceFromFinishLine = engine::Vector3::Distance(bike->transform()->position(),
                                                           finish->transform()->position());
    if (finish) {
        // The player's bike is spawned after the opponent: look again until it is there.
        if (!playerObject) playerObject = engine::GameObject::FindWithTag("Player");
        if (engine::GameObject* player = playerObject.get())
            playerDistanceFromFinishLine = engine::Vector3::Distance(
                player->transform()->position(), finish->transform()->position());
    }
    // 1 means the opponent leads: at 40 m against the player's 55 m it is 1. Until a player is
    // found its distance stays 0, so the result is 0.
    if (AIBikeController* c = controller.get())
        c->isLeadingPlayer = playerDistanceFromFinishLine > distanceFromFinishLine ? 1 : 0;
}

void PositionManager::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Finish")) return;
    finished = true;
    Invoke(&PositionManager::RemoveOpponent, kRemoveDelay);
}

void PositionManager::RemoveOpponent() {
    if (engine::GameObject* bike = Bike(transform())) bike->SetActive(false);
}

}  // namespace game
