/*
 * Checks an opponent bike on the test track against the player's bike: when it rides, who wears
 * the crown, when it leaves, what its name plate shows and how its rider poses. The fixture stores
 * the rival's name, places the finish and then builds the bike, so the bike finds both when it
 * starts. PositionManager compares the two distances to the finish and passes the standing to the
 * bike's controller and the crowns. The run's isStart and isWin flags gate the rest: no drive
 * before the start, no change of crowns after the win.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/prefs.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/bike/rider_ik.h"
#include "game/bike/wheel.h"
#include "game/multiplayer/countries.h"
#include "game/multiplayer/find_multi_player.h"
#include "game/opponents/ai_bike_controller.h"
#include "game/opponents/ai_input.h"
#include "game/opponents/ai_rider_ik.h"
#include "game/opponents/opponent_badge.h"
#include "game/opponents/opponent_bike_templates.h"
#include "game/opponents/opponent_identity.h"
#include "game/opponents/position_manager.h"
#include "game/services/ads_manager.h"
#include "tests/game/level/run_fixture.h"

using namespace engine;
using namespace game;

namespace {

// The test track with the player's bike standing at the start, a finish line far down the
// track and an opponent bike beside the player, before the countdown has ended.
class OpponentOnTrack : public test::TrackRunTest {
  protected:
    // The track runs towards negative z, so a smaller z is nearer the finish.
    static constexpr float kFinishZ = -300;

    void SetUp() override {
        test::TrackRunTest::SetUp();
        // Holds the race in the state before the countdown's end. Tests that need a moving
        // opponent raise the flag themselves.
        run->isStart = false;
        Prefs::SetString(findMultiPlayer::kAIName, "Kestrel");
        finish = GameObject::Create("finish line");
        finish->SetTag("Finish");
        finish->transform()->SetPosition({0, 1, kFinishZ});
        finish->AddComponent<BoxCollider>()->SetIsTrigger(true);
        // The opponent stands 1.2 to the side of the player's start, clear of the other bike, and
        // is turned by 180 degrees to face down the track.
        GameObject* o = BuildOpponentBike(0, kTestTrackStart + Vector3(1.2f, 0, 0),
                                          Quaternion::Euler(0, 180, 0));
        opponent = o->GetComponent<AIBikeController>();
        standing = o->GetComponentInChildren<PositionManager>();
        ASSERT_TRUE(opponent && standing);
        Run(0.2f);
    }
    // Puts the opponent at z (on the flat), at rest.
    void PlaceOpponent(float z) {
        // Moves the transform and the body together, since the physics would otherwise go on from
        // the body's old place. The speed is cleared so that the bike does not carry its former
        // motion into the next check.
        Rigidbody* body = opponent->rgdbdy.get();
        const Vector3 at{1.2f, kTestTrackStart.y, z};
        opponent->transform()->SetPosition(at);
        body->SetPosition(at);
        body->SetVelocity(Vector3::zero());
    }
    // The player's bike has a list of crown objects and counts as crowned if one of them is
    // active. Empty entries are skipped. The opponent has a single one.
    bool PlayerCrownShown() const {
        for (const auto& c : bike->crownObject)
            if (c && c->activeSelf()) return true;
        return false;
    }
    bool OpponentCrownShown() const { return opponent->crownObject->activeSelf(); }

    GameObject* finish = nullptr;
    AIBikeController* opponent = nullptr;
    PositionManager* standing = nullptr;
};

}  // namespace

TEST_F(OpponentOnTrack, WaitsOnItsWheelsUntilTheCountdownEndsThenRidesAtTheRubberBandsForce) {
    const float z = opponent->transform()->position().z;
    Run(1.0f);
    EXPECT_TRUE(opponent->input->forward);  // the throttle is held all along
    EXPECT_TRUE(opponent->Rear_wheel->grounded);
    EXPECT_NEAR(opponent->transform()->position().z, z, 0.05f);
    // The throttle is held but gives no torque before the start, so it is the drive that is
    // blocked and not the input.
    EXPECT_EQ(opponent->Rear_wheel->motor_torque, 0);

    run->isStart = true;
    Run(3.0f);
    // Off down the track, on the force the table gives it, no faster than its top speed.
    EXPECT_LT(opponent->transform()->position().z, z - 10);
    // The 5 percent allow for a brief overshoot of the limit.
    EXPECT_LE(opponent->rgdbdy->velocity().magnitude(), opponent->maxVelocityMagnitude * 1.05f);
    EXPECT_FALSE(opponent->isdead);
    EXPECT_GT(opponent->distanceFromPlayer, 10);
    EXPECT_EQ(opponent->isLeadingPlayer, 1);
    // The rubber band picks one of three forces by the state of the race. Which one applies at
    // this moment depends on the gap, so the test accepts each of them.
    EXPECT_TRUE(opponent->motortorque == 30000 || opponent->motortorque == 20000 ||
                opponent->motortorque == 38000)
        << opponent->motortorque;
}

TEST_F(OpponentOnTrack, TheCrownGoesToWhoeverIsNearerTheFinishUntilTheLevelIsWon) {
    struct Step {
        float opponentZ;
        bool won;
        int leading;
        bool opponentCrown, playerCrown;
    };
    run->isStart = true;
    const float playerZ = bike->transform()->position().z;
    // The order matters, as each step starts from the crowns left by the one before. In the last
    // step the opponent is behind, so isLeadingPlayer falls to 0, yet it keeps the crown gained in
    // the third step because the win froze the crowns.
    const Step steps[] = {
        {playerZ - 20, false, 1, true, false},  // ahead
        {playerZ + 20, false, 0, false, true},  // behind
        {playerZ - 20, false, 1, true, false},  // ahead again
        {playerZ + 20, true, 0, true, false},   // behind, but the level is won: crowns stay
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "opponent at " << s.opponentZ << (s.won ? " won" : ""));
        run->isWin = s.won;
        PlaceOpponent(s.opponentZ);
        Run(0.1f);
        EXPECT_EQ(opponent->isLeadingPlayer, s.leading);
        EXPECT_EQ(OpponentCrownShown(), s.opponentCrown);
        EXPECT_EQ(PlayerCrownShown(), s.playerCrown);
    }
}

TEST_F(OpponentOnTrack, EqualDistancesToTheFinishCountAsThePlayerLeading) {
    // Side by side: the same straight-line distance to the finish.
    opponent->transform()->SetPosition(bike->transform()->position());
    // Called directly instead of running a frame, so that the physics cannot push the two
    // overlapping bikes apart before the distances are compared.
    standing->Update();
    EXPECT_FLOAT_EQ(standing->distanceFromFinishLine, standing->playerDistanceFromFinishLine);
    EXPECT_EQ(opponent->isLeadingPlayer, 0);
}

TEST_F(OpponentOnTrack, IsSwitchedOffOneSecondAfterReachingTheFinish) {
    OpponentBadge* badge = opponent->GetComponent<OpponentBadge>();
    ASSERT_NE(badge, nullptr);
    // The trigger is entered by hand, which spares the ride to the finish and fixes the moment
    // from which the second is counted: 0.98 s is just before it and 1.02 s just after.
    standing->OnTriggerEnter(*finish->GetComponent<Collider>());
    EXPECT_TRUE(standing->finished);
    Run(0.98f);
    EXPECT_TRUE(opponent->gameObject()->activeSelf());
    EXPECT_TRUE(badge->canvas->activeSelf());
    Run(0.04f);
    EXPECT_FALSE(opponent->gameObject()->activeSelf());
    EXPECT_FALSE(badge->canvas->activeSelf());  // its name plate goes with it
}

TEST_F(OpponentOnTrack, ShowsTheStoredNameAndTheCountrysFlagOnlyWithNetwork) {
    ASSERT_TRUE(opponent->nameText && opponent->flagImage);
    EXPECT_EQ(opponent->nameText->text(), "Kestrel");
    EXPECT_FALSE(opponent->flagImage->gameObject()->activeSelf());  // no network here

    // The country and the connection are set before the second bike is built, so that it starts
    // with network. The first bike was built without and keeps its flag hidden.
    Prefs::SetInt(findMultiPlayer::kAICountryIndex, 3);
    auto* ads = GameObject::Create("ads")->AddComponent<_ads_manager>();
    ads->isUserHaveInternet = true;
    AIBikeController* online =
        BuildOpponentBike(1, kTestTrackStart + Vector3(-1.2f, 0, 0), Quaternion::Euler(0, 180, 0))
            ->GetComponent<AIBikeController>();
    Run(0.1f);
    EXPECT_EQ(online->nameText->text(), "Kestrel");
    EXPECT_TRUE(online->flagImage->gameObject()->activeSelf());
    EXPECT_EQ(online->flagImage->sprite, countries::CountryFlag(3));
}

TEST_F(OpponentOnTrack, ItsRiderPosesAfterTheWinButNotWhileThePlayersBikeIsDown) {
    AiRiderIK* rider = opponent->GetComponentInChildren<AiRiderIK>();
    RiderIK* playerRider = bike->riderIk.get();
    ASSERT_TRUE(rider && playerRider);
    run->isWin = true;
    // Both riders start from 0, so a change afterwards can only come from their own posing during
    // the run.
    rider->jointAngle = playerRider->jointAngle = 0;
    Run(0.5f);
    EXPECT_GT(rider->jointAngle, 5);        // leaning into the throttle
    EXPECT_EQ(playerRider->jointAngle, 0);  // the player's rider stops at the win
    bike->Death();
    // The angle reached at the moment of the fall. Half a second later it must be exactly the
    // same, so the pose is frozen and not eased back.
    const float held = rider->jointAngle;
    rider->jointAngle = held;
    Run(0.5f);
    EXPECT_EQ(rider->jointAngle, held);
    EXPECT_FALSE(rider->isRagdoll());  // the opponent never falls
}
