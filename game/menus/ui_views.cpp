/*
 * Shows, hides and queries a view through its object's own active flag, keeping no second state.
 */
#include "game/menus/ui_views.h"

#include "engine/core/game_object.h"

namespace game {

void UIViews::HideObjectPanels() {
    gameObject()->SetActive(false);
}

void UIViews::ShowObjectPanels() {
    gameObject()->SetActive(true);
}

bool UIViews::isShown() const {
    return gameObject()->activeSelf();
}

}  // namespace game
