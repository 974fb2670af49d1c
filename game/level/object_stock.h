#pragma once
// Copies of a template made while a level loads and handed out during the ride, so that an
// effect shown mid-ride (an explosion, a picked-up item's icon) allocates nothing. Each copy is
// woken once and put away inactive: what its components do when first enabled (a particle
// system's buffer, its place in the render lists) is done at load too. A copy taken is the
// caller's to place, activate and destroy, as a freshly built one would be.
#include <vector>

#include "engine/core/object.h"
#include "game/level/object_template.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ObjectStock {
  public:
    // Builds `count` copies of `tmpl` in the current scene, each woken and left inactive, and
    // makes room under `parent` (when given) for every copy to be parented there.
    void Fill(const ObjectTemplate& tmpl, int count, engine::Transform* parent = nullptr);
    // A prepared copy, inactive, at the pose its template gave it; null when none is left
    // (copies destroyed with their scene are passed over).
    engine::GameObject* Take();
    // The copies left.
    int ready() const;

  private:
    std::vector<engine::Ref<engine::GameObject>> ready_;
};

}  // namespace game
