/*
 * Opens and closes a panel by playing one clip in either direction, the sign of the animator's
 * Speed parameter choosing which. With an animated panel isActive flips at once, before the clip
 * has run, and the clip's events read it later to tell opening from closing. trigger_index walks
 * the handlers up from 0 or down from the last.
 */
#include "game/menus/ui_panel.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace game {

void Ui_Panel::OnEnable() {
    // Forced, so the clip restarts even when isActive is still true from an earlier showing.
    if (autostart) Enable(true);
}

void Ui_Panel::Enable(bool force_enable) {
    if (!force_enable && isActive) return;
    isActive = true;
    gameObject()->SetActive(true);
    if (!Animated) return;
    if (engine::Animator* a = controller.get()) {
        a->SetEnabled(true);
        a->SetFloat("Speed", CustomSpeeds ? Enable_Speed : 1.0f);
        if (Clip) a->Play(Clip->name(), 0, 0.0f);
    }
    trigger_index = 0;
}

void Ui_Panel::Disable(bool force_disable) {
    if (!Animated) {
        gameObject()->SetActive(false);
        isActive = false;
        return;
    }
    if (!force_disable && !isActive) return;
    isActive = false;
    if (engine::Animator* a = controller.get()) {
        a->SetEnabled(true);
        a->SetFloat("Speed", CustomSpeeds ? -Disable_Speed : -1.0f);
        if (Clip) a->Play(Clip->name(), 0, 1.0f);  // from its end, running backwards
    }
    // With three handlers, closing starts at 2 and works down to 0; with none this is -1, which
    // Animation_Trigger ignores.
    trigger_index = static_cast<int>(_Events.size()) - 1;
}

engine::Routine Ui_Panel::DeactivateLater() {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    gameObject()->SetActive(false);
}

engine::Routine Ui_Panel::StopControllerLater() {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    if (engine::Animator* a = controller.get()) a->SetEnabled(false);
}

void Ui_Panel::Disable_Gameobject() {
    // The clip can meet this event in both directions; only a closing panel may be hidden.
    if (!isActive) StartCoroutine(DeactivateLater());
}

void Ui_Panel::Disable_Controller() {
    if (isActive) StartCoroutine(StopControllerLater());
}

engine::Routine Ui_Panel::Trigger(int index) {
    for (int i = 0; i < _Events.at(static_cast<std::size_t>(index)).frames_delay; ++i)
        co_await engine::WaitForEndOfFrame{};
    _Events.at(static_cast<std::size_t>(index)).fun_evnt.Invoke();
    trigger_index += isActive ? 1 : -1;
}

void Ui_Panel::Animation_Trigger() {
    if (trigger_index < 0 || trigger_index >= static_cast<int>(_Events.size())) return;
    StartCoroutine(Trigger(trigger_index));
}

}  // namespace game
