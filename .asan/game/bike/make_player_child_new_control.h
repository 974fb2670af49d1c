#pragma once
// Parents the rider (or another object) to a moving object on a scene event, and retags the
// objects that decide whether the bike rides along with the ground under it: "Untagged" on
// MakeChildFunction, "groundMoveable" on MakeUNChildFunction.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class MakePlayerChildNewControl : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> parentObject, childObject;
    std::vector<engine::Ref<engine::GameObject>> tagChangeObject;
    float timeForChildMaking = 0;
    bool isPlayer = false;      // take the object tagged "Player" as the child
    bool isTageChange = false;  // retag `tagChangeObject`

    void MakeChildFunction();
    void MakeUNChildFunction();

  private:
    void Parent(const char* tag);
};

}  // namespace game
