// The props track ridden with the throttle held: every prop acts as the bike reaches it, and
// the bike gets to the end of the track in one piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/run/engine_runtime.h"
#include "game/bike/bike_controller.h"
#include "game/bike/input.h"
#include "game/props/breakable_region.h"
#include "game/props/door_hori.h"
#include "game/props/door_vert.h"
#include "game/props/fire_ball_movement.h"
#include "game/props/lighting_management.h"
#include "game/props/movement_phatta.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/props_track_scene.h"
#include "tests/game/bike/track_fixture.h"

using namespace engine;
using namespace game;

namespace {

using M = PropsMarks;

// What the ride saw, sampled every frame.
struct Ride {
    float highest = 0;     // the bike's greatest height
    float slowest = 1e9f;  // its lowest speed after getting going, before the end
    bool crashed = false;
    bool plankCarried = false;  // the plank set off and held the bike at its speed
    // The z after the latest sampled frame; it stays 0 until RideTo has run a frame.
    float lastZ = 0;
};

// Loads the props track afresh for a test and rides it in stages. The ride state adds up over all
// RideTo calls of a test, so a check on the greatest height or on a crash covers everything ridden
// so far, not just the last stage.
class PropsTrack : public ::testing::Test {
  protected:
    void SetUp() override {
        test::FreshLaunch();
        RegisterGameScenes(runtime.world().scenes());
        runtime.world().scenes().LoadSceneNow(kPropsTrackScene);
        bike = BikeController::instance.get();
        ASSERT_NE(bike, nullptr);
    }
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        runtime.world().FindObjectsOfType(out, true);
        return out;
    }
    // Rides until the bike is past `z` (or `seconds` of game time have passed).
    void RideTo(float z, float seconds = 60) {
        // The limit is in game time, so a bike that stops short ends the loop instead of hanging
        // the test. Returning therefore does not prove that z was reached; the checks after each
        // stage have to show it.
        const double until = Time::time() + seconds;
        // The track runs toward smaller z: a target of wallZ - 3 lies 3 units beyond the wall, and
        // stages must be asked for in falling z, since one already passed returns at once.
        while (bike->transform()->position().z > z && Time::time() < until) {
            runtime.world().Frame(0.02f);
            const Vector3 p = bike->transform()->position();
            ride.highest = std::max(ride.highest, p.y);
            ride.crashed = ride.crashed || bike->isdead;
            // Looked up again each frame, because the plank may be gone by the end of its ride.
            // Both conditions must hold in the same frame, and the flag then stays set.
            if (MovementPhatta* m = plank())
                ride.plankCarried = ride.plankCarried || (m->ismovement && !bike->In_Air);
            ride.lastZ = p.z;
        }
    }
    MovementPhatta* plank() {
        auto planks = All<MovementPhatta>();
        return planks.empty() ? nullptr : planks.front();
    }
    EngineRuntime runtime;
    BikeController* bike = nullptr;
    Ride ride;
};

TEST_F(PropsTrack, EveryPropActsInOneRideWithTheThrottleHeld) {
    runtime.world().Frame(0.02f);
    // Pressed once and not released in this test, so the stages below are one continuous ride.
    _Input::instance->AccelerateDown();

    RideTo(M::wallZ - 3);
    int broken = 0;
    // Stones and fence share a component, so position tells them apart: z above fenceZ + 5 lies
    // more than 5 units before the fence. A body that is no longer kinematic has been knocked
    // loose.
    for (BreakableRegion* r : All<BreakableRegion>())
        if (!r->isWood && r->transform()->position().z > M::fenceZ + 5 &&
            !r->GetComponent<Rigidbody>()->isKinematic())
            ++broken;
    EXPECT_GE(broken, 6) << "wall stones knocked loose";

    // The plank count is also used as a length here, which puts the stop 3 units past a bridge of
    // one unit per plank.
    RideTo(M::bridgeZ - M::bridgePlanks - 3);
    int dropped = 0;
    for (BreakableRegion* r : All<BreakableRegion>())
        if (r->isWood && !r->GetComponent<Rigidbody>()->isKinematic()) ++dropped;
    EXPECT_EQ(dropped, static_cast<int>(M::bridgePlanks)) << "every bridge plank let go";
    // Has to be checked at this stage: the moving plank later lifts the same running maximum above
    // 20.
    EXPECT_LT(ride.highest, 2.0f) << "the planks threw the bike";
    EXPECT_FALSE(ride.crashed);

    RideTo(M::tntZ - 3);
    EXPECT_FALSE(GameObject::Find("rock slab")) << "the TNT took the slab away";
    EXPECT_TRUE(GameObject::Find("explosion"));

    RideTo(M::truckZ - 3);
    EXPECT_FALSE(GameObject::Find("truck")) << "the barrel blew the truck up";

    RideTo(M::gateZ - 2);
    // Open and still moving both pass, so the check does not depend on how far a door has got when
    // the bike is 2 units past it.
    for (DoorVert* d : All<DoorVert>())
        EXPECT_NE(d->phase(), SlidingDoor::Phase::Closed);
    RideTo(M::doorsZ - 2);
    for (DoorHori* d : All<DoorHori>())
        EXPECT_NE(d->phase(), SlidingDoor::Phase::Closed);

    RideTo(M::fireballZ - 20);
    EXPECT_FALSE(GameObject::Find("ice")) << "the ice fell and went";
    for (FireBallMovement* f : All<FireBallMovement>())
        EXPECT_FALSE(f->rigid && f->rigid->isKinematic()) << "knocked down";

    RideTo(M::plankZ);
    EXPECT_GT(All<LightingManagement>().front()->IsInvoking(&LightingManagement::FlashLight), 0);

    RideTo(M::plankZ - M::plankTravel - 5);
    EXPECT_GT(ride.highest, 20.0f) << "thrown up by the moving plank";
    EXPECT_TRUE(ride.plankCarried);
    MovementPhatta* m = plank();
    // Either outcome counts as the end of the plank's ride: the object is destroyed, or it is
    // still found but inactive.
    EXPECT_TRUE(m == nullptr || !m->gameObject()->activeInHierarchy()) << "the ride ends";

    RideTo(M::endZ + 10, 30);
    // RideTo stops at the first frame at or below endZ + 10, so a value under endZ + 11 means the
    // bike got there, and a larger one that the 30 seconds ran out first.
    EXPECT_LT(ride.lastZ, M::endZ + 11) << "reached the end";
    EXPECT_FALSE(ride.crashed);
}

}  // namespace
