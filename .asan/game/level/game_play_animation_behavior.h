#pragma once
// The state behaviour of the in-air pop-up's animation states. On entering a state marked
// "_multiplier" it sets the bool "isPlaying", on entering one marked "_multiplier_negative" it
// clears it; in either state it keeps the pop-up at the bike's rear fork (+(-0.5, 0, 0.5)), on
// the screen as the main camera sees that point.
#include <string>

#include "engine/anim/state_machine_behaviour.h"
#include "engine/math/vector3.h"

namespace game {

class game_play_animation_behavior : public engine::StateMachineBehaviour {
  public:
    explicit game_play_animation_behavior(std::string state = {})
        : _current_state(std::move(state)) {}

    std::string _current_state;  // set per state in the animation editor

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                      int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                       int layer) override;

    static constexpr engine::Vector3 kForkOffset{-0.5f, 0, 0.5f};
};

}  // namespace game
