/*
 * Reacts to the trigger volumes the rider passes through, choosing the response by the volume's
 * tag: scenery starts moving, pickups are collected, checkpoints move the respawn point, pushes
 * reach the bike and the finish ends the run. The enter and exit handlers share state: camera
 * flags raised on entry and lowered on exit, and a pipe's own material, saved on entry and put
 * back on exit. A finish has two steps: Finish records the win and unlocks what follows at once,
 * and OnAfterSometimeLAter starts the celebration after a delay. The run, the HUD and the bike are
 * looked up afresh at each event, since they may be absent.
 */
#include "game/level/body_trigger.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/bike/bike_controller.h"
#include "game/level/checkpoint.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/new_game_play_panel.h"
#include "game/level/new_objective_manager_for_contracts.h"
#include "game/level/triggers.h"
#include "game/opponents/level_complete_checker_for_ai.h"
#include "game/progress/prefrences_manager.h"
#include "game/services/analytics_manager.h"

namespace game {

using engine::Collider;
using engine::GameObject;
using engine::Vector3;

namespace {

BikeController* Bike() {
    return Singleton<BikeController>::instance.get();
}

void EvaluateContracts() {
    if (NewObjectiveManagerForContracts* c = NewObjectiveManagerForContracts::ins.get())
        c->CheckForCurrentLevelObjectives();
}

// A volume acts on its first child. One without children gives null, and the callers then skip the
// step.
GameObject* Child0(const Collider& volume) {
    engine::Transform* t = volume.transform();
    return t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
}

// Walked by index rather than gathered into a list: a checkpoint crossed mid-ride allocates
// nothing.
void DisableColliders(GameObject& o) {
    // Every collider on the object goes off, not just the one touched, so a second shape on it
    // cannot fire the checkpoint again.
    const auto& components = o.components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (auto* c = dynamic_cast<Collider*>(components[i].get()); c && !c->isBeingDestroyed())
            c->SetEnabled(false);
}

// A kinematic body ignores gravity and forces; clearing the flag hands the child over to the
// physics.
void MakeChild0Dynamic(const Collider& volume) {
    if (GameObject* c = Child0(volume))
        if (auto* rb = c->GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(false);
}

// Null covers both a missing bike and a bike without a body, so callers need a single test.
engine::Rigidbody* BikeBody() {
    BikeController* b = Bike();
    return b ? b->rgdbdy.get() : nullptr;
}

// The bike rides in the Y–Z plane: a push across the track cannot move it, so only the part
// of a velocity change within the plane is applied.
void PushInPlane(Vector3 change) {
    // VelocityChange adds the vector to the velocity whatever the mass: {1, 0.1, 0} raises the
    // upward speed by 0.1 and the 1 across the track is dropped.
    if (engine::Rigidbody* rb = BikeBody())
        rb->AddForce({0, change.y, change.z}, engine::ForceMode::VelocityChange);
}

}  // namespace

void BodyTrigger::Start() {
    if (GameObject* fire = fireObject.get()) fire->SetActive(false);
    isDifferentAngles = false;
    reverrseCamera = false;
    // This collider and the one on its parent may overlap; ignoring the pair keeps the physics
    // from pushing them apart.
    engine::Transform* parent = transform()->parent();
    Collider* own = GetComponent<Collider>();
    if (parent && own)
        if (Collider* bike = parent->gameObject()->GetComponent<Collider>())
            engine::Physics::IgnoreCollision(own, bike);
}

// Enter and exit share this lookup, so for one volume both reach the same mesh.
engine::MeshRenderer* BodyTrigger::PipeRenderer(Collider& volume) {
    return volume.gameObject()->GetComponentInParent<engine::MeshRenderer>();
}

// The tags form one else-if chain, so a volume gets a single response; ForcedDeath is tested
// separately at the end. A Finish touched by a dead bike matches no branch and does nothing.
void BodyTrigger::OnTriggerEnter(Collider& other) {
    GameManager* run = GameManager::instance.get();
    BikeController* bike = Bike();
    const std::string& tag = other.gameObject()->tag();
    GameObject& volume = *other.gameObject();

    if (tag == "pipe") {
        if (engine::MeshRenderer* r = PipeRenderer(other); r && run && run->unlitMaterialAtlas) {
            // The material is remembered before the swap, so that OnTriggerExit can put it back.
            unlit_material_orignal = r->sharedMaterial();
            r->SetSharedMaterial(run->unlitMaterialAtlas);
        }
        engine::Log("Coming Hereee");
    } else if (tag == "ramp_slider") {
        MakeChild0Dynamic(other);
        // Switching the volume off makes the release a one-time event.
        other.SetEnabled(false);
    } else if (tag == "DontDie") {
        // CompleteStats::RestartFunction empties this list before it reloads the scene.
        if (run) run->resetObjects.emplace_back(&volume);
    } else if (tag == "Animtrue") {
        if (GameObject* c = Child0(other)) c->SetActive(true);
    } else if (tag == "AnimPlay") {
        if (auto* a = volume.GetComponent<engine::Animator>()) {
            if (run) run->LastAnim.emplace_back(a);
            a->SetTrigger("play");
        }
    } else if (tag == "planeScene") {
        if (GameObject* c = Child0(other)) c->SetActive(true);
        other.SetEnabled(false);
    } else if (tag == "halfRound_break") {
        if (engine::Transform* p = other.transform()->parent())
            if (auto* a = p->gameObject()->GetComponent<engine::Animator>())
                a->SetTrigger("_start");
        // Only the collider goes off, not the object, so the audio source on it can still play.
        other.SetEnabled(false);
        if (auto* s = volume.GetComponent<engine::AudioSource>()) s->Play();
    } else if (tag == "Finish" && bike && !bike->isdead) {
        // Once per run: entering again must not count the level twice or replay the jingles.
        if (!run || !run->isWin) Finish(other);
    } else if (tag == "Checkpoint") {
        // The transform itself is kept, not a copy of its position, so the checkpoint object has
        // to stay alive: its colliders are disabled below and the object is not.
        Checkpoint::lastPoint = other.transform();
        if (auto* a = volume.GetComponent<engine::Animator>()) a->SetEnabled(true);
        DisableColliders(volume);
        if (run && run->checkpoint_audioclip) run->checkpoint_audioclip->Play();
    } else if (tag == "blast") {
        // The sound comes from a source on the run because the volume is about to be deactivated.
        // One already playing is left alone, so blasts in quick succession share it.
        if (run && run->_blast_sound && !run->_blast_sound->isPlaying()) run->_blast_sound->Play();
        volume.SetActive(false);
        // The hidden volume still has its transform, so the effect can be placed where it stood;
        // it is removed after 5 seconds.
        if (run)
            if (GameObject* effect = run->SpawnBlast(other.transform()->position()))
                engine::Destroy(effect, 5.0f);
    } else if (tag == "rampBlast") {
        volume.SetActive(false);
    } else if (tag == "collectables") {
        Collect(other);
    } else if (tag == "camOffset") {
        isCamDtisance = true;
    } else if (tag == "differentCameraAngle") {
        isDifferentAngles = true;
        // Arms the exit handler, which ends the special angle only while this is set and then
        // clears it.
        triggerPlayerOnce = true;
    } else if (tag == "startingCamera") {
        startingCamera = true;
    } else if (tag == "reversecamera") {
        reverrseCamera = true;
    } else if (tag == "onFire") {
        if (GameObject* fire = fireObject.get()) fire->SetActive(true);
    } else if (tag == "offFire") {
        if (GameObject* fire = fireObject.get()) fire->SetActive(false);
    } else if (tag == "right") {
        // Five pushes add 0.5 to the upward speed on entry; OnTriggerStay then adds 0.1 with each
        // call.
        for (int i = 0; i < 5; ++i)
            PushInPlane({1, 0.1f, 0});
    }

    // The isdead test keeps a bike that has already crashed from being reported again.
    if (tag == "ForcedDeath" && bike && !bike->isdead) {
        Triggers::ReportCrash();
        if (GameObject* fire = fireObject.get()) fire->SetActive(false);
    }
}

void BodyTrigger::Collect(Collider& volume) {
    GameManager* run = GameManager::instance.get();
    if (NewGamePlayPanel* d = NewGamePlayPanel::instanceGamePlay.get()) {
        // The index is read before it moves on: at 2, this pickup uses 2 and the next one uses 3.
        if (run)
            run->StartCoroutine(
                run->_coin_pickup_collect(d->_collectables_index, volume.transform()));
        ++d->_collectables_index;
    }
    // Hidden even without a HUD or a run, so the same pickup is not collected twice.
    volume.gameObject()->SetActive(false);
    if (run) {
        ++run->zorviFuel;
        if (run->prefManager) ++run->prefManager->zorviFuelCount;
        if (run->_sound_audio_source && run->coin_audioclip)
            run->_sound_audio_source->PlayOneShot(run->coin_audioclip);
    }
    // Comes after the counters above, so they already include this pickup when the contracts are
    // checked.
    EvaluateContracts();
}

// Levels and environments count from 0 and modes from 1. A mode outside 1 to 3 returns before
// anything changes, so a race in mode 4 unlocks nothing here. A missing entry makes at() throw
// std::out_of_range, which Finish catches; the counter at the end is then not raised.
void BodyTrigger::UnlockAfterFinish(PrefrencesManager& record, int mode, int environment,
                                    int level) {
    if (mode < 1 || mode > 3) return;
    std::vector<Enviroment>& envs = record.mode.at(static_cast<std::size_t>(mode - 1)).enviroment;
    auto levelOf = [&](int e, int l) -> Level& {
        return envs.at(static_cast<std::size_t>(e)).levels.at(static_cast<std::size_t>(l));
    };
    // The last level of an environment: it is marked played and the next environment opens.
    auto lastLevel = [&](int e, int l, int next) {
        // Both entries are looked up before either is written, so a missing next environment
        // throws while the record is still unchanged.
        Level& played = levelOf(e, l);
        int* unlocked =
            next >= 0 ? &envs.at(static_cast<std::size_t>(next)).environmentUnlocked : nullptr;
        played.isLevelPlayed = true;
        if (unlocked) *unlocked = 1;
    };
    switch (environment) {
        case 0:
            // Finishing level 18 unlocks 19; finishing 19 marks it played and opens environment 1.
            // A higher index changes no entry.
            if (level <= 18)
                levelOf(0, level + 1).levelUnlocked = 1;
            else if (level == 19)
                lastLevel(0, 19, 1);
            break;
        case 1:
            if (level <= 8)
                levelOf(1, level + 1).levelUnlocked = 1;
            else if (level == 9)
                lastLevel(1, 9, 2);
            break;
        case 2:
            // The same pattern with 9 as the last index, but -1 says that no environment follows,
            // so level 9 is just marked played.
            if (level <= 8)
                levelOf(2, level + 1).levelUnlocked = 1;
            else if (level == 9)
                lastLevel(2, 9, -1);
            break;
        case 3:
            if (level == 0 || level == 1) levelOf(3, level + 1).levelUnlocked = 1;
            break;
        default:
            break;
    }
    ++record.uniqueLevels;
}

// Expects a live bike and a run not yet won; OnTriggerEnter checks both, and the bike is used here
// without a null test.
void BodyTrigger::Finish(Collider& volume) {
    GameManager* run = GameManager::instance.get();
    BikeController* bike = Bike();
    try {
        // Scheduled first, so the celebration still comes if a later step throws.
        Invoke(&BodyTrigger::OnAfterSometimeLAter, kCelebrationDelay);
        for (const auto& crown : bike->crownObject)
            if (GameObject* c = crown.get()) c->SetActive(false);
        if (engine::Transform* level = volume.transform()->parent())
            if (LevelManager* content = level->gameObject()->GetComponent<LevelManager>())
                if (GameObject* confetti = content->confetti.get()) confetti->SetActive(true);
        PrefrencesManager* record = run ? run->prefManager : &PrefrencesManager::Shared();
        // The stored selection is pulled into range before it serves as an index: mode 0 becomes 1
        // and environment 7 becomes 3. The level is not clamped, so the at() lookups have to catch
        // a bad one.
        record->lastSelectedMode = std::clamp(record->lastSelectedMode, 1, 4);
        record->lastSelecteEnvironment = std::clamp(record->lastSelecteEnvironment, 0, 3);
        if (GameObject* fire = fireObject.get()) fire->SetActive(false);
        bike->Stop();
        bike->Completed();
        if (run) {
            run->_mission_completed();
            // From here on OnTriggerEnter ignores the finish volume, and the autopilot lets go of
            // its buttons.
            run->isWin = true;
            // One jingle at a time: the level run has usually started one already.
            auto playing = [&](std::size_t i) {
                return i < run->_win_sound.size() && run->_win_sound[i] &&
                       run->_win_sound[i]->isPlaying();
            };
            if (run->_win_sound.size() >= 2 && !playing(0) && !playing(1)) {
                const int pick = engine::Random::Shared().Range(0, 2);
                if (engine::AudioSource* s = run->_win_sound[static_cast<std::size_t>(pick)].get())
                    s->Play();
            }
        }
        EvaluateContracts();
        // The record counts levels from 0 and the event from 1, so index 4 is reported as 5.
        if (Analytics_Manager* analytics = Analytics_Manager::Instance())
            analytics->SetLevelCompleteEvent(record->lastSelecteLevel + 1);
        if (!onceComp) {
            bike->Stop();
            onceComp = true;
        }
        // Kept last because it can throw: the win, the contracts and the analytics event are
        // already dealt with by then.
        UnlockAfterFinish(*record, record->lastSelectedMode, record->lastSelecteEnvironment,
                          record->lastSelecteLevel);
    } catch (const std::exception&) {
        // A record without the entry to unlock (a short level list): the finish still stands.
    }
}

// Runs kCelebrationDelay after Finish. The bike is looked up again because it may be gone by now;
// without one, only the camera effect is shown.
void BodyTrigger::OnAfterSometimeLAter() {
    GameManager* run = GameManager::instance.get();
    if (run && !run->endingCamerEffectsUI.empty())
        if (GameObject* effect = run->endingCamerEffectsUI.front().get()) effect->SetActive(true);
    BikeController* bike = Bike();
    if (!bike) return;
    const PrefrencesManager& record = run ? *run->prefManager : PrefrencesManager::Shared();
    // Finish calls Completed whatever the placing. In mode 4 the result against the opponents is
    // asked for here, and a loss calls Defeated instead.
    if (record.lastSelectedMode == 4) {
        Analytics_Manager* analytics = Analytics_Manager::Instance();
        if (LevelCompleteCheeckerForAI::PlayerWon()) {
            bike->Completed();
            if (analytics) analytics->RaceCompleteMultiplayerWin();
        } else {
            bike->Defeated();
            if (analytics) analytics->RaceCompleteMultiplayerLose();
        }
    }
    const int env = record.lastSelecteEnvironment, level = record.lastSelecteLevel;
    // These levels, by index from 0, draw the celebration from a separate range and leave the
    // bike's parts where they are.
    const bool ownCelebration =
        (env == 0 && (level == 1 || level == 2 || level == 3 || level == 5)) ||
        (env == 1 && (level == 3 || level == 6));
    engine::Random& random = engine::Random::Shared();
    engine::Animator* rider = bike->riderAnimator();
    if (ownCelebration) {
        if (rider) rider->SetInteger("celebrate", random.Range(4, 7));
    } else {
        if (rider) rider->SetInteger("celebrate", random.Range(1, 4));
        std::vector<engine::Ref<GameObject>>& poses = bike->bikePositionAfterComplete;
        // The loop stops before the last entry. With six poses, 0 to 4 move to (-2, 0, 0), then 0
        // is raised to 0.54, and 5, which the loop left out, gets its own place and tilt.
        for (std::size_t i = 0; i + 1 < poses.size(); ++i)
            if (GameObject* p = poses[i].get()) p->transform()->SetLocalPosition({-2, 0, 0});
        if (!poses.empty() && poses[0]) poses[0]->transform()->SetLocalPosition({-2, 0.54f, 0});
        if (poses.size() > 5 && poses[5]) {
            poses[5]->transform()->SetLocalPosition({-0.3754f, 0.64f, -0.3f});
            poses[5]->transform()->SetLocalRotation(engine::Quaternion::Euler(-27.2f, 45, 0));
        }
    }
    for (const auto& crown : bike->crownObject)
        if (GameObject* c = crown.get()) c->SetActive(false);
}

// Called repeatedly while the bike stays inside, so the pushes add up with the time spent in the
// volume.
void BodyTrigger::OnTriggerStay(Collider& other) {
    const std::string& tag = other.gameObject()->tag();
    engine::Rigidbody* rb = BikeBody();
    if (!rb) return;
    if (tag == "fly") {
        // As designed: twice (1, 1, 0) and nine times (550000, 0.1, 0) each step. The sideways
        // parts cannot move the bike, and the lift is held to a climb a rider can land from.
        for (int i = 0; i < 2; ++i)
            PushInPlane({1, 1, 0});
        // Together the two loops add 2 × 1 + 9 × 0.1 = 2.9 to the upward speed in each call.
        for (int i = 0; i < 9; ++i)
            PushInPlane({550000, 0.1f, 0});
        Vector3 v = rb->velocity();
        // Only a climb is limited: the forward speed is written back as it was read, and a fall is
        // left alone.
        if (v.y > kFlyMaxRise) {
            v.y = kFlyMaxRise;
            rb->SetVelocity(v);
        }
    } else if (tag == "right") {
        PushInPlane({100, 0.1f, 0});
    } else if (tag == "flyDown") {
        PushInPlane({0, -1.5f, 0});
    }
}

void BodyTrigger::OnTriggerExit(Collider& other) {
    const std::string& tag = other.gameObject()->tag();
    if (tag == "pipe") {
        // With no run or atlas on entry nothing was saved, and the pipe keeps the material it has.
        if (engine::MeshRenderer* r = PipeRenderer(other); r && unlit_material_orignal)
            r->SetSharedMaterial(unlit_material_orignal);
        engine::Log("Coming Hereee");
    } else if (tag == "differentCameraAngle") {
        engine::Transform* parent = transform()->parent();
        // Both the Player tag on the parent and the flag set on entry are needed; otherwise the
        // special angle stays on.
        if (parent && parent->gameObject()->CompareTag("Player") && triggerPlayerOnce) {
            triggerPlayerOnce = false;
            isDifferentAngles = false;
        }
    } else if (tag == "ramp_slider") {
        MakeChild0Dynamic(other);
    } else if (tag == "camOffset") {
        isCamDtisance = false;
    } else if (tag == "startingCamera") {
        startingCamera = false;
    } else if (tag == "reversecamera") {
        reverrseCamera = false;
    }
}

}  // namespace game
