#pragma once
// Creates a copy of a template under a parent when the level starts: a parent set by the
// designer, or one looked up by name or tag (five tries, 0.2 s apart, for objects that other
// parts of the level create late). A type search finds nothing.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/level/object_template.h"

namespace engine {
class GameObject;
}

namespace game {

class InstantiateOnStart : public engine::Behaviour {
  public:
    static constexpr int kAttempts = 5;
    static constexpr float kAttemptGap = 0.2f;

    ObjectTemplate instantiateObj;
    engine::Ref<engine::GameObject> parentObj;
    bool findByName = false, findByTag = false, findByType = false;
    int afterFindNumOfChild = -1;  // -1: the found object itself
    std::string findString;

    void Start() override;
    void Search();

  private:
    int attempts_ = 0;
};

}  // namespace game
