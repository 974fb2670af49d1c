#pragma once
// Draws its object, and everything under it, between its poses after the last two physics
// steps. Physics runs at a fixed rate and the screen at its own, so without it a moving body
// is drawn where the latest step left it, and at 60 frames a second with 50 steps every sixth
// frame repeats the last picture. Only the picture moves: the transform, the simulation and
// everything that reads them stay exactly as they are. The drawn pose trails the simulated one
// by up to one step.
//
// Put it on a body's object, or on anything the physics steps move (a camera that follows a
// body in its FixedUpdate). A jump too far for one step (a respawn, a teleport) and a move
// between the steps are drawn at once, not glided over.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class InterpolatedMotion final : public Behaviour {
  public:
    // Farther than this in one step counts as a jump, not motion.
    static constexpr float kMaxStepDistance = 4.0f;

    void OnEnable() override;
    void OnDisable() override;

    // The render system's side. Record: after each physics step. Prepare: before drawing, with
    // the share of a step that has passed since the latest one; returns whether the picture is
    // moved, by correction() (world space, applied on the left of the object's matrices).
    void Record();
    bool Prepare(float alpha);
    const Matrix4x4& correction() const { return correction_; }

  private:
    Vector3 previousPosition_, position_;
    Quaternion previousRotation_, rotation_;
    std::uint64_t stamp_ = 0;  // the transform's change stamp at the latest record
    int poses_ = 0;            // how many of the two poses are known
    Matrix4x4 correction_;
};

}  // namespace engine
