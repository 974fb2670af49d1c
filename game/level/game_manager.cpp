#include "game/level/game_manager.h"

namespace game {
engine::Ref<GameManager> GameManager::instance;
}
