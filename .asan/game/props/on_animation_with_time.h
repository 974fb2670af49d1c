#pragma once
// A set piece that takes hold of the bike: the constant forces fitted to its wheels and forks
// push it while the animation runs, and let go after `switchOffFore` seconds.
#include <array>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
}

namespace game {

class OnAnimationWithTime : public engine::Behaviour {
  public:
    // The bike parts whose constant forces the set piece switches on, and those it switches off.
    static constexpr std::array<std::string_view, 4> kPushed{"front wheel", "rear wheel",
                                                             "front fork", "rear fork"};
    static constexpr std::array<std::string_view, 5> kReleased{"front wheel", "rear wheel",
                                                               "front fork", "rear fork", "body"};

    float switchOffFore = 0;  // seconds
    engine::Ref<engine::Animator> animator;
    bool isAnimOff = false;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OffForces();
};

}  // namespace game
