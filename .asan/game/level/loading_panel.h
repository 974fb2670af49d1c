#pragma once
// The loading overlay shown before every scene load of the level screens: a full-screen
// backdrop that swallows touches, "LOADING" with a turning ring and a riding tip. It turns on
// unscaled time, so it moves even while the game is halted, and goes with the scene it covers.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class LoadingPanel : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> ring;  // the turning ring
    float turnSpeed = 300;                // degrees per second

    void Update() override;

    // The tip shown for the `n`th load (any number: it wraps round).
    static const std::string& Tip(int n);
    // Builds the overlay on its own canvas above every screen and returns its object.
    static engine::GameObject* Build();
};

}  // namespace game
