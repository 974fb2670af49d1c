#include "game/bike/smooth_follow.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "game/level/body_trigger.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

void SmoothFollow::Start() {
    dist_far = distance;
    engine::Transform* rig = transform();
    camera_pivot = rig->childCount() > 0 ? rig->GetChild(0) : nullptr;
    current_camera_position = camera_pivot;
}

void SmoothFollow::Glide(const engine::Transform* viewpoint) {
    engine::Transform* pivot = camera_pivot.get();
    if (!pivot || !viewpoint) return;
    const float f = 2.0f * engine::Time::deltaTime();
    pivot->SetPosition(Vector3::Lerp(pivot->position(), viewpoint->position(), f));
    pivot->SetRotation(Quaternion::Slerp(pivot->rotation(), viewpoint->rotation(), f));
}

void SmoothFollow::Update() {
    using F = BodyTrigger;
    if (F::isDifferentAngles && randomValue >= 0 &&
        randomValue < static_cast<int>(cameraAngleValues.size()))
        Glide(cameraAngleValues[static_cast<std::size_t>(randomValue)].get());
    if (F::reverrseCamera && offSetCameera) Glide(offSetCameera.get());
    if (F::startingCamera && startingPoint) Glide(startingPoint.get());
    if (!F::isDifferentAngles && !F::reverrseCamera && !F::startingCamera)
        Glide(current_camera_position.get());
}

void SmoothFollow::LateUpdate() {
    engine::Transform* t = target.get();
    if (!t) return;
    const float dt = engine::Time::deltaTime();
    const Vector3 tp = t->position();
    // An upside-down target (mid-flip) reports its yaw turned half round; the sign swap keeps
    // the camera on the same side of the track.
    const bool upright = Vector3::Dot(t->up(), Vector3::up()) >= 0;
    wantedRotationAngle = t->eulerAngles().y + (upright ? -90.0f : 90.0f);
    const float wantedHeight = tp.y + _offset_height;

    engine::Transform* rig = transform();
    // Stopped (the rider entered a "StopCamera" set piece): the rig stays where it is and only
    // turns to watch the rider ride away, until the flag is cleared.
    if (isStop) {
        rig->LookAt(tp);
        return;
    }
    const float yaw =
        engine::Mathf::LerpAngle(rig->eulerAngles().y, wantedRotationAngle, rotationDamping * dt);
    const float height = engine::Mathf::Lerp(rig->position().y, wantedHeight, heightDamping * dt);
    dist_far = engine::Mathf::Lerp(dist_far, BodyTrigger::isCamDtisance ? kFarDistance : distance,
                                   2.0f * dt);

    Vector3 pos = tp - (Quaternion::Euler(0, yaw, 0) * Vector3::forward()) * dist_far;
    pos.y = height;
    rig->SetPosition(pos);
    rig->LookAt(tp);
}

}  // namespace game
