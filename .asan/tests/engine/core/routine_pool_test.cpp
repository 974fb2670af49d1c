// A routine started again runs in the frame its last run left: no allocation once warm.
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "tests/support/allocation_counter.h"

namespace engine {
namespace {

class Burner : public Behaviour {
  public:
    // Counts completed runs, so the test can tell a finished routine from one still suspended.
    int finished = 0;
    Routine Burn() {
        co_await WaitForSeconds{0.1f};
        co_await NextFrame{};
        ++finished;
    }
};

TEST(RoutinePool, ARoutineStartedAgainAllocatesNothing) {
    if (!allocation_counter::kAvailable)
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    World world;
    auto* burner = GameObject::Create("bike")->AddComponent<Burner>();
    world.Frame(0.02f);
    // Ten frames make 0.2 s, enough for the 0.1 s wait and the extra frame after it, so each call
    // ends with its routine done.
    auto burn = [&] {
        burner->StartCoroutine(burner->Burn());
        for (int i = 0; i < 10; ++i)
            world.Frame(0.02f);
    };
    burn();
    // The warm-up run must have ended, or there would be no coroutine frame to reuse once counting
    // starts.
    ASSERT_EQ(burner->finished, 1);
    allocation_counter::Start();
    burn();
    burn();
    EXPECT_EQ(allocation_counter::Stop(), 0);
    EXPECT_EQ(burner->finished, 3);
}

}  // namespace
}  // namespace engine
