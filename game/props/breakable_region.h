#pragma once
// A wall piece or plank that breaks away when the bike reaches it. A wall piece turns solid and
// is flung up, back and aside, then turns back into a trigger so the bike rides through the
// debris; a wooden plank is only let go (and kicked upwards when the bike hits it solidly).
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class BoxCollider;
class Rigidbody;
}  // namespace engine

namespace game {

class BreakableRegion : public engine::Behaviour {
  public:
    engine::Ref<engine::Rigidbody> rigid;          // its own, taken when first active
    engine::Ref<engine::BoxCollider> boxCollider;  // its own unless wooden
    bool isWood = false;

    // How long a broken wall piece stays solid: level 2 has the bike right behind the wall.
    static float SolidSeconds(int level) { return level == 2 ? 0.05f : 0.7f; }
    // How fast a solid hit knocks a loose plank upwards (m/s, whatever its mass): it jumps clear
    // by a hand's width or two and falls away. Given as a push of 2×10^10 over one frame, as the
    // plank was first tuned, it left at hundreds of kilometres a second and took the bike on top
    // of it along.
    static constexpr float kSolidHitKick = 3.0f;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OffBoxCollider();
};

}  // namespace game
