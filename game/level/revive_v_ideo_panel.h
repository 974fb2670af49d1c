#pragma once
// The revive offer opened by the third crash of a run: watch a video to ride on from the last
// checkpoint with a fresh crash allowance, or decline and see the failed screen (the offer
// stays open under it). Published in `instance` while open.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class ReviveVIdeoPanel : public engine::Behaviour {
  public:
    static engine::Ref<ReviveVIdeoPanel> instance;

    bool isRevive = false;                    // a revive video was requested
    engine::Ref<engine::AudioSource> source;  // click

    void Awake() override;
    void Start() override;

    void RevivePlayerOnVideo();
    void NoThanksDontRevive();
    // The video was watched: respawn at the last checkpoint and carry on.
    void RevivePlayer();

    // Builds the offer in the current scene and returns its object (the level run's
    // `reviveVideoPanel` template).
    static engine::GameObject* Build();
};

}  // namespace game
