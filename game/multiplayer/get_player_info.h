#pragma once
// The one-time player details: the name rivals see and the country whose flag rides beside
// it. Continue refuses an empty name with its alert; otherwise it keeps both and opens the
// search for a rival.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Dropdown;
class GameObject;
class InputField;
}  // namespace engine

namespace game {

struct PrefrencesManager;

class getPlayerInfo : public engine::Behaviour {
  public:
    static constexpr int kNameLimit = 16;  // characters: the name must fit the panels

    getPlayerInfo();

    engine::Ref<engine::InputField> name;
    engine::Ref<engine::Dropdown> country;  // the ten countries in the flags' order
    engine::Ref<engine::GameObject> nameErrorAlert;
    PrefrencesManager* prefManager;

    void OnEnable() override;
    void continueBtn();
};

}  // namespace game
