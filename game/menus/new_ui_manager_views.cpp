/*
 * Wires the clicks of the menu views that need it and passes the garage's back step on.
 */
#include "game/menus/new_ui_manager_views.h"

#include "engine/ui/button.h"
#include "game/menus/new_bike_selection_script.h"
#include "game/menus/ui_view_managers.h"

namespace game {

void BackButtonView::Initilize() {
    if (engine::Button* b = _playButton.get()) b->onClick.AddListener(&UIViewManagers::ShowLast);
}

void NewUIManagerGarage::OnBackStep() {
    if (NewBikeSelectionScript* g = NewBikeSelectionScript::bikeSelectionInstance.get())
        g->TopbarBackButton();
}

void GenericUIViewManager::Initilize() {
    // Stops at the shorter list. Assignment replaces a button's handlers instead of adding to
    // them.
    for (std::size_t i = 0; i < menuButtons.size() && i < buttonsEventActions.size(); ++i)
        if (engine::Button* b = menuButtons[i].get()) b->onClick = buttonsEventActions[i];
}

}  // namespace game
