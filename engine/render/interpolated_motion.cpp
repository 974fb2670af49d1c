/*
 * Keeps the last two recorded poses and turns them into a correction matrix. RenderSystem calls
 * Record from FixedStep and Prepare from Render, and applies correction() only for motions whose
 * Prepare returned true.
 */
#include "engine/render/interpolated_motion.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"

namespace engine {

void InterpolatedMotion::OnEnable() {
    poses_ = 0;
    RenderSystem::Of(gameObject()->world()).Register(this);
}

void InterpolatedMotion::OnDisable() {
    RenderSystem::Of(gameObject()->world()).Unregister(this);
}

void InterpolatedMotion::Record() {
    const Transform* t = transform();
    previousPosition_ = position_;
    previousRotation_ = rotation_;
    position_ = t->position();
    rotation_ = t->rotation();
    stamp_ = t->changeStamp();
    if (poses_ < 2) ++poses_;
    // A jump keeps only the new pose, so nothing is blended until the next step supplies a second
    // one.
    if (Vector3::Distance(previousPosition_, position_) > kMaxStepDistance) poses_ = 1;
}

bool InterpolatedMotion::Prepare(float alpha) {
    // Moved since the latest step (by a frame update, say): drawn where it is, and the glide
    // starts again from there.
    if (transform()->changeStamp() != stamp_) poses_ = 0;
    if (poses_ < 2 || alpha >= 1.0f) return false;
    const Vector3 p = Vector3::Lerp(previousPosition_, position_, alpha);
    const Quaternion r = Quaternion::Slerp(previousRotation_, rotation_, alpha);
    // Undoes the latest pose, then applies the blended one; unit scale in both leaves the object's
    // own scale alone.
    correction_ = Matrix4x4::TRS(p, r, Vector3::one()) *
                  Matrix4x4::TRS(position_, rotation_, Vector3::one()).inverse();
    return true;
}

}  // namespace engine
