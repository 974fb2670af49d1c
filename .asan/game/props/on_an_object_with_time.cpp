/*
 * Start queues a separate call for each reference that is set, so neither object waits for the
 * other; the reference is checked again when its delay is over.
 */
#include "game/props/on_an_object_with_time.h"

#include "engine/core/game_object.h"
#include "game/props/prop_rules.h"

namespace game {

void OnAnObjectWithTime::Start() {
    if (obj) Invoke(&OnAnObjectWithTime::OnObj, objTime);
    if (offObj) Invoke(&OnAnObjectWithTime::OnOffObj, offObjTime);
}

void OnAnObjectWithTime::OnObj() {
    props::SetActive(obj, true);
}
void OnAnObjectWithTime::OnOffObj() {
    props::SetActive(offObj, true);
}

}  // namespace game
