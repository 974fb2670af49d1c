#pragma once
// A block whose height follows a slider (a designer's sizing aid): value v gives a block v high
// and 2v deep, standing on its base.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Slider;
}

namespace game {

class CubeShapeAdjuistment : public engine::Behaviour {
  public:
    engine::Ref<engine::Slider> slid;

    // Binds CheckSliderValue to the slider's value-changed action.
    void Start() override;
    void CheckSliderValue();
};

}  // namespace game
