#pragma once
// The heading of the level selection view, named once when the menu starts.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace game {

class TopBarTextmanagerMainMenu : public engine::Behaviour {
  public:
    static engine::Ref<TopBarTextmanagerMainMenu> topBarTextIns;
    engine::Ref<engine::Text> menuText;
    void Awake() override { topBarTextIns = this; }
    void Start() override;
};

}  // namespace game
