#pragma once
// SDL key codes to ours (by the key's label, so letters follow the keyboard layout).
#include <SDL_keycode.h>

#include "engine/window/key_code.h"

namespace engine {

KeyCode KeyFromSdl(SDL_Keycode key);

}  // namespace engine
