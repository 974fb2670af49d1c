#include "game/bike/make_player_child_new_control.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

void MakePlayerChildNewControl::MakeChildFunction() {
    Parent("Untagged");
}

void MakePlayerChildNewControl::MakeUNChildFunction() {
    Parent("groundMoveable");
}

void MakePlayerChildNewControl::Parent(const char* tag) {
    if (isPlayer) childObject = engine::GameObject::FindWithTag("Player");
    engine::GameObject* child = childObject.get();
    engine::GameObject* parent = parentObject.get();
    // Without a parent there is nothing to carry the child: leave it where it is.
    if (child && parent) child->transform()->SetParent(parent->transform(), true);
    if (!isTageChange) return;
    for (const auto& ref : tagChangeObject)
        if (engine::GameObject* o = ref.get()) o->SetTag(tag);
}

}  // namespace game
