#pragma once
// The short names the builders of the menu's views share: the menus' widget kit and palette,
// the interface factory and the engine types every view is made of. Included by those
// builders' sources only: it brings the names into `game`.
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_sprites.h"
#include "game/scenes/menu_widgets.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

namespace mw = menu_widgets;
namespace pal = menu_widgets::palette;
namespace uf = engine::ui_factory;
using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::UiIcon;
using engine::Vector2;

}  // namespace game
