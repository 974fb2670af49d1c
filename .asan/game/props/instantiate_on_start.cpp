/*
 * With a parent set, the copy is made under it at once; otherwise Search looks for a target and
 * queues itself again after a miss until its tries run out.
 */
#include "game/props/instantiate_on_start.h"

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/props/prop_rules.h"

namespace game {

void InstantiateOnStart::Start() {
    if (engine::GameObject* parent = parentObj.get()) {
        props::SpawnUnder(instantiateObj, parent->transform());
        return;
    }
    Search();
}

void InstantiateOnStart::Search() {
    engine::GameObject* target = nullptr;
    // The first matching branch decides alone: a type search shuts out name and tag, and a name
    // search that finds nothing does not fall back to the tag.
    if (findByType) {
        // No type is named in a level: a type search never finds anything.
    } else if (findByName && !findString.empty()) {
        target = engine::GameObject::Find(findString);
    } else if (findByTag && !findString.empty()) {
        target = engine::GameObject::FindWithTag(findString);
    }
    if (!target) {
        // The count rises before the test, so the fifth miss queues nothing: the tries come at
        // about 0, 0.2, 0.4, 0.6 and 0.8 s.
        if (++attempts_ < kAttempts) Invoke(&InstantiateOnStart::Search, kAttemptGap);
        return;
    }
    engine::Transform* parent = target->transform();
    if (afterFindNumOfChild != -1) {
        // With three children only 0 to 2 pass; a bad index is logged and ends the search without
        // another try.
        if (afterFindNumOfChild < 0 || afterFindNumOfChild >= parent->childCount()) {
            engine::Log("InstantiateOnStart: " + target->name() + " has no child " +
                        std::to_string(afterFindNumOfChild));
            return;
        }
        parent = parent->GetChild(afterFindNumOfChild);
    }
    props::SpawnUnder(instantiateObj, parent);
}

}  // namespace game
