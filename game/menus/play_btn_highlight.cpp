/*
 * Turns the play button's pulse off in Start if the stored key exists; SetFirstTimePlay only
 * writes the key, so it takes effect at a later Start.
 */
#include "game/menus/play_btn_highlight.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"

namespace game {

void PlayBtnHighlight::Start() {
    IsFirstTimePlay = !engine::Prefs::HasKey(kPressedKey);
    if (!IsFirstTimePlay) {
        engine::Animator* a = pulse ? pulse.get() : GetComponent<engine::Animator>();
        if (a) a->SetEnabled(false);
    }
}

void PlayBtnHighlight::SetFirstTimePlay() {
    engine::Prefs::SetInt(kPressedKey, 1);
}

}  // namespace game
