#include "game/bike/bike_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "game/bike/bikesound.h"
#include "game/bike/camera_follow.h"
#include "game/bike/circular_slider.h"
#include "game/bike/input.h"
#include "game/bike/rider_ik.h"
#include "game/bike/rider_templates.h"
#include "game/bike/wheel.h"
#include "game/level/game_manager.h"
#include "game/level/new_game_play_panel.h"
#include "game/progress/prefrences_manager.h"
#include "game/services/analytics_manager.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

BikeController::BikeController() : prefManager(&PrefrencesManager::Shared()) {}

int BikeController::SelectedRider() const {
    return prefManager ? ChosenRider(*prefManager) : 0;
}

engine::Animator* BikeController::riderAnimator() const {
    if (RiderIK* ik = riderIk.get(); ik && ik->anim) return ik->anim.get();
    engine::GameObject* rider = currentCharacter.get();
    return rider ? rider->GetComponentInChildren<engine::Animator>() : nullptr;
}

void BikeController::SetRiderStunt(int id) {
    if (engine::Animator* a = riderAnimator()) a->SetInteger("stunt", id);
}

void BikeController::Start() {
    if (engine::Scenes::ActiveBuildIndex() >= kFirstGameplayScene) {
        const int rider = SelectedRider();
        for (std::size_t i = 0; i < charactersObject.size(); ++i) {
            if (!charactersObject[i] || static_cast<int>(i) == rider) continue;
            charactersObject[i]->SetActive(false);
            if (i < hingeJoints.size() && hingeJoints[i]) hingeJoints[i]->SetActive(false);
        }
        if (rider >= 0 && rider < static_cast<int>(charactersObject.size()))
            currentCharacter = charactersObject[static_cast<std::size_t>(rider)];
        TakeRiderIkFromCharacter();
        if (prefManager && prefManager->lastSelecteEnvironment == 2) nos_boost = 0;
    }
    for (auto& crown : crownObject)
        if (crown) crown->SetActive(false);
    rgdbdy = GetComponent<engine::Rigidbody>();
    if (rgdbdy) {
        rgdbdy->SetCenterOfMass(DefaultCom);
        default_constraints = rgdbdy->constraints();
    }
    input = GetComponent<_Input>();
    nos_cur_amount = nos_max_amount;
    SetCrashColliders(isdead);
}

void BikeController::SetCrashColliders(bool on) {
    for (auto& c : crashColliders)
        if (engine::Collider* collider = c.get()) collider->SetEnabled(on);
}

void BikeController::FixedUpdate() {
    if (isdead) return;
    // A failing step (a missing wheel, say) ends quietly; the next one tries again.
    try {
        PhysicsStep();
    } catch (const std::exception&) {
    }
}

void BikeController::PhysicsStep() {
    engine::Rigidbody& body = *rgdbdy;
    Wheel& front = *Front_wheel;
    Wheel& rear = *Rear_wheel;
    _Input& in = *input;
    const float dt = engine::Time::fixedDeltaTime();
    const bool leaning = in.backlean() || in.frontlean();

    // 1. The swing arm aims at its target.
    if (rear_fork && rear_fork_target) {
        Vector3 d = rear_fork_target->localPosition() - rear_fork->localPosition();
        if (d.sqrMagnitude() > 1e-8f) rear_fork->SetLocalRotation(Quaternion::LookRotation(d));
    }

    // 2. Centre of mass: lower and shifted along the slope on the ground.
    float a = 0;
    if (!leaning) a = Vector3::Cross(transform()->up(), rear.hit.normal + front.hit.normal).x;
    body.SetCenterOfMass(In_Air ? InAirCom : DefaultCom + Vector3(0, -0.5f * std::fabs(a), -a));

    // 3. Pulled down while rising in the air.
    if (In_Air && body.velocity().y >= 0)
        body.AddForce(Vector3(0, -in_Air_downward_force, 0) * body.mass());

    // 4. Drive and brake. A burn on the ground drives both wheels and overrides the controls for
    // the drive only: the rest of the step (push-ups, air state, drag, levelling, flips) runs on.
    const float v = body.velocity().magnitude();
    if (cur_nos_boost > 0 && !In_Air) {
        const float drive = v < nos_max_velocity ? motortorque + nos_boost : 0.0f;
        front.brake_torque = rear.brake_torque = 0;
        front.motor_torque = rear.motor_torque = drive;
    } else if (in.brake() && front.grounded && rear.grounded) {
        front.brake_torque = rear.brake_torque = braketorque;
        // With the throttle still held the drive goes on against the brakes; let go, it stops:
        // a drive left as it was would push the braking bike on at a crawl for good.
        if (!in.forward()) front.motor_torque = rear.motor_torque = 0;
    } else if (in.forward() && rear.grounded) {
        rear.motor_torque = v < maxVelocityMagnitude ? motortorque : 0.0f;
        front.brake_torque = rear.brake_torque = 0;
    } else {
        front.motor_torque = rear.motor_torque = 0;
        front.brake_torque = rear.brake_torque = 0;
    }

    // 5. Wheelie and stoppie push-ups; rotation in the air.
    front.Push_Up(in.backlean() && rear.grounded, pushup_multiplier, &rear);
    rear.Push_Up(in.frontlean() && front.grounded, pushup_multiplier / 1.4f, &front);
    // Up on the rear wheel alone under a burn, the forward lean turns the bike as it does in the
    // air: the stoppie push needs the front wheel down and the burn's drive cannot be shut off,
    // so nothing else would answer the lean (which also gives up the bike's own settling), and
    // the burn would carry the wheelie over.
    const bool burningWheelie = cur_nos_boost > 0 && rear.grounded && !front.grounded;
    if (In_Air || (burningWheelie && in.frontlean() && !in.backlean())) {
        Vector3 dir;
        if (in.backlean())
            dir = -transform()->right();
        else if (in.frontlean())
            dir = transform()->right();
        // On the rear wheel the lean presses the front down as hard as the wheelie push lifts
        // it: the air's half strength loses to the burn's drive.
        const float strength = In_Air ? pushup_multiplier / 2.0f : pushup_multiplier;
        body.AddTorque(dir * body.mass() * strength);
    }

    // 6. Drag.
    bool bothOff = false;
    if (front.grounded) {
        In_Air = false;
    } else {
        In_Air = !rear.grounded;
        if (!rear.grounded) {
            targetdrag = 0.1f;
            bothOff = true;
        }
    }
    if (!bothOff) {
        float drag;
        // Past the speed limit in force the engine gives no drive, so the bike is coasting: with
        // the climb's drag alone (none on the flat) it would keep a burn's speed for good.
        const float limit = cur_nos_boost > 0 ? nos_max_velocity : maxVelocityMagnitude;
        if (((in.forward() && rear.grounded) || cur_nos_boost > 0) && v < limit)
            drag = 1.2f * Vector3::Dot(Vector3::up(), body.velocity().normalized());
        else if (in.brake() && front.grounded)
            drag = engine::Mathf::MoveTowards(targetdrag, brakeDrag, dt * brakeDragRate);
        else
            drag = 0.8f;
        targetdrag = drag < 0 ? 0 : drag;
        stuntDuration = 0;
        SetRiderStunt(0);
        Trigger_Stunt(0, 0, 0, 0);
    }
    body.SetDrag(targetdrag);
    if (leaning) {
        if (In_Air) body.SetAngularDrag(0.1f);
    } else {
        body.SetAngularDrag(std::fabs(body.angularVelocity().x));
    }

    // 7. The rest belongs to levels, not to the garage showroom.
    if (engine::Scenes::ActiveBuildIndex() < kFirstGameplayScene) return;

    // 8. Level the bike in flight: ease its nose to a gentle climb, then a gentle dive.
    if (!front.grounded && !rear.grounded && !leaning) {
        if (cur_dir == target_dir && target_dir != -0.3f) target_dir = -target_dir;
        cur_dir = engine::Mathf::MoveTowards(cur_dir, target_dir, dt);
        Vector3 c = Vector3::Cross(Vector3(0, cur_dir, 1), transform()->forward());
        transform()->SetRotation(transform()->rotation() *
                                 Quaternion::AngleAxis(-2.0f * c.x, Vector3::right()));
    } else {
        target_dir = 0.3f;
    }

    // 9. Ride along with moving platforms.
    if (engine::Collider* ground = rear.hit.collider.get()) {
        engine::GameObject* owner = ground->gameObject();
        if (engine::Rigidbody* rb = ground->attachedRigidbody()) owner = rb->gameObject();
        if (ground->CompareTag("groundMoveable"))
            transform()->SetParent(owner->transform());
        else
            transform()->SetParent(nullptr);
    }

    // 10. Flips.
    CountFlips();

    // 11. Stunts.
    if (stuntId != 0) {
        if (stuntDuration > 0) {
            stuntDuration -= dt;
        } else {
            SetRiderStunt(stuntId);
            Trigger_Stunt(0, 0, 0, 0);
        }
        if (!In_Air) {
            stuntDuration = 0;
            SetRiderStunt(stuntId);
        }
    }
}

void BikeController::CountFlips() {
    const float theta =
        Vector3::SignedAngle(transform()->forward(), Vector3::back(), Vector3::right());
    const float p = theta >= 0 ? 360.0f - theta : -theta;
    if (std::fabs(p - last_angle) <= 100.0f) total_angle += p - last_angle;
    last_angle = p;
    if (total_angle > 320.0f) {
        total_angle = -40.0f;
        ++backFlips_;
        if (NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get())
            hud->Back_flip_popup();
        if (onBackFlip) onBackFlip();
    } else if (total_angle < -320.0f) {
        total_angle = 40.0f;
        ++frontFlips_;
        if (NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get())
            hud->Front_flip_popup();
        if (onFrontFlip) onFrontFlip();
    }
}

void BikeController::Start_Nos() {
    Stop_Nos();
    Nos_corout = StartCoroutine(NitroRoutine());
}

// The burn drives both wheels, so both lose its drive when it ends; a front wheel left with it
// would go on pushing past the top speed (the normal drive only ever writes the rear wheel).
void BikeController::ClearNitroDrive() {
    if (Rear_wheel) Rear_wheel->motor_torque = 0;
    if (Front_wheel) Front_wheel->motor_torque = 0;
    cur_nos_boost = 0;
}

void BikeController::Stop_Nos() {
    if (!Nos_corout) return;
    ClearNitroDrive();
    if (nos_vfx) nos_vfx->Stop();
    StopCoroutine(Nos_corout);
}

namespace {
// The nitro button shows child 0 while the tank refills and child 1 while it burns.
void ShowNitroBurning(engine::Button* n2o, bool burning) {
    if (!n2o) return;
    engine::Transform* t = n2o->transform();
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(!burning);
    if (t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(burning);
}
}  // namespace

engine::Routine BikeController::NitroRoutine() {
    NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get();
    engine::Ref<engine::Button> n2o = hud ? hud->N2O : engine::Ref<engine::Button>{};
    if (n2o) slider = n2o->GetComponentInChildren<_circular_slider>();
    if (Analytics_Manager* analytics = Analytics_Manager::Instance()) {
        char name[64];  // on the stack: a burn starts mid-ride
        const int n = std::snprintf(name, sizeof name, "nitro_counter%d_Level%d", nitroNum,
                                    PrefrencesManager::Shared().lastSelecteLevel + 1);
        if (n > 0)
            analytics->UserTrackingFunnel(std::string_view(
                name, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof name - 1)));
    }
    if (nos_vfx) nos_vfx->Play();
    _circular_slider* gauge = slider.get();
    if (gauge) {
        if (gauge->sourceNos && !gauge->sourceNos->isPlaying()) gauge->sourceNos->Play();
        gauge->isActive = true;
    }
    Nos_active = true;
    auto showLevel = [this] {
        if (_circular_slider* g = slider.get(); g && nos_max_amount > 0)
            g->_value = nos_cur_amount / nos_max_amount * 100.0f;
    };
    while (nos_cur_amount > 0) {
        ShowNitroBurning(n2o.get(), true);
        cur_nos_boost = nos_boost;
        nos_cur_amount -= engine::Time::deltaTime();
        showLevel();
        co_await engine::NextFrame{};
    }
    ClearNitroDrive();
    if (nos_vfx) nos_vfx->Stop();
    if (_circular_slider* g = slider.get(); g && g->sourceNos && g->sourceNos->isPlaying())
        g->sourceNos->Stop();
    Nos_active = false;
    co_await engine::WaitForSeconds{0};
    while (nos_cur_amount < nos_max_amount) {
        ShowNitroBurning(n2o.get(), false);
        nos_cur_amount += engine::Time::deltaTime() / 7.0f;
        showLevel();
        co_await engine::NextFrame{};
    }
    nos_cur_amount = std::fmin(nos_cur_amount, nos_max_amount);
    Nos_corout = {};
}

void BikeController::Jump_Up() {
    if (gameObject()->world().routines().IsRunning(JumpUp_corout) || In_Air) return;
    JumpUp_corout = StartCoroutine(JumpRoutine());
}

engine::Routine BikeController::JumpRoutine() {
    while (!In_Air) {
        if (rgdbdy) rgdbdy->AddForce(transform()->up() * 1.2f, engine::ForceMode::VelocityChange);
        co_await engine::NextFrame{};
    }
    JumpUp_corout = {};
}

void BikeController::Trigger_Stunt(int id, float duration, float boost, float maxVelocity) {
    if (!In_Air) return;
    stuntId = id;
    stuntDuration = duration;
    stuntMaxVelocity = maxVelocity;
    stuntBoost = boost;
    SetRiderStunt(id);
}

void BikeController::Death() {
    if (isdead) return;
    isdead = true;
    if (Front_wheel) Front_wheel->SetEnabled(false);
    if (Rear_wheel) Rear_wheel->SetEnabled(false);
    // Without its wheels the bike rests on its crash shape, and topples: nothing else would tip
    // a bike that stays exactly in its plane, and upright it would slide on for tens of metres.
    SetCrashColliders(true);
    if (rgdbdy) {
        rgdbdy->SetConstraints(engine::RigidbodyConstraints::None);
        rgdbdy->SetAngularDrag(0);
        rgdbdy->SetDrag(0);
        rgdbdy->SetAngularVelocity(rgdbdy->angularVelocity() +
                                   transform()->forward() * crashToppleSpeed);
    }
    if (RiderIK* ik = riderIk.get()) ik->Enable_ragdoll();
}

void BikeController::TakeRiderIkFromCharacter() {
    if (riderIk) return;
    if (engine::GameObject* rider = currentCharacter.get())
        riderIk = rider->GetComponentInChildren<RiderIK>();
}

void BikeController::Enable(Vector3 position, Quaternion rotation, bool playStartAnim) {
    const int rider = SelectedRider();
    if (rider >= 0 && rider < static_cast<int>(charactersObject.size()))
        currentCharacter = charactersObject[static_cast<std::size_t>(rider)];
    TakeRiderIkFromCharacter();
    CameraFollow* camera = Singleton<CameraFollow>::instance.get();
    if (camera) camera->Reset_Default();
    if (input) input->Reset();
    isdead = false;
    transform()->SetParent(nullptr);
    transform()->SetPositionAndRotation(position, rotation);
    if (Front_wheel) Front_wheel->SetEnabled(true);
    if (Rear_wheel) Rear_wheel->SetEnabled(true);
    SetCrashColliders(false);
    if (rgdbdy) {
        rgdbdy->SetConstraints(default_constraints);
        // Place the body itself too: it may still be tumbling from the crash.
        rgdbdy->SetPosition(position);
        rgdbdy->SetRotation(rotation);
        rgdbdy->SetVelocity(Vector3::zero());
        rgdbdy->SetAngularVelocity(Vector3::zero());
    }
    if (RiderIK* ik = riderIk.get()) {
        ik->Reset();
        ik->SetStartAnim(playStartAnim);
    }
    if (camera) camera->Enable(transform());
    if (light_gameobject && prefManager)
        light_gameobject->SetActive(prefManager->lastSelecteEnvironment == 0 &&
                                    prefManager->lastSelecteLevel == 8);
}

void BikeController::Stop() {
    Stop_Nos();
    if (Bikesound* sound = GetComponent<Bikesound>()) sound->StopAllSounds();
    if (rgdbdy)
        rgdbdy->SetVelocity(Vector3::ClampMagnitude(rgdbdy->velocity(), maxVelocityMagnitude));
    speed = 0;
}

namespace {
bool LevelIn(const PrefrencesManager* p, int environment, std::initializer_list<int> levels) {
    if (!p || p->lastSelecteEnvironment != environment) return false;
    for (int l : levels)
        if (p->lastSelecteLevel == l) return true;
    return false;
}
}  // namespace

void BikeController::Defeated() {
    if (GameManager::instance &&
        (LevelIn(prefManager, 1, {1, 2, 3, 5, 10, 11}) || LevelIn(prefManager, 3, {3, 6})))
        return;
    RiderIK* ik = riderIk.get();
    if (!ik) return;
    if (engine::Animator* a = riderAnimator())
        a->SetInteger("defeat", gameObject()->world().random().Range(1, 4));
    if (engine::Transform* parent = ik->transform()->parent()) {
        parent->SetLocalPosition({0, 0.784f, 0});
        parent->SetLocalRotation(Quaternion::Euler(-32.388f, 45, 0));
    }
}

void BikeController::Completed() {
    if (LevelIn(prefManager, 0, {1, 2, 3, 5, 10, 11}) || LevelIn(prefManager, 1, {3, 6})) {
        if (bikePositionAfterComplete.size() > 6 && bikePositionAfterComplete[6])
            if (RiderIK* ik = bikePositionAfterComplete[6]->GetComponent<RiderIK>())
                ik->SetEnabled(true);
        return;
    }
    if (riderIk)
        if (engine::Animator* a = riderAnimator())
            a->SetInteger("celebrate", gameObject()->world().random().Range(1, 4));
    if (bikePositionAfterComplete.size() > 5 && bikePositionAfterComplete[5]) {
        const Quaternion q = transform()->rotation();
        bikePositionAfterComplete[5]->transform()->SetLocalRotation(Quaternion::Euler(0, q.y, q.z));
    }
}

float BikeController::Normalized_speed() {
    if (!rgdbdy) return speed;
    speed = rgdbdy->velocity().magnitude() / (maxVelocityMagnitude + cur_nos_boost);
    return speed;
}

Vector3 BikeController::GetGroundForward() const {
    if (Rear_wheel && Rear_wheel->grounded)
        return Vector3::Cross(Rear_wheel->hit.normal, Vector3::right());
    if (Front_wheel && Front_wheel->grounded)
        return Vector3::Cross(Front_wheel->hit.normal, Vector3::right());
    return transform()->forward();
}

}  // namespace game
