#include "game/bike/circular_slider.h"

#include "engine/core/transform.h"
#include "engine/ui/ui_image.h"

namespace game {

void _circular_slider::Start() {
    HealthChange(100);
}

void _circular_slider::Update() {
    if (isActive) HealthChange(_value);
}

void _circular_slider::HealthChange(float value) {
    amount = value / 100.0f;
    for (auto& bar : _bar)
        if (engine::UiImage* image = bar.get()) image->fillAmount = amount;
    buttonAngle = amount * 360.0f;
    angle = engine::Vector3(0, 0, -amount * 360.0f);
    if (engine::Transform* needle = button.get()) needle->SetLocalEulerAngles(angle);
}

}  // namespace game
