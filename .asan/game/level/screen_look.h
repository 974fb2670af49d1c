#pragma once
// The shared look of the level screens (display, pause, complete, revive, failed, loading):
// bold outlined texts that read over the 3D view, round icon buttons at the edges, dark panels
// with a coloured title bar, contract rows with a tick or a cross, and the pop and slide clips
// the screens' animation state machines play. Built in code, as a designer would assemble them.
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_sprites.h"

namespace engine {
class AnimationClip;
class Animator;
class Button;
class GameObject;
class Text;
class Transform;
class UiImage;
}  // namespace engine

namespace game::look {

// Colours of the level screens.
inline const engine::Color kGold = engine::Color::FromBytes(255, 196, 40);
inline const engine::Color kGreen = engine::Color::FromBytes(70, 200, 90);
inline const engine::Color kRed = engine::Color::FromBytes(225, 70, 60);
inline const engine::Color kBlue = engine::Color::FromBytes(50, 140, 235);
inline const engine::Color kOrange = engine::Color::FromBytes(245, 140, 30);
inline const engine::Color kPanel = engine::Color::FromBytes(22, 26, 36, 235);
inline const engine::Color kDim = engine::Color::FromBytes(0, 0, 0, 150);

// A bold text with a dark outline.
engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text,
                    int size, engine::Color color = engine::Color::white(),
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A full-screen dark veil that also catches touches (nothing behind it can be pressed).
engine::UiImage* Veil(engine::Transform* parent, engine::Color color = kDim);
// A rounded panel of `size` at the parent's centre, with a title bar in `accent`. Returns the
// panel's object; its title text is the child "Title".
engine::GameObject* Panel(engine::Transform* parent, const std::string& name,
                          const std::string& title, engine::Vector2 size, engine::Color accent);
// A round button with an icon (and no text), `diameter` across.
engine::Button* IconButton(engine::Transform* parent, const std::string& name, engine::UiIcon icon,
                           engine::Color color, float diameter = 110);
// A wide rounded button with an optional icon before its label.
engine::Button* WideButton(engine::Transform* parent, const std::string& name,
                           const std::string& label, engine::Color color, engine::Vector2 size,
                           int fontSize = 30);
// An icon image (tick, cross, star ...).
engine::UiImage* Icon(engine::Transform* parent, const std::string& name, engine::UiIcon icon,
                      engine::Color color, float size);

// One contract row: line > row > text, plus a tick and a cross at the left and, with
// `withState`, a state text ("COMPLETED") at the right. The parts are named "Text", "Tick",
// "Cross" and "State" under the row.
struct ContractRow {
    engine::GameObject* line = nullptr;
    engine::Text* text = nullptr;
    engine::GameObject* tick = nullptr;
    engine::GameObject* cross = nullptr;
    engine::Text* state = nullptr;
};
ContractRow MakeContractRow(engine::Transform* parent, const std::string& name,
                            engine::Vector2 size, bool withState, int fontSize = 26);

// Clips for interface animations (paths relative to the animated object, "" = itself).
// Scales up from nothing past full size and settles.
std::shared_ptr<engine::AnimationClip> PopInClip(float length = 0.35f);
// A pop that shows the object, holds and hides it again.
std::shared_ptr<engine::AnimationClip> FlashClip(float hold = 1.0f);
// Keeps the object at rest (scale 1, or hidden when `hidden`).
std::shared_ptr<engine::AnimationClip> RestClip(bool hidden);

// An animator on `object` playing PopInClip once, on unscaled time (screens that open while the
// game is halted still animate).
engine::Animator* PopInOnOpen(engine::GameObject* object);

}  // namespace game::look
