/*
 * Keeps a block's size and position in step with a slider, through a listener added at start.
 */
#include "game/props/cube_shape_adjuistment.h"

#include "engine/core/transform.h"
#include "engine/ui/slider.h"

namespace game {

void CubeShapeAdjuistment::Start() {
    engine::Slider* s = slid.get();
    if (!s) return;
    // The listener goes through a Ref and tests it on each call, as the slider can outlive this
    // block.
    engine::Ref<CubeShapeAdjuistment> self = this;
    s->onValueChanged.AddListener([self](float) {
        if (CubeShapeAdjuistment* c = self.get()) c->CheckSliderValue();
    });
}

void CubeShapeAdjuistment::CheckSliderValue() {
    engine::Slider* s = slid.get();
    if (!s) return;
    const float v = s->value();
    engine::Transform* t = transform();
    const engine::Vector3 scale = t->localScale(), pos = t->localPosition();
    // A value of 3 gives height 3, depth 6 and a centre at y 1.5; width, x and z keep their
    // values.
    t->SetLocalScale({scale.x, v, 2 * v});
    t->SetLocalPosition({pos.x, v / 2, pos.z});
}

}  // namespace game
