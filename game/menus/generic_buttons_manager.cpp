/*
 * Sends every forward and back step of the menu through the static _viewRefference and
 * UIViewManagers. The push and pop methods do the work; the play button, Back and the close
 * handler choose a view and end in one of them. The close handler is installed only while this
 * object is enabled. A pop looks at the length of the view history to decide between opening the
 * given view and returning to the last one.
 */
#include "game/menus/generic_buttons_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "game/menus/extra_things_manager_menu.h"
#include "game/menus/ui_view_managers.h"
#include "game/menus/ui_views.h"
#include "game/progress/cash_manager_script.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"
#include "game/services/analytics_manager.h"
#include "game/services/video_reel_screen.h"

namespace game {

engine::Ref<UIViews> GenericButtonsManager::_viewRefference;
engine::Ref<GenericButtonsManager> GenericButtonsManager::genericButtonManagerInstance;

namespace {
// Every step is saved once the top bar's cash display is there with its record, as the
// record is then certainly loaded.
void SaveIfCashShown() {
    CashManagerScript* cash = CashManagerScript::instance.get();
    if (cash && cash->playerPrefsManager) SaveProgress(*cash->playerPrefsManager);
}
}  // namespace

void GenericButtonsManager::Awake() {
    genericButtonManagerInstance = this;
}

void GenericButtonsManager::OnEnable() {
    // The handler captures this, so OnDisable has to clear it; otherwise a close request could
    // reach an object that is gone.
    engine::Application::SetCloseHandler([this] { return OnCloseRequest(); });
}

void GenericButtonsManager::OnDisable() {
    engine::Application::SetCloseHandler(nullptr);
}

void GenericButtonsManager::PlayClick() {
    if (engine::AudioSource* s = source.get()) s->Play();
}

void GenericButtonsManager::NextViewToEnablePush(UIViews* view) {
    PlayClick();
    // Must be stored first: ShowViewss is told only whether there is a view, not which one.
    _viewRefference = view;
    UIViewManagers::ShowViewss(view != nullptr);
    SaveIfCashShown();
}

void GenericButtonsManager::NextViewToEnablePop(UIViews* view) {
    PlayClick();
    UIViewManagers* m = UIViewManagers::viewManagerInstance.get();
    const std::size_t n = m ? m->_viewsHistory.size() : 0;
    // The given view is used only when the history is empty; otherwise the argument is ignored and
    // ShowLast picks the view.
    if (n == 0) {
        _viewRefference = view;
        UIViewManagers::ShowViewss(view != nullptr);
        SaveIfCashShown();
        return;
    }
    // The view being left is told before ShowLast runs, while _currentView still refers to it.
    if (UIViews* leaving = m->_currentView.get()) leaving->OnBackStep();
    if (ExtraThingsManagerMenu* extras = ExtraThingsManagerMenu::extraThingsInstance.get()) {
        // The camera follows the depth before the step: from 2 it goes to the garage or rider
        // pose, from 1 to the menu pose, and deeper steps leave it alone.
        if (n == 2) extras->EnableBikeGarageOnPlay();
        if (n == 1) extras->EnableMenuGarageOnPlay();
    }
    UIViewManagers::ShowLast();
}

void GenericButtonsManager::MainMenuPlayButtonManager() {
    if (engine::AudioSource* s = playButtonSound.get()) s->Play();
    if (PrefrencesManager::Shared().isGamePlayedOnce) {
        // Runs the garage button's own handlers, so this path does whatever a click on that button
        // does.
        if (engine::Button* garage = garageButton.get()) garage->onClick.Invoke();
    } else {
        NextViewToEnablePush(modeSelectionView.get());
    }
    if (Analytics_Manager* a = Analytics_Manager::Instance()) a->UserTrackingFunnel("play_button");
}

void GenericButtonsManager::ApplicationQuitFunctioon() {
    PlayClick();
    SaveProgress();
    // Progress is already saved by now; the delay leaves the click 0.3 s to sound.
    Invoke(&GenericButtonsManager::QuitNow, 0.3f);
}

void GenericButtonsManager::QuitNow() {
    engine::Application::Quit();
}

void GenericButtonsManager::Back() {
    // A video on screen takes the back press itself (it closes).
    if (VideoReelScreen::AnyPlaying()) return;
    // One press closes one pop-up, the first active one in list order, and the view stays. With
    // two open, the view changes on the third press.
    for (const engine::Ref<engine::GameObject>& popUp : closeFirst) {
        if (engine::GameObject* p = popUp.get(); p && p->activeSelf()) {
            PlayClick();
            p->SetActive(false);
            return;
        }
    }
    NextViewToEnablePop(quitPanelView.get());
}

bool GenericButtonsManager::OnCloseRequest() {
    UIViewManagers* m = UIViewManagers::viewManagerInstance.get();
    // The test of quitPanelView keeps an unset panel from matching an empty current view, which
    // would turn the request into a quit.
    if (m && quitPanelView && m->_currentView.get() == quitPanelView.get()) {
        SaveProgress();
        return false;
    }
    Back();
    return true;
}

}  // namespace game
