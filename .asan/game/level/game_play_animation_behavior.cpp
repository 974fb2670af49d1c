/*
 * Drives the in-air pop-up from the animator's state callbacks: entering a state sets or clears a
 * flag, and each update moves the pop-up to the bike's rear fork. The state's name, set per state,
 * picks the behaviour.
 */
#include "game/level/game_play_animation_behavior.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/bike/bike_controller.h"

namespace game {

void game_play_animation_behavior::OnStateEnter(engine::Animator& animator,
                                                const engine::AnimatorStateInfo&, int) {
    if (_current_state == "_multiplier")
        animator.SetBool("isPlaying", true);
    else if (_current_state == "_multiplier_negative")
        animator.SetBool("isPlaying", false);
}

void game_play_animation_behavior::OnStateUpdate(engine::Animator& animator,
                                                 const engine::AnimatorStateInfo&, int) {
    if (_current_state != "_multiplier" && _current_state != "_multiplier_negative") return;
    BikeController* bike = Singleton<BikeController>::instance.get();
    if (!bike || !bike->rear_fork) return;
    const engine::Vector3 at = bike->rear_fork->position() + kForkOffset;
    auto* rect = animator.gameObject()->GetComponent<engine::RectTransform>();
    // Without a RectTransform the pop-up is a world object and can sit at the point itself.
    if (!rect) {
        animator.transform()->SetPosition(at);
        return;
    }
    // A screen-space pop-up: put it where the camera sees the fork.
    engine::Camera* cam = engine::Camera::main();
    engine::Canvas* canvas = rect->rootCanvas();
    if (!cam || !canvas || canvas->scale() <= 0) return;
    const engine::Vector3 screen = cam->WorldToScreenPoint(at);
    if (screen.z <= 0) return;  // behind the camera
    // With both anchors in the canvas's bottom-left corner the position counts from there in
    // canvas units, so pixels are divided by the scale: pixel 960 at scale 2 becomes 480.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = {screen.x / canvas->scale(), screen.y / canvas->scale()};
}

}  // namespace game
