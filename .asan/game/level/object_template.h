#pragma once
// A template object as designers set it on a behaviour: a factory that builds a fresh object
// tree in the current scene each time it is instantiated. Empty means "not set".
#include <functional>

namespace engine {
class GameObject;
}

namespace game {

using ObjectTemplate = std::function<engine::GameObject*()>;

}  // namespace game
