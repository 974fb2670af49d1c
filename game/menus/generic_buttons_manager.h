#pragma once
// The single way the menu changes views: forward (push) and back (pop), each with the click
// sound and a save of the progress record. Also the main menu's play button, the quit panel's
// confirm, and what back means on this screen: Escape, the pad's back button and the window's
// close request go back a view (closing a pop-up first); on the quit panel a close request
// quits.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
}  // namespace engine

namespace game {

class UIViews;

class GenericButtonsManager : public engine::Behaviour {
  public:
    static engine::Ref<UIViews> _viewRefference;
    static engine::Ref<GenericButtonsManager> genericButtonManagerInstance;

    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::AudioSource> playButtonSound;
    engine::Ref<engine::Button> garageButton;
    engine::Ref<UIViews> modeSelectionView;
    // What back opens when there is nothing to go back to, and the pop-ups a back closes
    // before it changes the view.
    engine::Ref<UIViews> quitPanelView;
    std::vector<engine::Ref<engine::GameObject>> closeFirst;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void NextViewToEnablePush(UIViews* view);
    void NextViewToEnablePop(UIViews* view);
    void MainMenuPlayButtonManager();
    void ApplicationQuitFunctioon();

    // One back step as the keys and the window's close ask for it.
    void Back();
    // True when the request was taken as a back step; false on the quit panel (quit).
    bool OnCloseRequest();

  private:
    void PlayClick();
    void QuitNow();
};

}  // namespace game
