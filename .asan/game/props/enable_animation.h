#pragma once
// A set piece the rider (and, in the multiplayer mode, an opponent) starts: its animation is
// switched on and its object shown, and the carrier that takes riders along comes on. Only an
// opponent fires `animatorTrigger`: the rider's animation starts from its default state.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class MakePlayerChildOfASceneObject;

class enableAnimation : public engine::Behaviour {
  public:
    static constexpr int kMultiplayerMode = 2;

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> objects;
    bool isMakeChild = false;
    engine::Ref<MakePlayerChildOfASceneObject> makeChildScript;
    std::string animatorTrigger;
    bool isSkipForAI = false;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void ResetAnimation();

  private:
    void Begin(bool opponent);
};

}  // namespace game
