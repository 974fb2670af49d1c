// Hazards and breakables: walls and planks that break, explosives, the fireball, the moving
// plank, doors, ice, asteroid belts and the small self-running props.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/ui/slider.h"
#include "game/bike/bike_controller.h"
#include "game/bike/input.h"
#include "game/level/game_manager.h"
#include "game/props/arrow_move.h"
#include "game/props/asteroid_belt.h"
#include "game/props/asteroid_belt_orbit.h"
#include "game/props/breakable_region.h"
#include "game/props/breaking_snow_region.h"
#include "game/props/cube_shape_adjuistment.h"
#include "game/props/destroy_asteroids.h"
#include "game/props/destroyer.h"
#include "game/props/door_hori.h"
#include "game/props/door_vert.h"
#include "game/props/enabel_tnt.h"
#include "game/props/enable_breakable_colliders.h"
#include "game/props/fire_ball_movement.h"
#include "game/props/hori_door_manager.h"
#include "game/props/ice_region_360_falling.h"
#include "game/props/movement_phatta.h"
#include "game/props/play_sound_on_collision_bomb.h"
#include "game/props/prop_templates.h"
#include "game/props/truck_collision_blast.h"
#include "game/props/vert_door_manager.h"
#include "game/scenes/test_track_scene.h"
#include "tests/game/bike/track_fixture.h"
#include "tests/game/props/props_fixture.h"

using namespace engine;
using namespace game;

namespace {

using Hazards = test::PropWorld;

// A wall piece as levels place it: a kinematic body whose box is a trigger until broken.
BreakableRegion* WallPiece(Vector3 at, bool wood = false) {
    // The trigger box lets the first touch be reported as an entry instead of a collision. The
    // wood flag is set after the component is attached but before a frame runs, so callers needn't
    // set it themselves.
    GameObject* o = test::PropWorld::Box("wall piece", at, true, true);
    auto* r = o->AddComponent<BreakableRegion>();
    r->isWood = wood;
    return r;
}

// Each level's wall is entered by a probe, must become solid and loose at once, and must turn back
// into a trigger after that level's delay. The flight velocity is read after that, when the box no
// longer collides.
TEST_F(Hazards, BrokenWallTurnsBackIntoATriggerSoonerInLevelTwo) {
    struct Case {
        int level;
        float solidSeconds;
    };
    // Levels 0, 3 and 14 share one delay, which shows that 2 is the exception and not the start of
    // a range. The z offset of -10 per level puts the walls at -20, 0, -30 and -140.
    for (Case c : {Case{2, 0.05f}, Case{0, 0.7f}, Case{3, 0.7f}, Case{14, 0.7f}}) {
        SCOPED_TRACE(c.level);
        progress().lastSelecteLevel = c.level;
        BreakableRegion* wall = WallPiece({0, 1, -10.0f * c.level});
        GameObject* probe = Probe();
        // Lets the wall and the probe start while they are apart, so that the move below counts as
        // an entry.
        Run(0.1f);
        MoveTo(probe, wall->transform()->position());
        world().Frame(0.02f);  // the step that reports the entry
        auto* box = wall->GetComponent<BoxCollider>();
        auto* body = wall->GetComponent<Rigidbody>();
        // An assert, because the timing checks that follow mean nothing if the wall never became
        // solid.
        ASSERT_FALSE(box->isTrigger());
        EXPECT_FALSE(body->isKinematic());
        EXPECT_TRUE(body->useGravity());
        // Brackets the delay from both sides, counted from the frame of the entry. For 0.05 s the
        // box is checked at 0.02 s and again at 0.08 s; for 0.7 s, at 0.67 s and 0.73 s.
        Run(c.solidSeconds - 0.03f);
        EXPECT_FALSE(box->isTrigger()) << "still solid just before the delay";
        Run(0.06f);
        EXPECT_TRUE(box->isTrigger());
        // Flung back (−Z), aside (+X) and, on balance, down.
        const Vector3 v = body->velocity();
        // The x and z limits are loose on purpose: they fix the direction of the fling and a
        // minimum speed, not an exact value.
        EXPECT_LT(v.z, -1.0f);
        EXPECT_GT(v.x, 0.1f);
        // Both objects go before the next case, and the short run lets their removal take effect,
        // so the next probe meets one wall.
        Destroy(wall->gameObject());
        Destroy(probe);
        Run(0.04f);
    }
}

// Covers both ways a wooden plank can be hit: as a trigger, where it is freed but stays passable,
// and as a solid body, where the collision also kicks it upwards.
TEST_F(Hazards, WoodenPlankIsOnlyLetGoByTheTriggerAndKickedUpByASolidHit) {
    BreakableRegion* plank = WallPiece({0, 1, 0}, true);
    GameObject* probe = Probe();
    Run(0.1f);
    EXPECT_EQ(plank->boxCollider.get(), nullptr) << "a wooden plank takes no box of its own";
    MoveTo(probe, {0, 1, 0});
    world().Frame(0.02f);
    auto* body = plank->GetComponent<Rigidbody>();
    // Unlike the stone wall, the plank's box stays a trigger after the hit. The body is released,
    // but nothing can bump into it.
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(plank->GetComponent<BoxCollider>()->isTrigger());

    // A solid plank hit by the player's body is knocked up, as much whatever its mass, and not
    // so hard that it throws what hit it.
    for (const float mass : {2.0f, 20.0f, 200.0f}) {
        // The same limits apply to 2, 20 and 200 kg. A kick given as a fixed impulse would make
        // the lightest plank a hundred times as fast as the heaviest and could not meet them all.
        SCOPED_TRACE(mass);
        GameObject* solid = Box("solid plank", {10, 5, 0}, false, true);
        solid->GetComponent<Rigidbody>()->SetMass(mass);
        auto* wood = solid->AddComponent<BreakableRegion>();
        wood->isWood = true;
        // The rider starts 2.5 m above the plank's centre and falls at 10 m/s, or 0.2 m a frame.
        // The 15 frames below cover about 3 m, enough for the two to meet.
        GameObject* rider = Box("rider", {10, 7.5f, 0}, false, false, {1, 1, 1});
        rider->SetTag("Player");
        auto* riderBody = rider->AddComponent<Rigidbody>();
        riderBody->SetMass(150);
        riderBody->SetVelocity({0, -10, 0});
        // The peaks start far below any real speed, so the first sample replaces them even when it
        // is negative. Peaks are kept because gravity soon wears the kick away and a single late
        // reading could miss it.
        float plankUp = -1e9f, riderUp = -1e9f;
        for (int i = 0; i < 15; ++i) {
            world().Frame(0.02f);
            plankUp = std::fmax(plankUp, solid->GetComponent<Rigidbody>()->velocity().y);
            riderUp = std::fmax(riderUp, riderBody->velocity().y);
        }
        EXPECT_FALSE(solid->GetComponent<Rigidbody>()->isKinematic());
        EXPECT_GT(plankUp, 1.0f) << "knocked up";
        // The upper limit is tied to the kick constant, so tuning that constant does not break the
        // test, while a kick that grows as the plank gets lighter does.
        EXPECT_LT(plankUp, 2 * BreakableRegion::kSolidHitKick);
        // The rider comes down at 10 m/s, so a small rebound of up to 3 m/s is accepted; more
        // would mean that the plank's kick was passed on to it.
        EXPECT_LT(riderUp, 3.0f) << "the rider is not thrown";
        Destroy(solid);
        Destroy(rider);
        Run(0.04f);
    }
}

// No box or body is assigned to the region here, so it has to find both on its own object before
// the first hit.
TEST_F(Hazards, SnowRegionWithoutItsOwnSettingsUsesItsObjectsBoxAndBody) {
    GameObject* block = Box("snow", {0, 1, 0}, true, true);
    auto* snow = block->AddComponent<BreakingSnowRegion>();
    GameObject* probe = Probe();
    Run(0.1f);
    ASSERT_EQ(snow->boxCollider.get(), block->GetComponent<BoxCollider>());
    MoveTo(probe, {0, 1, 0});
    world().Frame(0.02f);
    // Snow gives way differently from a stone wall: its box is switched off on entry instead of
    // becoming solid, and the body is let go in the same step.
    EXPECT_FALSE(block->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(block->GetComponent<Rigidbody>()->isKinematic());
}

// Entering the zone must enable the listed regions and colliders and hide the intact wall, even
// when a list has empty slots.
TEST_F(Hazards, ArmingABreakableGroupSkipsMissingEntries) {
    GameObject* zone = Box("zone", {0, 1, 0}, true);
    auto* arm = zone->AddComponent<EnableBreakableColliders>();
    // The piece stands 20 m from the zone, so the probe enters the zone without touching the
    // piece. Region and box are both off beforehand, so finding them on later proves that the zone
    // did it.
    BreakableRegion* piece = WallPiece({0, 1, -20});
    piece->SetEnabled(false);
    auto* box = piece->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    GameObject* intact = GameObject::Create("intact wall");
    // The empty slot comes first in one list and last in the other. A loop that stopped at the
    // first null would leave the piece off, and one that used the null would crash.
    arm->breakableRegion = {nullptr, piece};
    arm->collider = {box, nullptr};
    arm->offff = intact;
    GameObject* probe = Probe();
    Run(0.1f);
    MoveTo(probe, {0, 1, 0});
    world().Frame(0.02f);
    EXPECT_TRUE(piece->enabled());
    EXPECT_TRUE(box->enabled());
    EXPECT_FALSE(intact->activeSelf());
}

// The run's blast sound, a clip long enough to be heard playing, and an explosion template.
struct LevelRun {
    GameManager* manager;
    AudioSource* sound;
};
LevelRun MakeRun(int& built) {
    // Builds a manager with its blast sound and explosion factory. The factory keeps a reference
    // to the caller's counter, so that counter must outlive every call the manager makes to it.
    GameObject* o = GameObject::Create("level run");
    auto* gm = o->AddComponent<GameManager>();
    auto* sound = o->AddComponent<AudioSource>();
    // Keeps the source silent until a test or a prop starts it, so that a playing sound can be put
    // down to a known cause.
    sound->playOnAwake = false;
    // 480,000 samples in one channel at 48,000 a second last 10 s. The longest test listens for
    // under 4 s, so the clip cannot run out and look as if it had been stopped.
    sound->clip = AudioClip::Create("blast", std::vector<float>(48000 * 10, 0.1f), 1, 48000);
    gm->_blast_sound = sound;
    gm->blast = [&built] {
        ++built;
        return GameObject::Create("explosion");
    };
    return {gm, sound};
}

// The sound is started by hand, then each prop is set off in turn. The playback position tells the
// outcomes apart: it runs on after the truck and falls back to near zero after the bomb.
TEST_F(Hazards, TruckLeavesAPlayingBlastSoundAloneButABombRestartsIt) {
    int built = 0;
    LevelRun run = MakeRun(built);
    GameObject* truck = Box("truck", {0, 1, 0}, true);
    truck->AddComponent<TruckCollisionBlast>();
    // The bomb lies 20 m from the truck, so each probe sets off one prop without touching the
    // other.
    GameObject* bomb = Box("bomb", {0, 1, -20}, true);
    bomb->AddComponent<PlaySoundOnCollisionBomb>()->isSound = true;
    GameObject* barrel = Probe("blast");
    GameObject* rider = Probe("Player");
    Run(0.1f);
    run.sound->Play();
    Run(0.5f);
    const float before = run.sound->time();
    ASSERT_GT(before, 0.4f);

    MoveTo(barrel, {0, 1, 0});
    world().Frame(0.02f);
    EXPECT_GE(run.sound->time(), before) << "the truck does not restart a playing sound";
    EXPECT_FALSE(truck->activeSelf());
    // The count covers everything the factory has made since the run began, so the blast must not
    // have built a second explosion besides the one it shows.
    ASSERT_EQ(built, 1);
    GameObject* explosion = GameObject::Find("explosion");
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->transform()->position(), Vector3(0, 1, 0));
    // A Ref turns false once its object is destroyed, whereas the plain pointer would be left
    // dangling after the explosion is removed.
    Ref<GameObject> copy = explosion;
    // Checks at 2.9 s and 3.1 s after the blast, on either side of the 3 s the explosion lives.
    Run(2.9f);
    EXPECT_TRUE(copy);
    Run(0.2f);
    EXPECT_FALSE(copy) << "the explosion is removed after 3 s";

    // By now the sound has played for about 3.6 s (0.5 s, one frame, then 3.1 s), so a restart
    // shows clearly against the 0.1 s limit below.
    const float playing = run.sound->time();
    MoveTo(rider, {0, 1, -20});
    world().Frame(0.02f);
    EXPECT_TRUE(run.sound->isPlaying());
    EXPECT_LT(run.sound->time(), playing) << "the bomb always starts the sound again";
    EXPECT_LT(run.sound->time(), 0.1f);
}

// The rider enters first and must change nothing. The barrel then enters the same truck, which
// also shows that the ignored entry did not use the truck up.
TEST_F(Hazards, TruckStoppedSoundStartsAndAnyOtherTagIsIgnored) {
    int built = 0;
    LevelRun run = MakeRun(built);
    GameObject* truck = Box("truck", {0, 1, 0}, true);
    truck->AddComponent<TruckCollisionBlast>();
    GameObject* rider = Probe("Player");
    GameObject* barrel = Probe("blast");
    Run(0.1f);
    // Explosions built at start-up are counted here, so the check after the rider compares against
    // this number and not against zero.
    const int madeAtLoad = built;  // the run's stock, one for the level's explosive
    MoveTo(rider, {0, 1, 0});
    world().Frame(0.02f);
    EXPECT_TRUE(truck->activeSelf());
    EXPECT_EQ(built, madeAtLoad);
    EXPECT_EQ(GameObject::Find("explosion"), nullptr) << "no explosion shows for the rider";
    // The rider is still inside the truck's volume, so the barrel's entry has to be noticed while
    // another object is already there.
    MoveTo(barrel, {0, 1, 0.5f});
    world().Frame(0.02f);
    // The sound was never started by hand in this test, so here the blast itself must have started
    // it.
    EXPECT_TRUE(run.sound->isPlaying());
    EXPECT_FALSE(truck->activeSelf());
}

TEST_F(Hazards, TntExplodesWhereTheChargeStandsAndTheTargetGoesAMomentLater) {
    GameObject* zone = Box("tnt zone", {0, 1, 0}, true);
    auto* tnt = zone->AddComponent<EnabelTNT>();
    GameObject* charge = GameObject::Create("charge");
    // The charge is moved and turned away from the zone, so an explosion placed at the zone or
    // left unrotated would fail the checks below.
    charge->transform()->SetPositionAndRotation({3, 2, 1}, Quaternion::Euler(0, 90, 0));
    GameObject* wall = GameObject::Create("wall");
    tnt->tnt = charge;
    tnt->objectToDes = wall;
    tnt->explosion = [] { return GameObject::Create("tnt explosion"); };
    GameObject* probe = Probe();
    Run(0.1f);
    MoveTo(probe, {0, 1, 0});
    world().Frame(0.02f);
    GameObject* boom = GameObject::Find("tnt explosion");
    ASSERT_NE(boom, nullptr);
    // Position and rotation are compared with a small tolerance, since both pass through
    // floating-point transforms.
    EXPECT_LT(Vector3::Distance(boom->transform()->position(), {3, 2, 1}), 1e-4f);
    EXPECT_LT(Quaternion::Angle(boom->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.1f);
    EXPECT_FALSE(charge->activeSelf());
    // The charge goes in the frame of the blast, but the target is still there. It is gone 0.06 s
    // later, so code that needs it in the blast frame can still use it.
    EXPECT_TRUE(wall->activeSelf());
    Run(0.06f);
    EXPECT_FALSE(wall->activeSelf());
    // 5 s is well past the 3 s after which a truck's explosion is removed, so this one is shown to
    // have no such limit.
    Run(5);
    EXPECT_NE(GameObject::Find("tnt explosion"), nullptr) << "the TNT's explosion stays";
}

TEST_F(Hazards, FireballDropsWhenAnOpponentHitsIt) {
    GameObject* ball = Box("fireball", {0, 5, 0}, false, true);
    auto* fire = ball->AddComponent<FireBallMovement>();
    fire->rigid = ball->GetComponent<Rigidbody>();
    // Gravity is off, the flames are inactive and their particles do not start by themselves. All
    // three being on at the end must therefore come from the opponent's hit.
    fire->rigid->SetUseGravity(false);
    fire->boxCollider = ball->GetComponent<BoxCollider>();
    GameObject* flames = GameObject::Create("flames", ball->transform());
    auto* particles = flames->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    flames->SetActive(false);
    fire->parSys = particles;
    fire->y = 50;
    GameObject* player = Box("player bike", {0, 6.6f, 0}, false, false, {1, 1, 1});
    player->SetTag("Player");
    player->AddComponent<Rigidbody>();
    Run(0.3f);
    EXPECT_TRUE(fire->rigid->isKinematic()) << "only an opponent knocks it down";
    // The player's body has to go first, because the opponent is created at the same spot and
    // should drop onto the ball in the same way. The tag is then the difference that matters.
    Destroy(player);
    GameObject* opponent = Box("opponent bike", {0, 6.6f, 0}, false, false, {1, 1, 1});
    opponent->SetTag("ai");
    opponent->AddComponent<Rigidbody>();
    Run(0.3f);
    EXPECT_FALSE(fire->rigid->isKinematic());
    EXPECT_TRUE(fire->rigid->useGravity());
    EXPECT_FALSE(fire->boxCollider->enabled());
    EXPECT_TRUE(flames->activeSelf());
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_LT(fire->rigid->velocity().y, 0.0f) << "the impulse met a kinematic body: it drops";
}

// The moving plank needs the real bike: the test track's, standing on the flat.
class MovingPlank : public ::testing::Test {
  public:
    // The half second lets the bike settle on its wheels, which the tests below rely on when they
    // expect it not to be in the air.
    void SetUp() override {
        test::FreshLaunch();
        bike = test::LoadTestTrack(world.world);
        ASSERT_NE(bike, nullptr);
        test::RunFor(world.world, 0.5f);
    }
    test::TrackWorld world;
    // A plain pointer to an object that lives in the track's world; it must not be used once that
    // world is gone.
    BikeController* bike = nullptr;
};

// The plank is 20 m to the side, so contact cannot move the bike. Any change in its speed comes
// from the carrying code, which is called directly.
TEST_F(MovingPlank, CarriesTheBikeOnlyWhileItsWheelsAreDown) {
    GameObject* plank = GameObject::Create("plank");
    plank->transform()->SetPosition({20, 1, 0});  // beside the track
    auto* phatta = plank->AddComponent<MovementPhatta>();
    ASSERT_TRUE(phatta->rigid) << "a body is added when none is set";
    phatta->rigid->SetUseGravity(false);
    phatta->rigid->SetVelocity({0, 0, -6});
    test::RunFor(world.world, 0.1f);
    // Carrying depends on the wheels being down, so a bike still in the air would make the next
    // check fail for the wrong reason.
    ASSERT_FALSE(bike->In_Air);
    phatta->invokeFunction();
    test::RunFor(world.world, 0.1f);
    EXPECT_NEAR(bike->rgdbdy->velocity().z, -6.0f, 0.5f);

    // In the air the plank lets go: speeding the plank up no longer speeds the bike.
    bike->Enable({0, 30, -20}, Quaternion::Euler(0, 180, 0), false);
    test::RunFor(world.world, 0.1f);
    ASSERT_TRUE(bike->In_Air);
    // Taken once the bike is known to be in the air, so that later drift is measured from its free
    // flight and not from its speed on the plank.
    const float flying = bike->rgdbdy->velocity().z;
    // The plank is now much faster than the bike. If it still carried the bike, the speed would
    // move towards -15, far outside the 0.5 tolerance.
    phatta->rigid->SetVelocity({0, 0, -15});
    test::RunFor(world.world, 0.3f);
    ASSERT_TRUE(bike->In_Air);
    EXPECT_NEAR(bike->rgdbdy->velocity().z, flying, 0.5f);
}

// A bridge's planks let go and fallen onto the flat lie loose, tilted and stacked: ground that
// moves under the wheels and changes height from one plank to the next. Ridden over at a gentle
// pace, briskly and flat out, they jolt the bike as a bumpy road does; they do not throw it
// up or spin it.
TEST(FallenPlanks, RiddenOverTheyDoNotThrowTheBike) {
    struct Case {
        float dropHeight;  // where the bridge hung over the flat before it fell
        float topSpeed;    // the rider lets the throttle go above it
    } cases[] = {{1.0f, 5}, {0.3f, 8}, {1.0f, 8}, {2.0f, 8}, {1.0f, 100}};
    constexpr float kPlanksZ = -12;  // ten planks, towards -Z
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dropped " << c.dropHeight << " m, ridden at up to "
                                        << c.topSpeed << " m/s");
        // Each case gets a new track and bike, because fallen planks and the speed left over from
        // one ride would change the next.
        test::FreshLaunch();
        test::TrackWorld track;
        BikeController* bike = test::LoadTestTrack(track.world);
        ASSERT_NE(bike, nullptr);
        GameObject* bridge = props::BuildPlankBridge({0, c.dropHeight, kPlanksZ}, 10);
        test::RunFor(track.world, 0.1f);
        std::vector<Rigidbody*> planks;
        bridge->GetComponentsInChildren<Rigidbody>(planks);
        // Makes sure that every plank of the bridge was found. A missing one would stay hanging in
        // the air and spoil the ride.
        ASSERT_EQ(planks.size(), 10u);
        // The planks hang as kinematic bodies until they are released here, all in the same frame,
        // so that they fall onto one another.
        for (Rigidbody* plank : planks)
            plank->SetIsKinematic(false);
        // Even the 2 m drop takes only about 0.64 s, which leaves more than a second for the pile
        // to come to rest before the bike arrives.
        test::RunFor(track.world, 2.0f);  // fallen and settled

        float climb = 0, spin = 0;
        // 400 frames of 0.02 s make 8 s of riding. The throttle is decided anew each frame from
        // the current speed, which holds the bike near the cap; with a cap of 100 it is in effect
        // held open.
        for (int frame = 0; frame < 8 * 50; ++frame) {
            const Vector3 v = bike->rgdbdy->velocity();
            if (v.magnitude() > c.topSpeed)
                bike->input->AccelerateUp();
            else
                bike->input->AccelerateDown();
            track.world.Frame(0.02f);
            const float z = bike->transform()->position().z;
            // Samples count between z = -10 and z = -24, a margin around the planks. Jolts from
            // pulling away or from the track beyond are left out, while the throttle above keeps
            // working.
            if (z > kPlanksZ + 2 || z < kPlanksZ - 12) continue;  // over the planks
            climb = std::fmax(climb, bike->rgdbdy->velocity().y);
            // The sign is dropped so that pitching forwards and backwards count alike.
            spin = std::fmax(spin, std::fabs(bike->rgdbdy->angularVelocity().x));
        }
        EXPECT_LT(climb, 4.0f) << "thrown up (m/s)";
        EXPECT_LT(spin, 4.0f) << "spun (rad/s)";
        // A bike that got stuck before the planks would keep climb and spin at zero and pass both
        // limits, so getting past them is checked as well.
        EXPECT_LT(bike->transform()->position().z, kPlanksZ - 12) << "rode on past them";
    }
}

// The starter is put into the plank's trigger in one step. Within that frame the plank must be
// released, lose both its colliders and throw the bike upwards.
TEST_F(MovingPlank, StarterThrowsTheBikeAndSwitchesThePlanksCollidersOff) {
    GameObject* plank = GameObject::Create("plank");
    plank->transform()->SetPosition({0, 0.5f, -15});
    auto* body = plank->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    auto* deck = plank->AddComponent<BoxCollider>();
    deck->SetSize({4, 0.2f, 4});
    // Puts the solid deck at y = 0.5 - 3 = -2.5, well below the sensor, which stays centred on the
    // plank where the starter will arrive.
    deck->SetCenter({0, -3, 0});
    auto* sensor = plank->AddComponent<BoxCollider>();
    sensor->SetIsTrigger(true);
    sensor->SetSize({1, 1, 1});
    auto* phatta = plank->AddComponent<MovementPhatta>();
    phatta->rigid = body;
    GameObject* starter = test::PropWorld::Box("starter", {0, 30, -15}, false, true);
    starter->SetTag("AnimPlay");
    test::RunFor(world.world, 0.1f);
    const float vyBefore = bike->rgdbdy->velocity().y;
    // Moved through its body, so the physics step that follows sees it inside the sensor and
    // reports the entry.
    starter->GetComponent<Rigidbody>()->SetPosition({0, 0.5f, -15});
    world.world.Frame(0.02f);
    EXPECT_TRUE(phatta->ismovement);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(deck->enabled());
    EXPECT_FALSE(sensor->enabled());
    // The gain is measured against the speed just before the hit, so whatever vertical speed the
    // bike already had does not count towards the 25 m/s.
    EXPECT_GT(bike->rgdbdy->velocity().y - vyBefore, 25.0f);
}

TEST(DoorEase, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (DoorEase e :
         {DoorEase::Linear, DoorEase::InOutSine, DoorEase::OutCubic, DoorEase::OutBounce}) {
        EXPECT_NEAR(EaseDoor(e, 0), 0, 1e-5f);
        EXPECT_NEAR(EaseDoor(e, 1), 1, 1e-5f);
        // An input past the end has to hold at 1; otherwise a long last frame would carry a door
        // beyond its open position.
        EXPECT_NEAR(EaseDoor(e, 2), 1, 1e-5f) << "clamped";
    }
    // A sine ease follows (1 - cos(pi t)) / 2, which gives exactly one half at t = 0.5 and about
    // 0.024 at t = 0.1, well below the straight line.
    EXPECT_NEAR(EaseDoor(DoorEase::InOutSine, 0.5f), 0.5f, 1e-5f);
    EXPECT_LT(EaseDoor(DoorEase::InOutSine, 0.1f), 0.1f) << "starts gently";
}

// Two volumes drive three doors: a pair that opens, waits and closes again, and a gate that stays
// open. The probe stays inside the first volume for the whole cycle, so closing does not depend on
// it leaving.
TEST_F(Hazards, DoorsSlideOpenWaitAndCloseWhenAnythingEnters) {
    GameObject* left = Box("left door", {-1, 2, 0}, false, true);
    auto* d1 = left->AddComponent<DoorHori>();
    d1->translateValue = -3;
    GameObject* right = Box("right door", {1, 2, 0}, false, true);
    auto* d2 = right->AddComponent<DoorHori>();
    d2->translateValue = 3;
    GameObject* gate = Box("gate", {0, 2, -10}, false, true);
    auto* up = gate->AddComponent<DoorVert>();
    up->translateValue = 4;
    up->waitTime = -1;  // stays open
    // Sets a one-second slide through the common base class, so that the times below can be read
    // as whole phases.
    for (SlidingDoor* d : std::vector<SlidingDoor*>{d1, d2, up})
        d->easeTime = 1;
    GameObject* pair = Box("pair volume", {0, 1, 5}, true);
    auto* hori = pair->AddComponent<HoriDoorManager>();
    hori->door1 = d1;
    hori->door2 = d2;
    GameObject* single = Box("gate volume", {0, 1, -5}, true);
    single->AddComponent<VertDoorManager>()->door1 = up;
    // The probe has no special tag, which shows that the door volumes do not filter what enters
    // them.
    GameObject* anything = Probe("Untagged");
    Run(0.1f);

    MoveTo(anything, {0, 1, 5});
    // After the entry the pair is checked at 0.5 s (sliding), 1.1 s (open), 4.1 s (closing) and
    // 5.3 s (closed again).
    Run(0.5f);
    EXPECT_EQ(d1->phase(), SlidingDoor::Phase::Opening);
    Run(0.6f);
    EXPECT_EQ(d1->phase(), SlidingDoor::Phase::Open);
    // The offset is added to where each door was placed: -1 - 3 = -4 and 1 + 3 = 4.
    EXPECT_NEAR(left->transform()->position().x, -4, 1e-4f);
    EXPECT_NEAR(right->transform()->position().x, 4, 1e-4f);
    EXPECT_EQ(up->phase(), SlidingDoor::Phase::Closed) << "its own volume not yet entered";
    Run(3.0f);
    EXPECT_EQ(d1->phase(), SlidingDoor::Phase::Closing);
    Run(1.2f);
    EXPECT_EQ(d1->phase(), SlidingDoor::Phase::Closed);
    EXPECT_NEAR(left->transform()->position().x, -1, 1e-4f);

    MoveTo(anything, {0, 1, -5});
    // One second of opening and five more of standing still: with a negative wait time the gate
    // must not start to close. Its height is 2 + 4 = 6.
    Run(6);
    EXPECT_EQ(up->phase(), SlidingDoor::Phase::Open);
    EXPECT_NEAR(gate->transform()->position().y, 6, 1e-4f);
}

TEST_F(Hazards, DoorToldToOpenWhileClosingTurnsRoundFromWhereItIs) {
    GameObject* o = Box("door", {0, 0, 0}, false, true);
    auto* door = o->AddComponent<DoorVert>();
    door->easeTime = 1;
    door->waitTime = 0;
    // With a linear ease half the time is half the way, so the door is safely between its end
    // positions when it is told to open again.
    door->ease = DoorEase::Linear;
    Run(0.04f);
    door->Open();
    // One second up, no wait, then half a second down.
    Run(1.5f);  // open, then half-way back down
    ASSERT_EQ(door->phase(), SlidingDoor::Phase::Closing);
    const float at = door->offset();
    ASSERT_GT(at, 0.5f);
    ASSERT_LT(at, 3.5f);
    door->Open();
    world().Frame(0.02f);
    // The offset may stay or grow but not shrink. Restarting the slide from zero would make the
    // door snap shut before rising.
    EXPECT_GE(door->offset(), at) << "no jump back to the closed position";
    Run(1.0f);
    // About a second after the second call the door has reached the top and started down again, so
    // the reopening takes no longer than a full slide.
    EXPECT_EQ(door->phase(), SlidingDoor::Phase::Closing) << "opened fully, waited 0 s";
}

// Checks two ways of letting the ice go, each with its own delay: about 1 s after a bike enters
// the sensor, and about 2.5 s after OffCollider is called directly.
TEST_F(Hazards, IceDropsAndIsGoneASecondAfterTheBikePasses) {
    GameObject* ice = Box("ice", {0, 8, 0}, false, true);
    GameObject* sensor = Box("ice sensor", {0, 1, 0}, true);
    // Attached with its world position kept, so the sensor stays at y = 1, in the bike's path,
    // while the ice hangs above at y = 8.
    sensor->transform()->SetParent(ice->transform(), true);
    auto* falling = sensor->AddComponent<IceRegion360Falling>();
    GameObject* probe = Probe();
    Run(0.1f);
    // The sensor has no body of its own and must pick up the one on its parent, since that is the
    // body it has to drop.
    ASSERT_EQ(falling->rigid.get(), ice->GetComponent<Rigidbody>());
    MoveTo(probe, {0, 1, 0});
    world().Frame(0.02f);
    EXPECT_FALSE(falling->rigid->isKinematic());
    EXPECT_EQ(sensor->layer(), 1);
    Run(0.9f);
    // Still there 0.92 s after the entry and gone at 1.07 s, which places the removal at about one
    // second.
    EXPECT_TRUE(ice->activeSelf());
    EXPECT_LT(ice->transform()->position().y, 7.0f) << "falling";
    Run(0.15f);
    EXPECT_FALSE(ice->activeSelf());

    GameObject* other = Box("other ice", {10, 8, 0}, false, true);
    // This sensor has no box at all, so nothing can enter it and the direct call below is the sole
    // cause of what follows.
    GameObject* s2 = GameObject::Create("sensor", other->transform());
    auto* f2 = s2->AddComponent<IceRegion360Falling>();
    Run(0.04f);
    f2->OffCollider();
    EXPECT_EQ(s2->layer(), 1);
    // Present at 2.4 s and gone at 2.55 s.
    Run(2.4f);
    EXPECT_TRUE(other->activeSelf());
    Run(0.15f);
    EXPECT_FALSE(other->activeSelf());
}

TEST_F(Hazards, BlockFollowsItsSliderStandingOnItsBase) {
    GameObject* canvas = GameObject::Create("slider");
    auto* slider = canvas->AddComponent<Slider>();
    // Makes room for the value 3 used below; the range has to be set before the value.
    slider->maxValue = 10;
    GameObject* block = GameObject::Create("block");
    block->transform()->SetLocalScale({4, 1, 1});
    block->transform()->SetLocalPosition({7, 0, 9});
    block->AddComponent<CubeShapeAdjuistment>()->slid = slider;
    Run(0.04f);
    // There is no frame between this call and the checks, so the block has to react to the
    // slider's change itself and not wait for an update.
    slider->SetValue(3);
    // The value 3 becomes the height and twice the value the depth, while the width is kept. The
    // centre rises to 3 / 2 = 1.5, so the base stays at 0.
    EXPECT_EQ(block->transform()->localScale(), Vector3(4, 3, 6));
    EXPECT_EQ(block->transform()->localPosition(), Vector3(7, 1.5f, 9));
}

// The count is left at its default. Since the spacing is 360 degrees divided by the count, a belt
// of none must not get as far as that division or build even one object.
TEST_F(Hazards, AsteroidBeltOfNoneCreatesNothing) {
    GameObject* belt = GameObject::Create("belt");
    auto* b = belt->AddComponent<AsteroidBelt>();
    b->startPoint = belt->transform();
    int built = 0;
    b->asteroidTemplate = [&built] {
        ++built;
        return GameObject::Create("asteroid");
    };
    // Counted after the belt exists but before its first frame, so whatever the belt adds when it
    // starts would show.
    const std::size_t before = world().objects().size();
    Run(0.1f);
    EXPECT_EQ(built, 0);
    EXPECT_EQ(world().objects().size(), before);
}

// A belt of five is built from a template in its first frame, then left to turn for a second. The
// start point is 30 m from the pivot, and the spread moves each asteroid a little away from it.
TEST_F(Hazards, AsteroidBeltSpreadsItsAsteroidsRoundThePivot) {
    GameObject* scenery = GameObject::Create("scenery");
    GameObject* belt = GameObject::Create("belt", scenery->transform());
    belt->transform()->SetPosition({0, 10, 0});
    GameObject* start = GameObject::Create("start", scenery->transform());
    start->transform()->SetPosition({0, 10, -30});
    auto* b = belt->AddComponent<AsteroidBelt>();
    b->asteroidCount = 5;
    b->startPoint = start->transform();
    b->minSpeed = 10;
    b->maxSpeed = 20;
    b->minSpread = {-1, -2};
    b->maxSpread = {1, 2};
    auto rock = std::make_shared<Texture2D>(2, 2), ice = std::make_shared<Texture2D>(2, 2);
    b->asteroids = {rock, ice};
    // The template supplies a bare asteroid with its orbit and renderer joined up. Pivot, speed,
    // offset and sprite are left for the belt to fill in, which the loop below checks.
    b->asteroidTemplate = [] {
        GameObject* a = GameObject::Create("asteroid");
        auto* orbit = a->AddComponent<AsteroidBeltOrbit>();
        orbit->spriteRenderer = a->AddComponent<SpriteRenderer>();
        return a;
    };
    world().Frame(0.02f);
    std::vector<AsteroidBeltOrbit*> orbits;
    world().FindObjectsOfType(orbits);
    ASSERT_EQ(orbits.size(), 5u);
    // 360 degrees / 5 asteroids. The offset of asteroid i lies between 2 and 2.5 steps times i, so
    // asteroid 0 is at 0 and asteroid 1 between 144 and 180 degrees.
    const float step = 72;
    for (std::size_t i = 0; i < orbits.size(); ++i) {
        AsteroidBeltOrbit* o = orbits[i];
        // The asteroids become siblings of the belt and not its children, so turning the belt does
        // not drag them along.
        EXPECT_EQ(o->transform()->parent(), scenery->transform());
        EXPECT_EQ(o->pivotObject.get(), belt->transform());
        EXPECT_EQ(o->direction1.get(), belt->transform());
        EXPECT_EQ(o->spriteRenderer->sprite, i % 2 ? ice : rock);
        EXPECT_GE(o->speed, 10);
        EXPECT_LE(o->speed, 20);
        EXPECT_GE(o->offset, step * 2 * i - 1e-3f);
        EXPECT_LE(o->offset, step * 2.5f * i + 1e-3f);
        // Each keeps the distance it started at, whatever the others did to the shared pivot.
        EXPECT_NEAR(Vector3::Distance(o->transform()->position(), {0, 10, 0}), o->distance, 1e-3f);
        EXPECT_GT(o->distance, 29.0f);
    }
    const float before = orbits[0]->totalRotation;
    Run(1.0f);
    // At 20 degrees a second a single frame turns 0.4 degrees, so the tolerance of 0.5 allows for
    // one frame more or less.
    EXPECT_NEAR(orbits[0]->totalRotation - before, orbits[0]->speed * 1.0f, 0.5f);
    for (AsteroidBeltOrbit* o : orbits)
        EXPECT_NEAR(Vector3::Distance(o->transform()->position(), {0, 10, 0}), o->distance, 1e-3f);
}

TEST_F(Hazards, OrbitPlacesItsAsteroidAtItsOwnAngleEveryFrame) {
    GameObject* pivot = GameObject::Create("pivot");
    pivot->transform()->SetRotation(Quaternion::Euler(0, 180, 0));  // forward −Z
    GameObject* a = GameObject::Create("asteroid");
    a->transform()->SetPosition({-5, 0, 0});  // start along the pivot's right (−X)
    auto* orbit = a->AddComponent<AsteroidBeltOrbit>();
    orbit->pivotObject = pivot->transform();
    orbit->direction1 = pivot->transform();
    orbit->speed = 90;
    orbit->offset = 90;
    Run(1.0f);
    // 90° + 90°/s × 1 s about the forward axis from the right: the opposite side.
    EXPECT_NEAR(orbit->totalRotation, 180, 1.0f);
    EXPECT_NEAR(a->transform()->position().x, 5, 0.1f);
    EXPECT_NEAR(a->transform()->position().y, 0, 0.1f);
}

TEST_F(Hazards, SinkDestroysWhatDriftsIn) {
    GameObject* sink = Box("sink", {0, 0, 0}, true);
    sink->AddComponent<DestroyAsteroids>();
    // Held through a Ref, since the object is expected to be destroyed and the test has to ask
    // about it afterwards.
    Ref<GameObject> rock = Probe("Untagged");
    Run(0.1f);
    MoveTo(rock.get(), {0, 0, 0});
    Run(0.04f);
    EXPECT_FALSE(rock);
}

// Three independent props share one clock: the arrows' texture offset, a destroyer that is armed
// and one that is not.
TEST_F(Hazards, ArrowsScrollWithGameTimeAndDestroyersRemoveTheirObject) {
    auto mat = std::make_shared<Material>();
    GameObject* sign = GameObject::Create("arrows");
    auto* arrows = sign->AddComponent<ArrowMove>();
    arrows->arrowMat = mat;
    arrows->scrollSpeed = 0.5f;
    arrows->TileOffset = {0, 0.25f};
    Ref<GameObject> timed = GameObject::Create("debris");
    auto* d = timed->AddComponent<Destroyer>();
    d->isDestructable = true;
    d->DestroyAfter = 1.0f;
    Ref<GameObject> kept = GameObject::Create("kept");
    // Its time is up after 0.1 s, yet it must outlast the whole run: without the flag the timer
    // does nothing.
    kept->AddComponent<Destroyer>()->DestroyAfter = 0.1f;  // not destructible
    Run(0.9f);
    EXPECT_TRUE(timed);
    // At 0.5 per second one 0.02 s frame moves the texture by 0.01, so the tolerance lets the
    // offset lag the clock by a single frame.
    EXPECT_NEAR(mat->mainTextureOffset.x, Time::time() * 0.5f, 0.011f);
    EXPECT_FLOAT_EQ(mat->mainTextureOffset.y, 0.25f);
    Run(0.2f);
    EXPECT_FALSE(timed);
    EXPECT_TRUE(kept);
    // A direct call removes the object even though the flag that arms the timer is off.
    kept->GetComponent<Destroyer>()->Destruct();
    Run(0.02f);
    EXPECT_FALSE(kept);
}

}  // namespace
