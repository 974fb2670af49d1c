#pragma once
// One tuning of the chase camera. The camera's current set moves towards a target set value by
// value, each with the damping of the target's variable, so a trigger can ask for a sudden cut
// (Instant) or a slow glide (lerp, MoveTowards).
#include "engine/core/object.h"
#include "engine/math/vector3.h"
#include "game/bike/float_variable.h"
#include "game/bike/vector3_variable.h"

namespace engine {
class Transform;
}

namespace game {

struct CameraVariables {
    FloatVariable height{2, 1, "height"};
    FloatVariable distance{7, 1, "distance"};
    FloatVariable heightDamping{8, 1, "heightDamping"};
    FloatVariable rotationDamping{100, 1, "rotationDamping"};
    FloatVariable zoomoutDamping{1.5f, 1, "zoomoutDamping"};
    FloatVariable followDamping{20, 1, "followDamping"};
    FloatVariable rotationOffset{90, 1, "rotationOffset"};
    FloatVariable lookatDamping{100, 1, "lookatDamping"};
    Vector3Variable lookat_offset{{0, 0, -2.76f}, 1, "lookat_offset"};
    engine::Vector3 fixed_pos;     // not zero: goal position relative to gameobj_pos
    engine::Vector3 customlookAt;  // not zero: look-at point relative to gameobj_pos
    engine::Ref<engine::Transform> gameobj_pos;

    void Move_to_target_values(const CameraVariables& to, float step);
    engine::Vector3 Get_CustomLookat() const;
    engine::Vector3 Get_fixedpos() const;
};

}  // namespace game
