/*
 * Draws a percentage as a ring fill and a needle angle, both set by HealthChange so they cannot
 * disagree. Start shows a full gauge, and from then on Update redraws from `_value` only while
 * `isActive` is set. Build creates the images and hands the component the fill and the needle's
 * pivot, which HealthChange needs to have any visible effect.
 */
#include "game/bike/circular_slider.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_sprites.h"
#include "game/audio/sound_source.h"

namespace game {

void _circular_slider::Start() {
    HealthChange(100);
}

void _circular_slider::Update() {
    if (isActive) HealthChange(_value);
}

// Takes a percentage: 25 gives amount 0.25, a quarter of the ring, and a needle at −90 degrees
// about Z. The negative sign makes the needle turn clockwise as the value grows.
void _circular_slider::HealthChange(float value) {
    amount = value / 100.0f;
    for (auto& bar : _bar)
        if (engine::UiImage* image = bar.get()) image->fillAmount = amount;
    buttonAngle = amount * 360.0f;
    angle = engine::Vector3(0, 0, -amount * 360.0f);
    if (engine::Transform* needle = button.get()) needle->SetLocalEulerAngles(angle);
}

_circular_slider* _circular_slider::Build(engine::Transform* parent) {
    namespace uf = engine::ui_factory;
    using engine::Color;
    engine::GameObject* root = uf::CreateObject("gauge", parent);
    uf::RectOf(root)->Place({0.5f, 1}, {0, 120}, {110, 110});  // just above the button
    auto* face = uf::CreateImage(root->transform(), "face", Color(0.1f, 0.12f, 0.16f, 0.85f),
                                 engine::ui_sprites::GaugeFace());
    uf::RectOf(face->gameObject())->Stretch();
    auto* fill = uf::CreateImage(root->transform(), "fill", Color::FromBytes(60, 160, 255),
                                 engine::ui_sprites::Ring(0.2f));
    uf::RectOf(fill->gameObject())->Stretch();
    fill->type = engine::UiImage::Type::Filled;
    fill->fillMethod = engine::UiImage::FillMethod::Radial360;
    // The needle turns about the gauge's centre: it hangs from a pivot object there.
    engine::GameObject* pivot = uf::CreateObject("needle pivot", root->transform());
    uf::RectOf(pivot)->Place({0.5f, 0.5f}, {0, 0}, {2, 2});
    auto* needle = uf::CreateImage(pivot->transform(), "needle", Color::white());
    // Offset by 22, half its length of 44, so that one end sits on the pivot and the other sweeps
    // the ring.
    uf::RectOf(needle->gameObject())->Place({0.5f, 0.5f}, {0, 22}, {6, 44});
    auto* slider = root->AddComponent<_circular_slider>();
    slider->_bar.push_back(fill);
    // The pivot is registered, not the needle image: rotating the image itself would spin it about
    // its own middle.
    slider->button = pivot->transform();
    // The burn's roar: the bike's nitro routine starts and stops it.
    engine::GameObject* sound = engine::GameObject::Create("nitro sound", root->transform());
    // A roar on top of the engine, not over it.
    slider->sourceNos = AddSoundSource(sound, "nitro", {.volume = 0.5f, .loop = true});
    return slider;
}

}  // namespace game
