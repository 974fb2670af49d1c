#pragma once
// A set piece that starts `timeToOn` seconds after the rider (or an opponent) arrives: its
// animation is switched on and told to play at `speed`, an object goes away and a sound plays.
// On an object tagged "StopCamera" the rider's arrival also raises the orbit camera's stop
// flag.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class EnableAnimatorWithTime : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::AudioSource> sound;
    bool isSound = false;
    float timeToOn = 0;  // seconds
    bool isAnimTrigger = false;
    engine::Ref<engine::GameObject> objects;
    bool isSkipForAI = false;
    float speed = 1;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Invokereer();
    void ResetAnimation();
};

}  // namespace game
