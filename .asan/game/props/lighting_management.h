#pragma once
// Lightning over a city or storm: every 3 to 9 s one of five bolts strikes with its flash
// (0.12 s) and its thunder; the bolt itself shows for 0.25 s. The first strike comes 5 s in.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class LightingManagement : public engine::Behaviour {
  public:
    static constexpr int kStrikes = 5;
    static constexpr float kFirstStrike = 5.0f;
    static constexpr float kFlashSeconds = 0.12f, kBoltSeconds = 0.25f;
    static constexpr int kMinGap = 3, kMaxGap = 9;  // whole seconds between strikes

    std::vector<engine::Ref<engine::GameObject>> bolts, flashLights;  // at least five each
    std::vector<engine::Ref<engine::AudioSource>> lightingAudio;      // at least five
    int rand = 0;                                                     // the strike now showing

    void Start() override;
    void FlashLight();
    void OffFlash();
    void OffBolt();
};

}  // namespace game
