// Timed switches and animation drivers: objects, animations and sounds switched by the rider,
// opponents and timers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/prefs.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "game/bike/bike_controller.h"
#include "game/bike/input.h"
#include "game/bike/make_player_child_of_a_scene_object.h"
#include "game/bike/smooth_follow.h"
#include "game/level/game_manager.h"
#include "game/props/analytics_check_point_caaling.h"
#include "game/props/audience.h"
#include "game/props/deactivate_self.h"
#include "game/props/disable_animation.h"
#include "game/props/enabele_camera_animation.h"
#include "game/props/enable_animation.h"
#include "game/props/enable_animation_with_bool.h"
#include "game/props/enable_animation_with_strings.h"
#include "game/props/enable_animator_with_time.h"
#include "game/props/enable_rigid_body_component.h"
#include "game/props/generic_animation_handler.h"
#include "game/props/helping_script.h"
#include "game/props/i_move_and_rotate.h"
#include "game/props/instantiate_on_start.h"
#include "game/props/level13_animation.h"
#include "game/props/level13_animation_play.h"
#include "game/props/move_camera_after_stop.h"
#include "game/props/off_a_scene_ob_ject.h"
#include "game/props/offset_change_script.h"
#include "game/props/on_a_scene_object.h"
#include "game/props/on_an_object_with_time.h"
#include "game/props/on_animation_with_time.h"
#include "game/props/particle_sound.h"
#include "game/props/pause_un_pause_animation.h"
#include "tests/game/bike/track_fixture.h"
#include "tests/game/props/props_fixture.h"

using namespace engine;
using namespace game;

namespace {

// A state machine with the parameters the set pieces use and two states.
std::shared_ptr<const AnimatorController> SetPieceController() {
    // The states carry no clips and no transitions are added, so nothing in this controller uses
    // up a trigger once a prop has fired it. The tests depend on that: they read a fired trigger
    // back with GetBool, sometimes several frames later.
    auto c = std::make_shared<AnimatorController>("set piece");
    for (const char* t : {"play", "isJump", "reverse", "open"})
        c->AddTrigger(t);
    // The defaults differ from what the tests make the props write (speed 1.7, index 3), so a prop
    // that writes nothing fails the check.
    c->AddFloat("speed", 1);
    c->AddInt("index", 0);
    c->AddState("Idle", nullptr);
    c->AddState("Swing", nullptr);
    return c;
}

// Only the function name is filled in, which is enough to dispatch straight to an animator's event
// handlers without playing a clip.
AnimationEvent Event(const char* function) {
    AnimationEvent e;
    e.functionName = function;
    return e;
}

// Each call builds its own controller and its own object, so animators in one test never share
// parameters through this helper.
Animator* Animated(const char* name) {
    return GameObject::Create(name)->AddComponent<Animator>(SetPieceController());
}

// While alive, objects named "opponent bike" count as carrying a scripted opponent.
struct OpponentsInstalled {
    // This initialiser runs before the constructor body replaces the hook, so it captures the
    // previous function. Saving it after the assignment would make the destructor restore the
    // replacement itself.
    MakePlayerChildOfASceneObject::OpponentTest saved =
        MakePlayerChildOfASceneObject::carriesScriptedOpponent;
    OpponentsInstalled() {
        MakePlayerChildOfASceneObject::carriesScriptedOpponent = [](const GameObject& o) {
            return o.name() == "opponent bike";
        };
    }
    // The hook is static and outlives a test. Restoring it in a destructor also covers a test that
    // leaves early through an ASSERT.
    ~OpponentsInstalled() { MakePlayerChildOfASceneObject::carriesScriptedOpponent = saved; }
};

// An opponent's collider: a child of the object that carries its controller.
GameObject* OpponentProbe() {
    // The name has to match the string tested in OpponentsInstalled. The returned collider is
    // itself named "probe" and tagged "ai", so it only counts as an opponent through this parent,
    // and only while the hook is installed.
    GameObject* bike = GameObject::Create("opponent bike");
    // This is the spot where Probe parks its body, so parent and child coincide when they are
    // joined. Visit later moves only the child's body.
    bike->transform()->SetPosition({0, -100, 100});
    GameObject* body = test::PropWorld::Probe("ai");
    body->transform()->SetParent(bike->transform(), true);
    return body;
}

// Adds the two helpers most tests here are built on: Volume hands out trigger boxes that never
// overlap each other, and Visit sends a probe through one of them, producing an entry and then an
// exit.
class Switches : public test::PropWorld {
  public:
    // Moves `who` into a fresh volume and back out, one frame each way.
    void Visit(GameObject* who, GameObject* volume) {
        // `who` needs a Rigidbody of its own, because MoveTo looks it up on that very object. A
        // visit takes two frames, so about 0.02 s has already passed since the entry when Visit
        // returns; the delays checked below count on this.
        MoveTo(who, volume->transform()->position());
        world().Frame(0.02f);
        // Going back to the parking place ends the overlap, so a second visit to the same volume
        // is a new entry rather than a continued stay.
        MoveTo(who, {0, -100, 100});
        world().Frame(0.02f);
    }
    GameObject* Volume(const char* name) {
        // The counter keeps running across tests in one process, so positions are unique but not
        // fixed: z is -10, then -20, and so on. Boxes are 2 deep and 10 apart, so the small probe
        // touches one at a time.
        static int n = 0;
        return Box(name, {0, 1, -10.0f * static_cast<float>(++n)}, true);
    }
};

// Covers three settings: opponents count, opponents are skipped, and the object keeps its scene
// state at start-up. The rider is only used in the last one.
TEST_F(Switches, OnASceneObjectStartsWaitingAndSwitchesForRiderAndOpponents) {
    OpponentsInstalled opponents;
    struct Case {
        bool isSkipForAI;
        bool opponentCounts;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.isSkipForAI);
        // Both objects begin in the opposite of their waiting state (bridge on, barrier off), so
        // the checks after the first frames prove that the component switched them.
        GameObject* shown = GameObject::Create("bridge");
        GameObject* hidden = GameObject::Create("barrier");
        hidden->SetActive(false);
        GameObject* zone = Volume("zone");
        auto* s = zone->AddComponent<OnASceneObject>();
        s->onObject = shown;
        s->offObject = hidden;
        s->isObject = s->isObjectOff = true;
        s->isSkipForAI = c.isSkipForAI;
        GameObject* opponent = OpponentProbe();
        // 0.04 s is two frames: 0.04 * 50 + 0.5 is 2.5, cut to 2. That gives the component time to
        // apply its waiting state before the visit.
        Run(0.04f);
        EXPECT_FALSE(shown->activeSelf()) << "waits hidden";
        EXPECT_TRUE(hidden->activeSelf()) << "waits shown";
        Visit(opponent, zone);
        // With isSkipForAI false the visit turns the bridge on and the barrier off; with it true
        // both stay in their waiting state.
        EXPECT_EQ(shown->activeSelf(), c.opponentCounts);
        EXPECT_EQ(hidden->activeSelf(), !c.opponentCounts);
    }
    GameObject* zone = Volume("zone");
    GameObject* bridge = GameObject::Create("bridge kept");
    auto* s = zone->AddComponent<OnASceneObject>();
    s->onObject = bridge;
    s->isObject = s->isEnableOnStartUp = true;
    GameObject* rider = Probe();
    Run(0.04f);
    EXPECT_TRUE(bridge->activeSelf()) << "enabled on start-up stays as the scene has it";
    // Switched off by hand, because the object was left on at start-up and the visit would
    // otherwise have nothing visible to change.
    bridge->SetActive(false);
    Visit(rider, zone);
    EXPECT_TRUE(bridge->activeSelf());
}

TEST_F(Switches, OffASceneObJectLeavesTheObjectASecondInLevelFourteenOnly) {
    // 13 and 15 are the neighbours of the special level, so a comparison such as "14 and above"
    // would fail here; 0 stands for an ordinary low value.
    for (int level : {14, 0, 13, 15}) {
        SCOPED_TRACE(level);
        // The level is stored before the component exists, so it is in place whenever the
        // component reads it.
        progress().lastSelecteLevel = level;
        GameObject* sign = GameObject::Create("sign");
        GameObject::Create("hider")->AddComponent<OffASceneObJect>()->gam = sign;
        world().Frame(0.02f);
        EXPECT_EQ(sign->activeSelf(), level == 14);
        // Brackets the one-second delay: after 1 + 45 frames 0.92 s have passed and level 14 still
        // shows the sign; six more frames reach 1.04 s and it is gone. On the other levels it is
        // gone after the first frame.
        Run(0.9f);
        EXPECT_EQ(sign->activeSelf(), level == 14);
        Run(0.12f);
        EXPECT_FALSE(sign->activeSelf());
    }
}

TEST_F(Switches, OnAnObjectWithTimeShowsEachObjectAfterItsDelay) {
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    first->SetActive(false);
    second->SetActive(false);
    auto* timer = GameObject::Create("timer")->AddComponent<OnAnObjectWithTime>();
    timer->obj = first;
    timer->objTime = 0.5f;
    // Despite its name, offObj is switched on when its time comes, which is why it starts hidden
    // here just like obj.
    timer->offObj = second;
    timer->offObjTime = 1.0f;
    // Both delays count from the same start, not one after the other. The checks fall at about
    // 0.45 s, 0.55 s and 1.05 s; if the second delay began after the first, it would end at 1.5 s
    // and the last check would fail.
    Run(0.45f);
    EXPECT_FALSE(first->activeSelf());
    Run(0.1f);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    Run(0.5f);
    EXPECT_TRUE(second->activeSelf());
}

TEST_F(Switches, OnAnimationWithTimePushesTheBikePartsThenLetsGoOfThemAndTheBody) {
    std::vector<ConstantForce*> forces;
    // No field of the component points at these five objects, so it has to find them itself. Treat
    // the names as part of what is being tested.
    for (const char* part : {"front wheel", "rear wheel", "front fork", "rear fork", "body"}) {
        GameObject* o = GameObject::Create(part);
        auto* f = o->AddComponent<ConstantForce>();
        // Only the body's force is on beforehand. The visit must turn on the other four and leave
        // this one on, and the timer must then turn off all five. The std::string makes this a
        // comparison of text, not of pointers.
        f->SetEnabled(part == std::string("body"));
        forces.push_back(f);
    }
    Animator* lift = Animated("lift");
    GameObject* zone = Volume("lift volume");
    auto* s = zone->AddComponent<OnAnimationWithTime>();
    s->animator = lift;
    // With isAnimOff set, the component holds the animator disabled until the volume is entered.
    s->isAnimOff = true;
    s->switchOffFore = 1.0f;
    GameObject* rider = Probe();
    Run(0.04f);
    EXPECT_FALSE(lift->enabled());
    Visit(rider, zone);
    EXPECT_TRUE(lift->enabled());
    for (ConstantForce* f : forces)
        EXPECT_TRUE(f->enabled()) << f->name();
    // Together with the frame left over from Visit this passes the 1.0 s in switchOffFore.
    Run(1.0f);
    for (ConstantForce* f : forces)
        EXPECT_FALSE(f->enabled()) << f->name();
}

// Opponents start the ramp only in mode 2 and only when they are not skipped; the four cases
// change one condition at a time. The second half shows that the rider takes a different path,
// which enables the animator but fires no trigger.
TEST_F(Switches, EnableAnimationFiresItsTriggerForOpponentsInMultiplayerOnly) {
    OpponentsInstalled opponents;
    struct Case {
        int mode;
        bool isSkipForAI;
        bool opponentStarts;
    };
    for (Case c : {Case{2, false, true}, Case{1, false, false}, Case{3, false, false},
                   Case{2, true, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " skip " << c.isSkipForAI);
        // Set before the behaviours wake, so the mode is already right whether they read it then
        // or on entry.
        progress().lastSelectedMode = c.mode;
        world().BeginBatch();  // fields set before the behaviours wake, as a scene builds
        Animator* ramp = Animated("ramp");
        GameObject* extra = GameObject::Create("extra");
        GameObject* zone = Volume("ramp volume");
        auto* e = zone->AddComponent<enableAnimation>();
        e->anim = ramp;
        e->objects = extra;
        e->animatorTrigger = "open";
        e->isSkipForAI = c.isSkipForAI;
        GameObject* opponent = OpponentProbe();
        world().EndBatch();
        Run(0.04f);
        // If the waiting state were missing, an animator that was enabled all along would look
        // like a successful start, so the case ends here.
        ASSERT_FALSE(ramp->enabled());
        ASSERT_FALSE(extra->activeSelf());
        Visit(opponent, zone);
        EXPECT_EQ(ramp->enabled(), c.opponentStarts);
        EXPECT_EQ(ramp->GetBool("open"), c.opponentStarts);
        EXPECT_EQ(extra->activeSelf(), c.opponentStarts);
    }
    // Mode 2 is the one in which an opponent would fire the trigger, so the missing trigger
    // further down is due to the visitor and not to the mode.
    progress().lastSelectedMode = 2;
    Animator* ramp = Animated("ramp");
    GameObject* zone = Volume("ramp volume");
    auto* e = zone->AddComponent<enableAnimation>();
    e->anim = ramp;
    e->animatorTrigger = "open";
    GameObject* carrierObject = GameObject::Create("carrier");
    auto* carrier = carrierObject->AddComponent<MakePlayerChildOfASceneObject>();
    // The carrier starts disabled so that its being enabled after the visit can only come from
    // isMakeChild and makeChildScript.
    carrier->SetEnabled(false);
    e->isMakeChild = true;
    e->makeChildScript = carrier;
    GameObject* rider = Probe();
    Run(0.04f);
    Visit(rider, zone);
    EXPECT_TRUE(ramp->enabled());
    EXPECT_FALSE(ramp->GetBool("open")) << "the rider only enables the animation";
    EXPECT_TRUE(carrier->enabled());
}

// Five components are set up side by side and visited by one rider in turn. Three answer the tag
// "Player"; the two for level 13 must ignore it and answer only the second probe, tagged "player".
TEST_F(Switches, AnimationStartersWaitForTheRider) {
    world().BeginBatch();  // fields set before the behaviours wake, as a scene builds
    GameObject* rider = Probe();
    // EnableAnimationWithBool: off and hidden until the rider jumps it.
    Animator* jump = Animated("jump");
    GameObject* jumpExtra = GameObject::Create("jump extra");
    GameObject* z1 = Volume("jump volume");
    auto* withBool = z1->AddComponent<EnableAnimationWithBool>();
    withBool->anim = jump;
    withBool->objects = jumpExtra;
    // EnableAnimationWithStrings: plays its named state.
    Animator* swing = Animated("swing");
    GameObject* z2 = Volume("swing volume");
    auto* withStrings = z2->AddComponent<EnableAnimationWithStrings>();
    withStrings->anim = swing;
    withStrings->str = "Swing";
    // DisableAnimation: stops one and shows its stand-in.
    Animator* fan = Animated("fan");
    GameObject* still = GameObject::Create("still fan");
    GameObject* z3 = Volume("fan volume");
    auto* disable = z3->AddComponent<DisableAnimation>();
    disable->anim = fan;
    disable->objects = still;
    // Level 13's pieces answer "player" in lower case only.
    Animator* gate = Animated("gate");
    GameObject* gateExtra = GameObject::Create("gate extra");
    // Hidden by the test itself, so the later checks can tell an ignored visit from one that
    // showed it.
    gateExtra->SetActive(false);
    GameObject* z4 = Volume("gate volume");
    auto* reverse = z4->AddComponent<Level13Animation>();
    reverse->anim = gate;
    reverse->gam = gateExtra;
    GameObject* z5 = Volume("gate play volume");
    z5->AddComponent<Level13AnimationPlay>()->anim = gate;
    world().EndBatch();
    Run(0.04f);
    EXPECT_FALSE(jump->enabled());
    EXPECT_FALSE(jumpExtra->activeSelf());
    EXPECT_FALSE(still->activeSelf());

    for (GameObject* z : {z1, z2, z3, z4, z5})
        Visit(rider, z);
    // Two more frames let the animator that was asked for "Swing" reach that state before it is
    // read.
    Run(0.04f);
    EXPECT_TRUE(jump->enabled());
    EXPECT_TRUE(jump->GetBool("isJump"));
    EXPECT_TRUE(jumpExtra->activeSelf());
    EXPECT_EQ(*swing->GetCurrentAnimatorStateInfo().stateName, "Swing");
    EXPECT_FALSE(fan->enabled());
    EXPECT_TRUE(still->activeSelf());
    EXPECT_FALSE(gateExtra->activeSelf()) << "\"Player\" is not \"player\"";
    EXPECT_FALSE(gate->GetBool("play"));

    // Apart from the tag this probe is built exactly like the rider, so the case of one letter
    // explains the different result.
    GameObject* lower = Probe("player");
    Visit(lower, z4);
    Visit(lower, z5);
    // The two components share one animator but use different triggers: z4 fires "reverse" and
    // shows the extra object, z5 fires "play".
    EXPECT_TRUE(gateExtra->activeSelf());
    EXPECT_TRUE(gate->GetBool("reverse"));
    EXPECT_TRUE(gate->GetBool("play"));

    withBool->ResetAnimation();
    EXPECT_FALSE(jump->enabled());
}

TEST_F(Switches, EnableAnimatorWithTimeStartsLateAndStopCameraRaisesTheOrbitStop) {
    // isStop is static and survives from one test to the next, so it is put into a known state
    // before any check.
    SmoothFollow::isStop = false;
    world().BeginBatch();  // fields set before the behaviours wake, as a scene builds
    Animator* crane = Animated("crane");
    GameObject* blocker = GameObject::Create("blocker");
    GameObject* sounder = GameObject::Create("crane sound");
    auto* sound = sounder->AddComponent<AudioSource>();
    sound->playOnAwake = false;
    // 48000 samples on one channel at 48000 per second last one second, so the clip is still
    // playing when it is checked shortly after the crane starts.
    sound->clip = AudioClip::Create("creak", std::vector<float>(48000, 0.1f), 1, 48000);
    GameObject* zone = Volume("crane volume");
    // The tag that stops the camera sits on the volume and not on the visitor.
    zone->SetTag("StopCamera");
    auto* e = zone->AddComponent<EnableAnimatorWithTime>();
    e->anim = crane;
    e->isAnimTrigger = true;
    e->speed = 1.7f;
    e->timeToOn = 0.5f;
    e->objects = blocker;
    e->sound = sound;
    e->isSound = true;
    GameObject* resume = Volume("camera resume");
    resume->AddComponent<MoveCameraAfterStop>();
    GameObject* rider = Probe();
    world().EndBatch();
    Run(0.04f);
    EXPECT_FALSE(crane->enabled());
    // The speed parameter is written ahead of time, while the animator is still disabled and
    // before anyone has entered.
    EXPECT_FLOAT_EQ(crane->GetFloat("speed"), 1.7f);
    Visit(rider, zone);
    // The camera stops on entry and does not wait for timeToOn.
    EXPECT_TRUE(SmoothFollow::isStop);
    // Counted from the entry, this reaches 0.02 + 0.4 = 0.42 s, short of the 0.5 s delay. The next
    // five frames reach 0.52 s, by which time the animator, the trigger, the blocker and the sound
    // must all have switched.
    Run(0.4f);
    EXPECT_FALSE(crane->enabled());
    Run(0.1f);
    EXPECT_TRUE(crane->enabled());
    EXPECT_TRUE(crane->GetBool("play"));
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_TRUE(sound->isPlaying());
    Visit(rider, resume);
    EXPECT_FALSE(SmoothFollow::isStop);
}

TEST_F(Switches, StoppedOrbitCameraHoldsItsPlaceAndKeepsWatchingTheRider) {
    GameObject* rider = GameObject::Create("rider");
    GameObject* rigObject = GameObject::Create("orbit rig");
    GameObject::Create("pivot", rigObject->transform());
    auto* orbit = rigObject->AddComponent<SmoothFollow>();
    orbit->target = rider->transform();
    SmoothFollow::isStop = false;
    // One second of following comes first, so the position recorded below is one the camera took
    // up by itself.
    Run(1.0f);
    SmoothFollow::isStop = true;
    const Vector3 held = rigObject->transform()->position();
    // A jump of 30 units leaves no doubt: a camera that still followed would move, and one that no
    // longer watched would point the wrong way.
    rider->transform()->SetPosition({0, 0, -30});
    Run(1.0f);
    EXPECT_EQ(rigObject->transform()->position(), held);
    const Vector3 toRider = (Vector3(0, 0, -30) - held).normalized();
    // A dot product of two unit vectors above 0.999 means they are less than about 2.6 degrees
    // apart.
    EXPECT_GT(Vector3::Dot(rigObject->transform()->forward(), toRider), 0.999f);
    // Clearing the flag is enough to resume following, and it also leaves the static as other
    // tests expect it.
    SmoothFollow::isStop = false;
    Run(1.0f);
    EXPECT_LT(rigObject->transform()->position().z, held.z - 5) << "following again";
}

TEST_F(Switches, CameraAndGenericAnimationsSwitchOffOnTheirTimers) {
    Animator* camera = Animated("camera move");
    GameObject* z1 = Volume("camera volume");
    z1->AddComponent<EnabeleCameraAnimation>()->anim = camera;
    Animator* banner = Animated("banner");
    // The whole object is inactive here, not just the animator, so the handler has to activate the
    // object as well as play the state.
    banner->gameObject()->SetActive(false);
    GameObject* z2 = Volume("banner volume");
    auto* g = z2->AddComponent<GenericAnimationHandler>();
    g->anim = banner;
    g->animationName = "Swing";
    g->checkForDisable = true;
    // This tag sets off the banner's handler but not the camera's, so one probe covers both rules.
    GameObject* opponent = Probe("AI_Bike");
    GameObject* rider = Probe();
    Run(0.04f);
    EXPECT_FALSE(camera->enabled());
    Visit(opponent, z1);
    EXPECT_FALSE(camera->enabled()) << "only the rider moves the camera";
    Visit(rider, z1);
    Visit(opponent, z2);
    EXPECT_TRUE(camera->enabled());
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    EXPECT_TRUE(banner->enabled());
    Run(0.04f);
    EXPECT_EQ(*banner->GetCurrentAnimatorStateInfo().stateName, "Swing");
    // The two timers differ. At about 2.06 s after its own entry the banner is off, while the
    // camera, entered 2.1 s ago, still runs; it is off by 10.1 s.
    Run(2.0f);
    EXPECT_FALSE(banner->enabled());
    EXPECT_TRUE(camera->enabled());
    Run(8.0f);
    EXPECT_FALSE(camera->enabled());
}

TEST_F(Switches, InstantiateOnStartFindsItsParentByNameOrTagButNeverByType) {
    int built = 0;
    // Counts its calls, so the test can tell "built once" from "built on every try". The local
    // offset of 2 upwards shows later whether the copy was placed relative to its parent.
    auto tmpl = [&built] {
        ++built;
        GameObject* o = GameObject::Create("spawned");
        o->transform()->SetLocalPosition({0, 2, 0});
        return o;
    };
    struct Case {
        const char* what;
        bool byName, byTag, byType;
        // -1 means the found object itself becomes the parent; 0 or more picks that child of it.
        int child;
        float createdAfter;  // seconds until the target exists
        bool created;
    };
    // The two late cases bracket the search: a target that appears after 0.5 s is still found, one
    // that appears after 1.0 s is not, so the component retries for a while and then gives up.
    const Case cases[] = {
        {"by name, at once", true, false, false, -1, 0, true},
        {"by name, created late", true, false, false, -1, 0.5f, true},
        {"by tag, child 1", false, true, false, 1, 0, true},
        {"by type", false, false, true, -1, 0, false},
        {"by name, after the last try", true, false, false, -1, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        built = 0;
        auto* s = GameObject::Create("spawner")->AddComponent<InstantiateOnStart>();
        s->instantiateObj = tmpl;
        s->findByName = c.byName;
        s->findByTag = c.byTag;
        s->findByType = c.byType;
        s->afterFindNumOfChild = c.child;
        // One field holds either the tag or the name. In the by-type case it names an object that
        // does exist, so the missing copy is due to the search kind and not to a wrong string.
        s->findString = c.byTag ? "ParentTag" : "parent";
        GameObject* parent = nullptr;
        auto makeParent = [&] {
            parent = GameObject::Create("parent");
            parent->SetTag("ParentTag");
            parent->transform()->SetPosition({5, 0, 0});
            GameObject::Create("child 0", parent->transform());
            GameObject::Create("child 1", parent->transform());
        };
        // With createdAfter 0 the target exists before the first frame, and Run(0) runs no frames.
        // Otherwise the spawner searches in vain for that long, and the check for null below
        // creates the target exactly once.
        if (c.createdAfter == 0) makeParent();
        Run(c.createdAfter);
        if (!parent) makeParent();
        Run(1.2f);
        ASSERT_EQ(built, c.created ? 1 : 0);
        if (c.created) {
            Transform* expected =
                c.child >= 0 ? parent->transform()->GetChild(c.child) : parent->transform();
            // Looking under the expected parent matters, because child 1 sits at its parent's
            // origin and the position alone could not tell the two apart.
            GameObject* spawned =
                expected->Find("spawned") ? expected->Find("spawned")->gameObject() : nullptr;
            ASSERT_NE(spawned, nullptr);
            // (5, 0, 0) from the parent plus the local (0, 2, 0) gives (5, 2, 0). A copy that kept
            // its world position would be at (0, 2, 0).
            EXPECT_EQ(spawned->transform()->position(), Vector3(5, 2, 0));
        }
        // A leftover target has the same name and tag as the next one and would satisfy that
        // case's search too early. The frame that follows lets the removal take effect.
        Destroy(parent);
        Destroy(s->gameObject());
        Run(0.02f);
    }
    // A set parent takes the copy at once, without a search.
    GameObject* holder = GameObject::Create("holder");
    auto* s = GameObject::Create("spawner")->AddComponent<InstantiateOnStart>();
    s->instantiateObj = tmpl;
    s->parentObj = holder;
    built = 0;
    // One frame must be enough here, whereas the searching cases were given 1.2 s.
    world().Frame(0.02f);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(holder->transform()->childCount(), 1);
}

// All the props are set up first and share one second of running; the checks then follow in the
// same order.
TEST_F(Switches, SmallPropsDoTheirOneThing) {
    // audience and helpingScript act on their own animator.
    Animator* fan = Animated("fan");
    fan->gameObject()->AddComponent<audience>()->index = 3;
    fan->gameObject()->AddComponent<helpingScript>();
    // I_MoveAndRotate turns and moves along its own axes.
    GameObject* cloud = GameObject::Create("cloud");
    // Turned 90 degrees about Y, local forward points along world +X. Moving at 2 units per second
    // for one second must then give x = 2, while movement along world axes would change z instead.
    // The spin is about that same forward axis, so it does not bend the path.
    cloud->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* mover = cloud->AddComponent<I_MoveAndRotate>();
    mover->translationSpeed = {0, 0, 2};
    mover->rotationSpeed = {0, 0, 45};
    // OffsetChangeScript scrolls its own material upwards.
    GameObject* sign = GameObject::Create("running text");
    auto* r = sign->AddComponent<MeshRenderer>(MeshBuilders::Quad(), std::make_shared<Material>());
    // The x offset is not zero, so the check can see that scrolling changes y and leaves x alone.
    r->sharedMaterial()->mainTextureOffset = {0.3f, 0};
    auto* scroll = sign->AddComponent<OffsetChangeScript>();
    scroll->scrollSpeed = 0.25f;
    // EnableRigidBodyComponent drops its object; AnalyticsCheckPointCaaling sounds.
    GameObject* crate = Volume("crate");
    crate->AddComponent<EnableRigidBodyComponent>();
    GameObject* marker = Volume("marker");
    marker->AddComponent<AnalyticsCheckPointCaaling>();
    auto* run = GameObject::Create("level run")->AddComponent<GameManager>();
    auto* ding = run->gameObject()->AddComponent<AudioSource>();
    ding->playOnAwake = false;
    ding->clip = AudioClip::Create("ding", std::vector<float>(48000, 0.1f), 1, 48000);
    run->checkpoint_audioclip = ding;
    GameObject* rider = Probe();
    Run(1.0f);

    EXPECT_EQ(fan->GetInteger("index"), 3);
    // The event is dispatched by hand, which shows that the component registered a handler under
    // this name on its own animator.
    fan->eventHandlers().Dispatch(Event("animationSpeedRandom"), *fan);
    EXPECT_GE(fan->GetFloat("speed"), 0.8f);
    EXPECT_LE(fan->GetFloat("speed"), 1.2f);
    fan->eventHandlers().Dispatch(Event("stopAnimator"), *fan);
    EXPECT_FALSE(fan->enabled());
    EXPECT_NEAR(cloud->transform()->position().x, 2, 0.05f) << "its forward is world +X";
    EXPECT_NEAR(cloud->transform()->localEulerAngles().z, 45, 0.5f);
    EXPECT_FLOAT_EQ(scroll->movingText->mainTextureOffset.x, 0.3f);
    // The offset follows from the absolute game time, not from a sum of steps: at 1.0 s it is 1.0
    // * 0.25 = 0.25.
    EXPECT_NEAR(scroll->movingText->mainTextureOffset.y, Time::time() * 0.25f, 1e-4f);
    EXPECT_EQ(r->material(), scroll->movingText) << "its renderer's own copy";

    Visit(rider, crate);
    // The second visit checks that the body is added only once; the count below must stay at 1.
    Visit(rider, crate);
    std::vector<Rigidbody*> bodies;
    crate->GetComponents(bodies);
    EXPECT_EQ(bodies.size(), 1u);
    Visit(rider, marker);
    EXPECT_TRUE(ding->isPlaying());
}

TEST_F(Switches, ParticleSoundPlaysWhenParticlesAreBorn) {
    GameObject* fireworks = GameObject::Create("fireworks");
    auto* emitter = fireworks->AddComponent<ParticleSystem>();
    emitter->playOnAwake = false;
    // With no emission and no start on awake, the Emit call below is the only source of particles.
    emitter->emissionRate = 0;
    emitter->startLifetime = 0.5f;
    auto* source = fireworks->AddComponent<AudioSource>();
    source->playOnAwake = false;
    auto* ps = fireworks->AddComponent<ParticleSound>();
    ps->emitter = emitter;
    ps->OnBirthSound = AudioClip::Create("pop", std::vector<float>(4800, 0.1f), 1, 48000);
    Run(0.1f);
    EXPECT_FALSE(source->isPlaying());
    emitter->Emit(5);
    world().Frame(0.02f);
    EXPECT_TRUE(source->isPlaying());
    // The source was given no clip, so the component must have assigned its birth sound before
    // playing.
    EXPECT_EQ(source->clip, ps->OnBirthSound);
    EXPECT_EQ(ps->particleNum, 5);
    source->Stop();
    // 0.22 s after the burst the five particles are still alive, as they last 0.5 s. Silence here
    // shows that the sound follows newly born particles and not living ones.
    Run(0.2f);
    EXPECT_FALSE(source->isPlaying()) << "no new particles, no sound";
}

TEST_F(Switches, DeactivateSelfLocksAndComesBackHalfASecondAfterSelfActivate) {
    GameObject* entry = GameObject::Create("multiplayer entry");
    auto* button = GameObject::Create("button")->AddComponent<Button>();
    GameObject* lock = GameObject::Create("lock");
    lock->SetActive(false);
    auto* d = entry->AddComponent<DeactivateSelf>();
    d->btn = button;
    d->Lock = lock;
    // Starts at 1 so that the 0 read back after SelfActivate is a real write; the fallback of -1
    // would expose a missing key.
    Prefs::SetInt("MultiplayerMode", 1);
    Run(0.04f);
    d->Deactivate();
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_FALSE(entry->activeSelf());
    // Called while the object is inactive, so the delayed return has to work without the object
    // being active. It is still hidden at 0.44 s and back by 0.54 s.
    d->SelfActivate();
    EXPECT_EQ(Prefs::GetInt("MultiplayerMode", -1), 0);
    Run(0.44f);
    EXPECT_FALSE(entry->activeSelf());
    Run(0.1f);
    EXPECT_TRUE(entry->activeSelf());
}

TEST(PauseUnPauseAnimationSpeeds, FollowTheBikesSpeed) {
    struct Case {
        float v, coasting, running;
    };
    // Coasting is 0.5 above 6, 0.3 at exactly 6 and 0 below it. Running is 0.94 from 6 upwards and
    // 0.3 below, except almost at a standstill: 0.1 gives 0.94 again while 0.2 gives 0.3.
    for (Case c : {Case{30, 0.5f, 0.94f}, Case{10, 0.5f, 0.94f}, Case{5, 0, 0.3f},
                   Case{0.1f, 0, 0.94f}, Case{0.2f, 0, 0.3f}, Case{6, 0.3f, 0.94f}}) {
        SCOPED_TRACE(c.v);
        EXPECT_FLOAT_EQ(PauseUnPauseAnimation::CoastingSpeed(c.v), c.coasting);
        EXPECT_FLOAT_EQ(PauseUnPauseAnimation::RunningSpeed(c.v), c.running);
    }
}

// The throttle rule needs the real bike and its controls: the test track's.
TEST(PauseUnPauseAnimation, ThrottleRunsTheAnimationAndReleaseSlowsItByTheBikesSpeed) {
    test::FreshLaunch();
    test::TrackWorld w;
    BikeController* bike = test::LoadTestTrack(w.world);
    ASSERT_NE(bike, nullptr);
    Animator* conveyor = Animated("conveyor");
    // 40 units long and centred near the origin, so the bike stays inside while it pulls away
    // under throttle.
    GameObject* zone = test::PropWorld::Box("conveyor volume", {0, 1, 0}, true, false, {6, 6, 40});
    auto* p = zone->AddComponent<PauseUnPauseAnimation>();
    p->anim = conveyor;
    p->timer = 0.2f;
    p->timerOff = 0.3f;
    test::RunFor(w.world, 0.5f);
    _Input* input = _Input::instance.get();
    ASSERT_NE(input, nullptr);
    // Released: the bike stands (below 6), so the animation stops after timerOff.
    test::RunFor(w.world, 0.4f);
    EXPECT_FLOAT_EQ(conveyor->speed(), 0);
    input->AccelerateDown();
    // Longer than the 0.2 s start delay in timer, so the animation has been started by the time it
    // is checked.
    test::RunFor(w.world, 0.3f);
    // The bike's speed comes out of the physics, so the expected value is worked out from the
    // measured speed instead of being a fixed number.
    const float v = bike->rgdbdy->velocity().magnitude();
    EXPECT_FLOAT_EQ(conveyor->speed(), PauseUnPauseAnimation::RunningSpeed(v));
    EXPECT_GT(conveyor->speed(), 0);
    // Released again: a pending start is cancelled, the stop comes timerOff later.
    input->AccelerateUp();
    // One frame lets the component notice the release and swap its pending calls.
    w.world.Frame(0.02f);
    EXPECT_FALSE(p->IsInvoking(&PauseUnPauseAnimation::OnAnimationAfterSomeTime));
    EXPECT_TRUE(p->IsInvoking(&PauseUnPauseAnimation::StopAnimationAfterSomeTime));
    // At 30 units with the throttle released the animation runs at 0.5.
    bike->rgdbdy->SetVelocity({0, 0, -30});
    // Called directly, because waiting out timerOff would let the physics change the speed just
    // set. 30 is above 6, so the coasting speed is 0.5.
    p->StopAnimationAfterSomeTime();
    EXPECT_FLOAT_EQ(conveyor->speed(), 0.5f);
}

}  // namespace
