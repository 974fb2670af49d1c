#pragma once
// A trigger volume that flashes a word: when the rider passes, the word placed in the level
// gives way to the same word on the screen overlay, and 2.2 s later both are gone.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class WordCombinationLogicTamsk : public engine::Behaviour {
  public:
    static constexpr float kShowFor = 2.2f;

    engine::Ref<engine::GameObject> alphabetWorldly;  // the word in the level
    engine::Ref<engine::GameObject> alphabetCanvas;   // the word on the screen

    void OnTriggerEnter(engine::Collider& other) override;
    void OffWords();
    void DisableWordCanvas();
};

}  // namespace game
