#pragma once
// The menu's plain views. Those with a `_playButton` go back one view when it is clicked
// (daily reward, free cash, garage, quit panel, settings); the level selection and the main
// menu wire nothing themselves (their buttons are bound by the scene). GenericUIViewManager
// gives each of its buttons the click handlers authored for it.
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/ui_event.h"
#include "game/menus/ui_views.h"

namespace engine {
class Button;
}

namespace game {

// A view whose one button steps back.
class BackButtonView : public UIViews {
  public:
    engine::Ref<engine::Button> _playButton;
    void Initilize() override;
};

class NewUIManagerDailyReward : public BackButtonView {};
class NewUIManagerFreeCash : public BackButtonView {};
// Leaving the garage by a back step undoes its browsing (NewBikeSelectionScript's back).
class NewUIManagerGarage : public BackButtonView {
  public:
    void OnBackStep() override;
};
class NewUIManagerQuitPanel : public BackButtonView {};
class NewUIManagerSettingMenu : public BackButtonView {};

// A view whose buttons are all bound by the scene (mode and environment selection, loading,
// and the places the garage's rider, opponent search and other views take).
class MenuPanelView : public UIViews {
  public:
    void Initilize() override {}
};

class NewUIManagerLevelSelectionMenu : public UIViews {
  public:
    void Initilize() override {}
};

class NewUIManagerMainMenu : public UIViews {
  public:
    // Authored references to the main menu's buttons; the scene binds their clicks.
    engine::Ref<engine::Button> _playButton, _settingButton, _dailyRewardButton, _garageButton,
        _quitButton, _freeCashButton;
    void Initilize() override {}
};

class GenericUIViewManager : public UIViews {
  public:
    std::vector<engine::Ref<engine::Button>> menuButtons;
    std::vector<engine::UiEvent<>> buttonsEventActions;  // parallel to menuButtons
    void Initilize() override;
};

}  // namespace game
