/*
 * Checks that the hips, the head and the three bones of each limb are mapped to transforms; one
 * missing bone fails it.
 */
#include "engine/anim/human_bones.h"

namespace engine {

bool HumanAvatar::isValid() const {
    using B = HumanBodyBones;
    for (B b : {B::Hips, B::Head, B::LeftUpperArm, B::LeftLowerArm, B::LeftHand, B::RightUpperArm,
                B::RightLowerArm, B::RightHand, B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot,
                B::RightUpperLeg, B::RightLowerLeg, B::RightFoot})
        if (!bone(b)) return false;
    return true;
}

}  // namespace engine
