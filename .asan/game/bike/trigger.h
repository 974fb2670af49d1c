#pragma once
// Base of the track's trigger volumes: a behaviour whose object carries a trigger collider.
// Subclasses react to OnTriggerEnter/Stay/Exit; IsPlayer tells the player bike's colliders.
// `collide` is the volume's box and `GizmoColor` the colour a level editor draws it in.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

namespace game {

class Trigger : public engine::Behaviour {
  public:
    engine::Color GizmoColor = engine::Color(0, 1, 0, 1);
    engine::Ref<engine::BoxCollider> collide;

    // True when the collider's object is tagged "Player".
    static bool IsPlayer(const engine::Collider& other);

  protected:
    // Makes `collide` (when set) a trigger, as the editor does when it draws the box.
    void MarkAsTrigger();
};

}  // namespace game
