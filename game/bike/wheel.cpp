#include "game/bike/wheel.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace game {

using engine::Vector3;
using engine::Mathf::Clamp;

namespace {

// The share of a wheel's depth below its stop taken back each step, and the fastest it lifts
// its end of the bike out (no faster, so a hard landing does not bounce).
constexpr float kDepthRecovery = 0.3f;
constexpr float kMaxRecoverySpeed = 0.3f;

// The bottoming multipliers grow with the landing speed on top of a damper force that grows with
// it too: unbounded, a hard landing throws the bike up faster than it came down, and a bike
// bottomed in a loop is shot along it. They also act on world axes, so on a pitched landing or
// upside down at a loop's top they multiply the part of the push that runs along the ground,
// and that stops the bike dead on a smooth surface. So, measured against the ground under it, a
// bottomed wheel pushes into the ground no harder than stops its half of the bike within the
// step (in a loop the ground turns into the bike each step, and that is the force that carries
// it round), and along the ground no harder than its spring alone would. Pressed deeper than
// its stop (a tight loop at speed outweighs any spring), it holds its half of the bike there and
// lifts it back out over a few steps: left there, the bike would sink until its body struck
// the track.
Vector3 CapBottomedPush(Vector3 multiplied, Vector3 plain, Vector3 normal, Vector3 velocity,
                        float halfMassPerStep, float dt, float depth, float turn) {
    const Vector3 along = Vector3::Cross(normal, Vector3::right());
    const float vn = Vector3::Dot(velocity, normal);
    const float vt = std::fabs(Vector3::Dot(velocity, along));

    const float weightIn = std::fmax(0.0f, 9.81f * normal.y) * dt;
    const float stopN = halfMassPerStep * (std::fmax(0.0f, -vn) + weightIn);
    const float limitN = std::fmax(std::fabs(Vector3::Dot(plain, normal)), stopN);
    float fn = Clamp(Vector3::Dot(multiplied, normal), -limitN, limitN);
    // At the stop, the stop holds like the solid it is: at least the push that halts the wheel's
    // half of the bike against the ground as it will be at the end of the step. Along a curve
    // (a loop) the ground turns into the bike's path by about as much as it turned since the
    // last step; deeper than the stop, it also lifts its end back out, slowly, so a hard landing
    // does not bounce.
    const float turnIn = vt * turn;
    const float outward = std::fmin(kDepthRecovery * depth / dt, kMaxRecoverySpeed);
    fn = std::fmax(fn, halfMassPerStep * (std::fmax(0.0f, turnIn + outward - vn) + weightIn));

    const float ft = Vector3::Dot(multiplied, along);
    const float plainT = std::fabs(Vector3::Dot(plain, along));
    return normal * fn + along * Clamp(ft, -plainT, plainT);
}

}  // namespace

void Wheel::Push_Up(bool push, float multiplier, Wheel* other) {
    otherWheel = other;
    PushUp = push;
    pushup_multiplier = multiplier;
}

void Wheel::Start() {
    min_length = rest_length - spring_travel;
    max_length = rest_length + spring_travel;
    spring_length = max_length;
    rgdbdy = gameObject()->GetComponentInParent<engine::Rigidbody>();
    Vector3 up = transform()->up();
    suspension_force_offset = -up;
    suspension_force_offset.y = 1.0f - up.y;
}

Vector3 Wheel::SpringUp() const {
    return transform()->up() + suspension_force_offset;
}

void Wheel::FixedUpdate() {
    // A failing step (no body yet, no other wheel yet) ends quietly; the next one tries again.
    try {
        Suspension();
    } catch (const std::exception&) {
    }
}

void Wheel::Suspension() {
    engine::Rigidbody* body = rgdbdy.get();
    if (!body) return;
    const float dt = engine::Time::fixedDeltaTime();
    const Vector3 up = transform()->up();
    const Vector3 springUp = SpringUp();
    const Vector3 anchor = transform()->position();

    bool hitGround = engine::Physics::SphereCast(anchor + up * radius, radius, -up, hit,
                                                 max_length + radius, detectionlayer);
    if (!hitGround) {
        Final_Force = Vector3::zero();
        spring_velocity = 0;
        wheel_velocity = Vector3::Lerp(wheel_velocity, Vector3::zero(), dt * 2.5f);
        grounded = false;
        wasGrounded_ = false;
        spring_length = max_length;
    } else {
        grounded = true;
        last_length = spring_length;
        spring_length = Clamp(hit.distance - radius, min_length, max_length);
        spring_velocity = (last_length - spring_length) / dt;
        const Vector3 wheelPointVelocity = body->GetPointVelocity(hit.point + up * radius);
        // Loose things lying on the track (fallen planks, debris) are ground that moves, tilts
        // and stands at another height from one piece to the next: read from step to step, the
        // spring's length takes a plank's edge, or one tipping up under the wheel, for the bike
        // slamming down, and the damper throws the bike. On them the spring closes as fast as
        // the wheel and the ground under it close on each other.
        const engine::Rigidbody* under = hit.rigidbody.get();
        const bool looseGround = under && under != body && !under->isKinematic();
        const Vector3 groundVelocity =
            looseGround ? under->GetPointVelocity(hit.point) : Vector3::zero();
        if (looseGround) spring_velocity = Vector3::Dot(groundVelocity - wheelPointVelocity, up);
        wheel_velocity = transform()->InverseTransformDirection(wheelPointVelocity);
        damper_force = spring_velocity * damper;
        spring_force = spring * (rest_length - spring_length);

        Wheel& other = *otherWheel;  // throws while the controller has not paired the wheels
        const Vector3 direction = other.PushUp ? hit.normal : springUp;
        Vector3 force = direction * (spring_force + damper_force) - other.up_force / 1.3f;

        const bool bottomed = spring_length == min_length;
        // Bottomed on loose things, the wheel meets no solid stop (they give way, or are lifted
        // under it): the spring's own push, without the stop's.
        if (bottomed && !looseGround) {
            const Vector3 plain = force;
            if (wheel_velocity.y < 0) {
                force.z *= std::fmax(std::fabs(wheel_velocity.z) * 1.1f, 5.0f);
                force.y *= std::fmax(std::fabs(wheel_velocity.y) * 1.1f, 5.0f);
            } else if (Vector3::Cross(up, hit.normal).x > 0) {
                force.y *= 4.0f;
            }
            const float depth = std::fmax(0.0f, min_length - (hit.distance - radius));
            // How far the ground under the wheel turned since the last step (radians, small).
            const float turn =
                wasGrounded_ ? Vector3::Cross(lastNormal_, hit.normal).magnitude() : 0.0f;
            force = CapBottomedPush(force, plain, hit.normal, wheelPointVelocity,
                                    body->mass() * 0.5f / dt, dt, depth, turn);
        }
        if (force.y < 0) force.y *= 0.5f;
        if (force.z < 0) force.z *= 0.5f;

        const Vector3 groundForward = Vector3::Cross(hit.normal, Vector3::right());
        const Vector3 drive = groundForward * motor_torque;
        const float s = wheel_velocity.z >= 0 ? 1.0f : -1.0f;
        const Vector3 brakeForce =
            (groundForward + up + suspension_force_offset) * s * brake_torque;

        if (bottomed) {
            PushUp = false;
            Final_Force = force + drive + brakeForce;
        } else if (PushUp) {
            Final_Force = force;
        } else {
            Final_Force = force + drive + brakeForce;
        }
        Final_Force.x = 0;
        body->AddForceAtPosition(Final_Force, hit.point);
        // The bike's weight presses on movable things it rides over.
        if (engine::Rigidbody* pressed = hit.rigidbody.get(); pressed && pressed != body)
            pressed->AddForceAtPosition(-hit.normal * body->mass(), hit.point);
        lastNormal_ = hit.normal;
        wasGrounded_ = true;
    }

    if (PushUp) {
        up_force = -Final_Force + springUp * body->mass() * pushup_multiplier;
        body->AddForceAtPosition(up_force, anchor);
    } else {
        up_force = Vector3::zero();
    }
}

void Wheel::Update() {
    engine::Transform* visual = Visual_Wheel.get();
    if (!visual) return;
    const Vector3 up = transform()->up();
    Vector3 target = transform()->position() - up * Clamp(spring_length, min_length, rest_length);
    if (!grounded)
        target = Vector3::MoveTowards(visual->position(), target, engine::Time::deltaTime() * 0.5f);
    visual->SetPosition(target);

    const float step = wheel_velocity.magnitude() * engine::Time::fixedDeltaTime() * 360.0f /
                       (radius * 6.2831855f);
    wheelrot += wheel_velocity.z >= 0 ? step : -step;
    if (!align_steer_angle) {
        visual->SetLocalRotation(engine::Quaternion::AngleAxis(wheelrot, Vector3::right()));
    } else {
        const engine::Quaternion q = transform()->rotation();
        visual->SetRotation(q * engine::Quaternion::Euler(wheelrot, 0, q.z));
    }
}

}  // namespace game
