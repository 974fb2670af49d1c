#pragma once
// The menu's extras: the menu camera's poses between the menu, the garage and the rider
// tabs (bool parameters "garageselected", "charcterselected", "ismenu" of its state machine),
// the top bar's settings and cash buttons, the multiplayer teaser, the rate link and the
// notice shown when no video is available.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class ExtraThingsManagerMenu : public engine::Behaviour {
  public:
    static engine::Ref<ExtraThingsManagerMenu> extraThingsInstance;

    int enableGarageNumber = 0;
    std::vector<engine::Ref<engine::GameObject>> characterObject;  // the two rider tabs
    engine::Ref<engine::GameObject> bikesObject;                   // the bike tab
    engine::Ref<engine::GameObject> settingButton, cashButton;
    engine::Ref<engine::GameObject> menuEnableOnStart;
    engine::Ref<engine::Animator> cameraAnim;
    engine::Ref<engine::AudioSource> source;
    std::vector<engine::Ref<engine::GameObject>> noVideoAvailable;
    engine::Ref<engine::GameObject> multiplayerPhase1, multiplayerPhase2;
    bool ismultiplayerEnabled = false;

    void Awake() override;

    void EnableBikeGarageOnPlay();
    void EnableMenuGarageOnPlay();
    void NovideoAvailableFunction();
    void RateUs();
    void EnableMultiplayerPanel(int multiplayer1Enabled);
    void EnableCashAndSetting();
    void DisableFreeCashButton();
    void DisableSettingButton();

  private:
    void HideNoVideoNotices();
    void PlayClick();
};

}  // namespace game
