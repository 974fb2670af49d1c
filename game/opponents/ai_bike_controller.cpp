/*
 * Rides the bet race's opponent in one physics-step loop. FixedUpdate first does what must work
 * even during the countdown (swing arm, centre of mass, moving platforms), then drives, leans,
 * damps and levels the bike from the wheels' contact and the AI_Input flags. Late in the step
 * RubberBand turns the stored distance into motortorque, which DriveForce uses in the next step,
 * and only then is the distance measured again. Without a body, an input or either wheel the step
 * does nothing.
 */
#include "game/opponents/ai_bike_controller.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/bike/bike_controller.h"
#include "game/bike/wheel.h"
#include "game/level/game_manager.h"
#include "game/level/new_game_play_panel.h"
#include "game/opponents/ai_input.h"
#include "game/opponents/opponent_identity.h"
#include "game/progress/prefrences_manager.h"
#include "game/services/ads_manager.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

namespace {

engine::GameObject* FindPlayer() {
    return engine::GameObject::FindWithTag("Player");
}

// The two bikes ride through each other, as in lanes of their own: a bump from a rubber-banded
// opponent would throw the player off the line (or on his head).
void RideThrough(engine::GameObject& opponent, engine::GameObject& player) {
    // The exclusion works on single pairs, so each collider of one bike is matched with each of
    // the other.
    std::vector<engine::Collider*> mine, theirs;
    opponent.GetComponentsInChildren<engine::Collider>(mine, true);
    player.GetComponentsInChildren<engine::Collider>(theirs, true);
    for (engine::Collider* a : mine)
        for (engine::Collider* b : theirs)
            engine::Physics::IgnoreCollision(a, b);
}

}  // namespace

// A falling pair is drawn downwards from first, so that Range gets a rising one: 506000 and 100000
// give 506000 minus 0 to 405999, that is 506000 down to 100001.
int AIBikeController::RandomBetween(int first, int second, engine::Random& random) {
    if (first <= second) return random.Range(first, second);
    return first - random.Range(0, first - second);
}

// All comparisons are strict, so a distance on a boundary matches no row. A bet of exactly 5000
// still counts as small: leading by 5 gives 38000 at 5000 and 45000 at 5001, while leading by 12
// gives 30000 for any bet.
float AIBikeController::RubberBand(float d, bool leading, int bet, float previous,
                                   engine::Random& random) {
    if (leading) {
        const bool big = bet > 5000;
        if (d < 10) return big ? 45000.0f : 38000.0f;
        if (d > 10 && d < 30) return 30000.0f;
        if (d > 30 && d < 50) return 20000.0f;
        if (d > 50) return big ? 25500.0f : 12900.0f;
        return previous;  // exactly 10, 30 or 50
    }
    // Behind: the bigger the bet, the harder it chases.
    const int band = bet <= 5000 ? 0 : bet <= 50000 ? 1 : 2;
    struct Range {
        int first, second;
    };
    static constexpr Range kNear[3] = {{50000, 90000}, {70000, 100000}, {80000, 200000}};
    static constexpr Range kMiddle[3] = {{506000, 100000}, {506000, 300000}, {606000, 400000}};
    static constexpr Range kFar[3] = {{100000, 950000}, {200000, 990000}, {300000, 990000}};
    static constexpr float kOutOfSight[3] = {1500000, 2500000, 3500000};
    auto draw = [&](const Range(&rows)[3]) {
        const Range& r = rows[band];
        return static_cast<float>(RandomBetween(r.first, r.second, random));
    };
    if (d < 15) return draw(kNear);
    if (d > 15 && d < 55) return draw(kMiddle);
    if (d > 55 && d < 70) return draw(kFar);
    if (d > 70) return kOutOfSight[band];
    return previous;  // exactly 15, 55 or 70
}

void AIBikeController::Start() {
    if (engine::GameObject* crown = crownObject.get()) crown->SetActive(true);
    const OpponentIdentity who = ReadOpponentIdentity();
    if (engine::Text* name = nameText.get()) name->SetText(who.name);
    if (engine::UiImage* flag = flagImage.get()) {
        const _ads_manager* ads = _ads_manager::Instance();
        const bool online = ads && ads->isUserHaveInternet;
        flag->sprite = online ? OpponentFlag(who) : nullptr;
        flag->gameObject()->SetActive(online && flag->sprite);
    }
    // Odd means leading in the % 2 tests, so the bike counts as leader until another value is
    // written.
    isLeadingPlayer = 1;
    rgdbdy = GetComponent<engine::Rigidbody>();
    if (rgdbdy) {
        rgdbdy->SetCenterOfMass(DefaultCom);
        default_constraints = rgdbdy->constraints();
    }
    if (!input) input = GetComponent<AI_Input>();
    FindMainPlayer();
    // Paired from the start: the wheels carry the bike while it waits for the countdown.
    if (Front_wheel && Rear_wheel) {
        Front_wheel->Push_Up(false, pushup_multiplier, Rear_wheel.get());
        Rear_wheel->Push_Up(false, pushup_multiplier / 1.4f, Front_wheel.get());
    }
}

// With the default scale and limit, 38000 becomes 475 newtons, and every figure from 120000 up
// gives the same 1500.
float AIBikeController::DriveForce() const {
    return std::min(motortorque * driveScale, maxDrive);
}

void AIBikeController::FixedUpdate() {
    engine::Rigidbody* bodyPtr = rgdbdy.get();
    Wheel* frontPtr = Front_wheel.get();
    Wheel* rearPtr = Rear_wheel.get();
    AI_Input* inPtr = input.get();
    if (!bodyPtr || !frontPtr || !rearPtr || !inPtr) return;
    engine::Rigidbody& body = *bodyPtr;
    Wheel& front = *frontPtr;
    Wheel& rear = *rearPtr;
    const AI_Input& in = *inPtr;
    const float dt = engine::Time::fixedDeltaTime();
    const bool leaning = in.backlean || in.frontlean;

    // The swing arm aims at its target.
    if (rear_fork && rear_fork_target) {
        // A direction of almost no length gives no usable rotation, so the arm then keeps its last
        // one.
        Vector3 d = rear_fork_target->localPosition() - rear_fork->localPosition();
        if (d.sqrMagnitude() > 1e-8f) rear_fork->SetLocalRotation(Quaternion::LookRotation(d));
    }
    // Centre of mass: lower and shifted along the slope on the ground.
    float a = 0;
    // The x part of the cross product measures the tilt between the bike's up and the ground. An
    // upright bike on two normals of (0, 0.98, 0.2) gets a = 0.4, which moves the centre by (0,
    // -0.2, -0.4).
    if (!leaning) a = Vector3::Cross(transform()->up(), rear.hit.normal + front.hit.normal).x;
    body.SetCenterOfMass(In_Air ? InAirCom : DefaultCom + Vector3(0, -0.5f * std::fabs(a), -a));
    // Pulled down while rising in the air.
    if (In_Air && body.velocity().y >= 0)
        body.AddForce(Vector3(0, -in_Air_downward_force, 0) * body.mass());
    // Ride along with moving platforms.
    if (engine::Collider* ground = rear.hit.collider.get()) {
        // The collider may sit on a child of the moving body, so the bike is attached to the
        // body's own object. While the rear wheel's hit holds no collider, the last parent stays.
        engine::GameObject* owner = ground->gameObject();
        if (engine::Rigidbody* rb = ground->attachedRigidbody()) owner = rb->gameObject();
        if (ground->CompareTag("groundMoveable"))
            transform()->SetParent(owner->transform());
        else
            transform()->SetParent(nullptr);
    }

    const GameManager* run = GameManager::instance.get();
    if (!run || !run->isStart) return;  // idle on its wheels until the countdown ends

    // Drive and brake.
    const float v = body.velocity().magnitude();
    if (in.brake && front.grounded && rear.grounded) {
        front.brake_torque = rear.brake_torque = braketorque;
        if (!in.forward) front.motor_torque = rear.motor_torque = 0;
    } else if (in.forward && rear.grounded) {
        // At the speed limit the force drops to zero without braking, so the bike coasts until it
        // is slower again.
        rear.motor_torque = v < maxVelocityMagnitude ? DriveForce() : 0.0f;
        front.brake_torque = rear.brake_torque = 0;
    } else {
        front.motor_torque = rear.motor_torque = 0;
        front.brake_torque = rear.brake_torque = 0;
    }

    // Wheelie and stoppie push-ups; rotation in the air.
    front.Push_Up(in.backlean && rear.grounded, pushup_multiplier, &rear);
    rear.Push_Up(in.frontlean && front.grounded, pushup_multiplier / 1.4f, &front);
    if (In_Air) {
        Vector3 dir;
        if (in.backlean)
            dir = -transform()->right();
        else if (in.frontlean)
            dir = transform()->right();
        body.AddTorque(dir * body.mass() * (pushup_multiplier / 2.0f));
    }

    // Drag.
    bool bothOff = false;
    // One wheel on the ground is enough to end the flight. The code above still used the In_Air of
    // the step before.
    if (front.grounded) {
        In_Air = false;
    } else {
        In_Air = !rear.grounded;
        if (!rear.grounded) {
            targetdrag = 0.1f;
            bothOff = true;
        }
    }
    // Under throttle the drag grows with the climb: at 30 degrees it is 1.2 × 0.5 = 0.6, and
    // downhill the negative result becomes 0. Braking raises it towards 10 by 20 a second, so by
    // 0.4 in a 0.02 s step.
    if (!bothOff) {
        float drag;
        if (in.forward && rear.grounded && v < maxVelocityMagnitude)
            drag = 1.2f * Vector3::Dot(Vector3::up(), body.velocity().normalized());
        else if (in.brake && front.grounded)
            drag = engine::Mathf::MoveTowards(targetdrag, 10.0f, dt * 20.0f);
        else
            drag = 0.8f;
        targetdrag = drag < 0 ? 0 : drag;
    }
    body.SetDrag(targetdrag);
    if (leaning) {
        if (In_Air) body.SetAngularDrag(0.1f);
    } else {
        body.SetAngularDrag(std::fabs(body.angularVelocity().x));
    }

    // Level the bike in flight: ease its nose to a gentle climb, then a gentle dive.
    if (!front.grounded && !rear.grounded && !leaning) {
        // MoveTowards ends exactly on its target, so testing for equality works. From 0 the aim
        // rises to 0.3 in 0.3 s, then sinks to -0.3 in another 0.6 s and stays there until a
        // landing or a lean resets the target.
        if (cur_dir == target_dir && target_dir != -0.3f) target_dir = -target_dir;
        cur_dir = engine::Mathf::MoveTowards(cur_dir, target_dir, dt);
        // c.x shrinks to zero as the nose reaches the aim, and its size keeps the correction to
        // about two degrees a step.
        Vector3 c = Vector3::Cross(Vector3(0, cur_dir, 1), transform()->forward());
        transform()->SetRotation(transform()->rotation() *
                                 Quaternion::AngleAxis(-2.0f * c.x, Vector3::right()));
    } else {
        target_dir = 0.3f;
    }
    CountFlips();

    // The rubber band, from the distance of the step before.
    const PrefrencesManager* record = run->prefManager;
    motortorque =
        RubberBand(distanceFromPlayer, isLeadingPlayer % 2 != 0, record ? record->betAmount : 0,
                   motortorque, gameObject()->world().random());
    SwitchCrowns();

    engine::GameObject* player = mainPlayer.get();
    // A missing or inactive player starts a new search, and the distance keeps its old value for
    // the next step.
    if (!player || !player->activeInHierarchy()) {
        FindMainPlayer();
    } else {
        distanceFromPlayer = Vector3::Distance(body.position(), player->transform()->position());
    }
}

// Collision pairs are set only when a different player object turns up, as the exclusion already
// holds for the old one. Finding none clears the reference, so FixedUpdate searches again.
void AIBikeController::FindMainPlayer() {
    engine::GameObject* player = FindPlayer();
    if (player && player != mainPlayer.get()) RideThrough(*gameObject(), *player);
    mainPlayer = player;
}

// Touches a crown only when its state differs from the wanted one. After a win it returns early,
// so the crowns stay as they were at the finish.
void AIBikeController::SwitchCrowns() {
    BikeController* player = Singleton<BikeController>::instance.get();
    const GameManager* run = GameManager::instance.get();
    if (!player || (run && run->isWin)) return;
    const bool leading = isLeadingPlayer % 2 != 0;
    for (const auto& crown : player->crownObject)
        if (engine::GameObject* c = crown.get(); c && c->activeSelf() == leading)
            c->SetActive(!leading);
    if (engine::GameObject* own = crownObject.get(); own && own->activeSelf() != leading)
        own->SetActive(leading);
}

// Sums the change of pitch between steps. The wrap from 359 to 1 looks like a change of -358, so
// differences above 100 are left out. A flip counts past 320 and restarts the sum at -40, so the
// next one the same way needs a full 360.
void AIBikeController::CountFlips() {
    const float theta =
        Vector3::SignedAngle(transform()->forward(), Vector3::back(), Vector3::right());
    const float p = theta >= 0 ? 360.0f - theta : -theta;
    if (std::fabs(p - last_angle) <= 100.0f) total_angle += p - last_angle;
    last_angle = p;
    // The opponent's flips are announced (and counted) by the display like the player's.
    if (total_angle > 320.0f) {
        total_angle = -40.0f;
        ++backFlips_;
        if (NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get())
            hud->Back_flip_popup();
    } else if (total_angle < -320.0f) {
        total_angle = 40.0f;
        ++frontFlips_;
        if (NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get())
            hud->Front_flip_popup();
    }
}

// Exceeds 1 when the bike is faster than its limit; with no body or no positive limit the last
// value is returned.
float AIBikeController::Normalized_speed() {
    if (!rgdbdy || maxVelocityMagnitude <= 0) return speed;
    speed = rgdbdy->velocity().magnitude() / maxVelocityMagnitude;
    return speed;
}

// The rear wheel's ground comes first. On level ground the normal (0, 1, 0) crossed with right
// gives (0, 0, -1); in the air the bike's own heading serves.
Vector3 AIBikeController::GetGroundForward() const {
    if (Rear_wheel && Rear_wheel->grounded)
        return Vector3::Cross(Rear_wheel->hit.normal, Vector3::right());
    if (Front_wheel && Front_wheel->grounded)
        return Vector3::Cross(Front_wheel->hit.normal, Vector3::right());
    return transform()->forward();
}

}  // namespace game
