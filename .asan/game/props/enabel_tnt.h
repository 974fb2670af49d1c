#pragma once
// A charge the bike sets off: the charge (`tnt`) is replaced by its explosion at once and the
// object it breaks (`objectToDes`) disappears 0.05 s later, as the blast reaches it.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/level/object_template.h"

namespace engine {
class GameObject;
}

namespace game {

class EnabelTNT : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> objectToDes;
    engine::Ref<engine::GameObject> tnt;
    ObjectTemplate explosion;  // the copy stays

    void OnTriggerEnter(engine::Collider& other) override;
    void HideFuntion();
};

}  // namespace game
