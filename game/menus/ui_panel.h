#pragma once
// An animated panel: enabling plays its clip forwards, disabling plays it backwards (at
// custom speeds when asked), and events placed in the clip hide the object or stop the
// animator at the end, or run the panel's timed handlers in order (backwards when closing).
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"

namespace engine {
class AnimationClip;
class Animator;
}  // namespace engine

namespace game {

class Ui_Panel : public engine::Behaviour {
  public:
    struct Events {
        float time = 0;  // not used
        int frames_delay = 0;
        engine::UiEvent<> fun_evnt;
    };

    std::vector<Events> _Events;
    bool Animated = false;
    engine::Ref<engine::Animator> controller;  // float parameter "Speed"
    std::shared_ptr<const engine::AnimationClip> Clip;
    float Enable_Speed = 1;
    float Disable_Speed = 1;
    bool CustomSpeeds = false;
    bool autostart = false;
    int trigger_index = 0;
    bool isActive = false;

    void OnEnable() override;
    void Enable(bool force_enable);
    void Disable(bool force_disable);

    // Animation events.
    void Disable_Gameobject();
    void Disable_Controller();
    void Animation_Trigger();

  private:
    engine::Routine DeactivateLater();
    engine::Routine StopControllerLater();
    engine::Routine Trigger(int index);
};

}  // namespace game
