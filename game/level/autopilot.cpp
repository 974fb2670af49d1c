#include "game/level/autopilot.h"

#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/application.h"
#include "engine/ui/ui_system.h"
#include "game/bike/bike_controller.h"
#include "game/bike/input.h"
#include "game/bike/wheel.h"
#include "game/level/game_manager.h"

namespace game {
namespace {

constexpr const char* kControlNames[] = {"accelerate", "brake", "left", "right"};
constexpr float kRadToDeg = 57.29578f;

// The ground's height below `p` (from 2 m above it), or NAN when there is none within 60 m.
float GroundBelow(engine::Vector3 p) {
    engine::RaycastHit hit;
    const std::uint32_t ground = engine::LayerMask::GetMask("ground").value;
    if (!engine::Physics::Raycast(p + engine::Vector3(0, 2, 0), engine::Vector3(0, -1, 0), hit, 62,
                                  ground, engine::QueryTriggerInteraction::Ignore))
        return NAN;
    return hit.point.y;
}

// The slope of the ground around `z` (towards −Z, degrees, uphill positive).
float SlopeAt(engine::Vector3 p) {
    const float nearY = GroundBelow(p + engine::Vector3(0, 0, 0.75f));
    const float farY = GroundBelow(p - engine::Vector3(0, 0, 0.75f));
    if (std::isnan(nearY) || std::isnan(farY)) return 0;
    return std::atan2(farY - nearY, 1.5f) * kRadToDeg;
}

// Seconds until a body flying from `p` at `v` meets the ground, by casting along its arc (with
// the bike's extra downward pull in the air); 3 s when it does not within that.
float SecondsToLanding(engine::Vector3 p, engine::Vector3 v) {
    constexpr float kFall = 9.81f * 1.4f, kStep = 0.1f, kLongest = 3.0f;
    const std::uint32_t ground = engine::LayerMask::GetMask("ground").value;
    for (float t = kStep; t <= kLongest; t += kStep) {
        const engine::Vector3 next =
            p + v * kStep + engine::Vector3(0, -kFall * kStep * kStep / 2, 0);
        const engine::Vector3 step = next - p;
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(p, step.normalized(), hit, step.magnitude(), ground,
                                     engine::QueryTriggerInteraction::Ignore))
            return t - kStep + kStep * hit.distance / step.magnitude();
        p = next;
        v.y -= kFall * kStep;
    }
    return kLongest;
}

float WrapDegrees(float a) {
    while (a > 180)
        a -= 360;
    while (a < -180)
        a += 360;
    return a;
}

}  // namespace

Autopilot::Autopilot(engine::World& world, AutopilotPlan plan) : world_(&world), plan_(plan) {}

float Autopilot::PitchDegrees(float forwardY, float forwardZ) {
    return std::atan2(forwardY, -forwardZ) * kRadToDeg;
}

void Autopilot::Hold(Control c, bool down) {
    if (held_[c] == down) return;
    engine::UiSystem& ui = engine::UiSystem::Of(*world_);
    // A button that is not there (yet) is tried again next frame.
    if (down ? ui.PressControl(kControlNames[c]) : ui.ReleaseControl(kControlNames[c]))
        held_[c] = down;
    else if (!down)
        held_[c] = false;
}

void Autopilot::ReleaseAll() {
    for (int c = 0; c < kCount; ++c)
        Hold(static_cast<Control>(c), false);
    flipDirection_ = 0;
}

void Autopilot::BeginFrame() {
    BikeController* bike = BikeController::instance.get();
    GameManager* run = GameManager::instance.get();
    if (run && run->isWin && plan_.quitAfterFinish &&
        (wonSeconds_ += engine::Time::unscaledDeltaTime()) > 1.0f)
        engine::Application::Quit();
    if (!bike || !bike->rgdbdy || bike->isdead || (run && run->isWin)) {
        ReleaseAll();
        return;
    }
    engine::Transform* t = bike->transform();
    const engine::Vector3 forward = t->forward();
    const float pitch = PitchDegrees(forward.y, forward.z);
    const engine::Vector3 position = t->position();
    const engine::Vector3 velocity = bike->rgdbdy->velocity();
    const float dt = engine::Time::unscaledDeltaTime();

    // A press before the display's buttons were wired to the bike did nothing: lift the finger
    // and press again.
    if (const _Input* in = _Input::instance.get()) {
        const bool acting[kCount] = {in->forward(), in->brake(), in->backlean(), in->frontlean()};
        for (int c = 0; c < kCount; ++c)
            if (held_[c] && !acting[c]) Hold(static_cast<Control>(c), false);
    }
    Hold(kBrake, false);
    bool throttle = true, back = false, front = false;
    if (bike->In_Air) {
        flatSeconds_ = 0;
        const float above = position.y - GroundBelow(position);
        // A flip starts in a flight long enough for it and turns until nearly round.
        if (flipDirection_ == 0 && above > 1.0f &&
            (plan_.backFlips > backDone_ || plan_.frontFlips > frontDone_) &&
            SecondsToLanding(position, velocity) > 1.4f) {
            if (backDone_ < plan_.backFlips)
                flipDirection_ = 1;
            else if (frontDone_ < plan_.frontFlips)
                flipDirection_ = -1;
            flipTurned_ = 0;
            lastPitch_ = pitch;
        }
        if (flipDirection_ != 0) {
            flipTurned_ += WrapDegrees(pitch - lastPitch_) * static_cast<float>(flipDirection_);
            lastPitch_ = pitch;
            if (flipTurned_ < 290) {
                back = flipDirection_ > 0;
                front = flipDirection_ < 0;
            } else {
                (flipDirection_ > 0 ? backDone_ : frontDone_) += 1;
                flipDirection_ = 0;
            }
        }
        if (flipDirection_ == 0) {
            // Level with the ground where the bike will come down.
            const engine::Vector3 lead = position + velocity * 0.35f;
            const float error = WrapDegrees(pitch - SlopeAt(lead));
            back = error < -6;
            front = error > 6;
        }
    } else {
        flipDirection_ = 0;
        // The surface under the wheels (a loop's wall as well as a ramp).
        const engine::Vector3 along = bike->GetGroundForward();
        const float slope = PitchDegrees(along.y, along.z);
        const float error = WrapDegrees(pitch - slope);
        // A wheelie past this loops over; a nose this low digs in.
        back = error < -12;
        // Up on the rear wheel alone the forward lean gives up the bike's own settling (its
        // centre of mass moves forward and its spin is damped only with no lean held) and turns
        // the bike only while nitro burns, and the throttle feeds the rise: a rider lets go of
        // both rather than loop over onto his back.
        const bool onRearAlone = !bike->Front_wheel->grounded;
        front = error > 18 && !onRearAlone;
        throttle = !(onRearAlone && error > 20);
        flatSeconds_ = std::fabs(slope) < 4 && std::fabs(error) < 6 ? flatSeconds_ + dt : 0;
        if (plan_.nitro && flatSeconds_ > 0.5f && !bike->Nos_active &&
            bike->nos_cur_amount >= bike->nos_max_amount && velocity.magnitude() > 4) {
            engine::UiSystem::Of(*world_).ClickControl("N2O");
            flatSeconds_ = 0;
        }
    }
    Hold(kThrottle, throttle);
    Hold(kLeanBack, back);
    Hold(kLeanForward, front);
}

}  // namespace game
