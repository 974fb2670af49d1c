#pragma once
// The menus' look: large rounded buttons with a shadow, cards with a picture, headings, dimmed
// pop-up panels. Used by the splash and the main menu.
#include <functional>
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_sprites.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
class UiImage;
}  // namespace engine

namespace game::menu_widgets {

namespace palette {
inline const engine::Color orange = engine::Color::FromBytes(255, 146, 28);
inline const engine::Color green = engine::Color::FromBytes(64, 186, 92);
inline const engine::Color blue = engine::Color::FromBytes(52, 132, 230);
inline const engine::Color purple = engine::Color::FromBytes(142, 84, 214);
inline const engine::Color red = engine::Color::FromBytes(222, 64, 56);
inline const engine::Color gold = engine::Color::FromBytes(255, 204, 48);
inline const engine::Color panel = engine::Color::FromBytes(22, 28, 40, 235);
inline const engine::Color locked = engine::Color::FromBytes(92, 98, 110);
}  // namespace palette

// A full-screen object under `parent`.
engine::GameObject* Screen(engine::Transform* parent, const std::string& name);
engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text,
                    int size, engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 box,
                    engine::Color color = engine::Color::white());
// A big rounded button with a drop shadow, a bold label and an optional icon on its left.
engine::Button* BigButton(engine::Transform* parent, const std::string& name,
                          const std::string& label, engine::Color color, engine::Vector2 anchor,
                          engine::Vector2 pos, engine::Vector2 size, int fontSize = 40,
                          std::shared_ptr<engine::Sprite> icon = nullptr);
// A square icon button.
engine::Button* IconButton(engine::Transform* parent, const std::string& name, engine::UiIcon icon,
                           engine::Color color, engine::Vector2 anchor, engine::Vector2 pos,
                           float size);
// A pop-up: a dimming blocker over everything and a centred panel; returns the blocker (the
// object to show and hide) and puts the panel in `panel`.
engine::GameObject* PopUp(engine::Transform* parent, const std::string& name, engine::Vector2 size,
                          engine::Transform** panel);
// A view heading at the top of the screen under the top bar.
engine::Text* Heading(engine::Transform* parent, const std::string& text);
void OnClick(engine::Button* button, std::function<void()> handler);

}  // namespace game::menu_widgets
