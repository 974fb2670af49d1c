#include "engine/anim/two_bone_ik.h"

#include <algorithm>
#include <cmath>

#include "engine/math/quaternion.h"

namespace engine {
namespace {

// Any unit vector perpendicular to n.
Vector3 AnyPerpendicular(Vector3 n) {
    Vector3 p = Vector3::Cross(n, Vector3::right());
    if (p.sqrMagnitude() < 1e-6f) p = Vector3::Cross(n, Vector3::up());
    return p.normalized();
}

}  // namespace

TwoBoneIK::Pose TwoBoneIK::Solve(Vector3 root, float a, float b, Vector3 target,
                                 Vector3 bendDirection) {
    Pose pose;
    const Vector3 toTarget = target - root;
    const float distance = toTarget.magnitude();
    const Vector3 dir = distance > 1e-6f ? toTarget / distance : Vector3::down();
    Vector3 bend = Vector3::ProjectOnPlane(bendDirection, dir);
    bend = bend.sqrMagnitude() > 1e-10f ? bend.normalized() : AnyPerpendicular(dir);

    const float reachMin = std::fabs(a - b);
    const float reachMax = a + b;
    const float c = std::clamp(distance, reachMin, reachMax);
    pose.reached = distance >= reachMin - 1e-5f && distance <= reachMax + 1e-5f;
    // Law of cosines: the angle at the root between the target line and the upper bone.
    float cosA = c > 1e-6f ? (a * a + c * c - b * b) / (2 * a * c) : 1.0f;
    cosA = std::clamp(cosA, -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    pose.middle = root + (dir * cosA + bend * sinA) * a;
    pose.end = root + dir * c;
    return pose;
}

bool TwoBoneIK::Apply(Transform& upper, Transform& middle, Transform& end, Vector3 target,
                      Vector3 bendDirection) {
    return Apply(upper, middle, upper.position(), middle.position(), end.position(), target,
                 bendDirection);
}

bool TwoBoneIK::Apply(Transform& upper, Transform& middle, Vector3 r, Vector3 m, Vector3 e,
                      Vector3 target, Vector3 bendDirection) {
    const float a = (m - r).magnitude();
    const float b = (e - m).magnitude();
    if (a < 1e-6f || b < 1e-6f || (target - r).sqrMagnitude() < 1e-12f) return false;
    const Pose pose = Solve(r, a, b, target, bendDirection);

    // Turn the upper bone so the middle joint lands on the solved point and the bend plane
    // follows (the old plane's normal onto the new one).
    const Vector3 oldDir = m - r, newDir = pose.middle - r;
    const Vector3 oldNormal = Vector3::Cross(oldDir, e - r);
    const Vector3 newNormal = Vector3::Cross(newDir, pose.end - r);
    Quaternion turn;
    if (oldNormal.sqrMagnitude() > 1e-10f && newNormal.sqrMagnitude() > 1e-10f)
        turn = Quaternion::LookRotation(newDir, newNormal) *
               Quaternion::Inverse(Quaternion::LookRotation(oldDir, oldNormal));
    else
        turn = Quaternion::FromToRotation(oldDir, newDir);
    const Quaternion upperWorld = turn * upper.rotation();
    const Quaternion middleWorld = turn * middle.rotation();  // it turns with the upper bone
    upper.SetRotation(upperWorld);

    // Then bend the middle joint so the end lands on the solved end point.
    const Vector3 endNow = r + turn * (e - r);
    const Quaternion bend =
        Quaternion::FromToRotation(endNow - pose.middle, pose.end - pose.middle);
    if (middle.parent() == &upper)
        middle.SetLocalRotation(Quaternion::Inverse(upperWorld) * bend * middleWorld);
    else
        middle.SetRotation(bend * middleWorld);
    return true;
}

}  // namespace engine
