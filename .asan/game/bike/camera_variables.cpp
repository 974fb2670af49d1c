/*
 * Steps one camera tuning towards another and turns its two anchor-relative points into world
 * positions.
 */
#include "game/bike/camera_variables.h"

#include "engine/core/transform.h"

namespace game {

using engine::Vector3;

void CameraVariables::Move_to_target_values(const CameraVariables& to, float step) {
    height.GoToValue(to.height, step);
    distance.GoToValue(to.distance, step);
    heightDamping.GoToValue(to.heightDamping, step);
    rotationDamping.GoToValue(to.rotationDamping, step);
    zoomoutDamping.GoToValue(to.zoomoutDamping, step);
    followDamping.GoToValue(to.followDamping, step);
    rotationOffset.GoToValue(to.rotationOffset, step);
    lookat_offset.GoToValue(to.lookat_offset, step);
    lookatDamping.GoToValue(to.lookatDamping, step);
    // The points and their anchor switch together at once, because an offset is only meaningful
    // with its own anchor.
    fixed_pos = to.fixed_pos;
    customlookAt = to.customlookAt;
    gameobj_pos = to.gameobj_pos;
}

namespace {
Vector3 Relative(Vector3 v, const engine::Ref<engine::Transform>& origin) {
    // Zero means unset and must stay zero; adding the anchor would turn it into a real point.
    if (v == Vector3::zero()) return Vector3::zero();
    engine::Transform* t = origin.get();
    // The anchor's rotation is ignored: offset (0, 2, 0) at anchor (5, 0, 0) gives (5, 2, 0).
    return t ? v + t->position() : v;
}
}  // namespace

Vector3 CameraVariables::Get_CustomLookat() const {
    return Relative(customlookAt, gameobj_pos);
}
Vector3 CameraVariables::Get_fixedpos() const {
    return Relative(fixed_pos, gameobj_pos);
}

}  // namespace game
