#pragma once
// A scripted stunt volume: once the run has started, the player bike entering it performs stunt
// `id` for `duration` seconds with `boost`, up to `maxVelocity`.
#include "game/bike/trigger.h"

namespace game {

class StuntTrigger : public Trigger {
  public:
    int id = 0;
    float duration = 0;
    float maxVelocity = 0;
    float boost = 0;

    void Awake() override { MarkAsTrigger(); }
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
