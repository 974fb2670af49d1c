#pragma once
// The opponent's name plate over its bike: a small dark plate in the display's style with the
// opponent's flag and name, kept over the bike on screen each frame. It lives on a canvas of
// its own under the display's, and goes with the bike (hidden while the bike is switched off,
// destroyed with it).
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class AIBikeController;

class OpponentBadge : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> canvas;    // the badge's canvas (a root object)
    engine::Ref<engine::RectTransform> plate;  // placed over the bike
    engine::Vector3 offset{0, 2.75f, 0};       // above the bike's root, over the rider's head

    // Where on the canvas the plate goes for a bike at `world` seen by the main camera; false
    // when it is behind the camera (the plate is hidden).
    bool PlaceOver(engine::Vector3 world);

    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// Builds the plate's canvas for `bike`, wires its name label and flag into the controller and
// adds the badge to the bike.
OpponentBadge* BuildOpponentBadge(AIBikeController& bike);

}  // namespace game
