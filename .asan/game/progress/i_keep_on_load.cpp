/*
 * The first instance to awake claims _instance and survives scene loads; a later one destroys its
 * own game object.
 */
#include "game/progress/i_keep_on_load.h"

#include "engine/core/world.h"

namespace game {

engine::Ref<I_KeepOnLoad> I_KeepOnLoad::_instance;

void I_KeepOnLoad::Awake() {
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

}  // namespace game
