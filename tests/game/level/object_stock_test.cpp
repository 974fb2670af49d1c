// Copies of a template made while a level loads and handed out during the ride.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/run/engine_runtime.h"
#include "game/level/object_stock.h"
#include "tests/support/allocation_counter.h"

namespace game {
namespace {

using engine::GameObject;

class ObjectStockTest : public ::testing::Test {
  protected:
    // A spark effect, as the run's explosion is one: a particle system that plays when enabled.
    ObjectTemplate Sparks() {
        return [this] {
            ++built;
            GameObject* o = GameObject::Create("sparks");
            o->AddComponent<engine::ParticleSystem>()->maxParticles = 200;
            return o;
        };
    }
    engine::EngineRuntime runtime;
    int built = 0;
};

TEST_F(ObjectStockTest, CopiesAreMadeAtFillAndHandedOutInactiveUntilNoneIsLeft) {
    GameObject* hud = GameObject::Create("hud");
    ObjectStock stock;
    stock.Fill(Sparks(), 3, hud->transform());
    EXPECT_EQ(built, 3);
    EXPECT_EQ(stock.ready(), 3);
    EXPECT_GE(hud->transform()->children().capacity(), 3u) << "room to parent every copy";
    GameObject* first = stock.Take();
    GameObject* second = stock.Take();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->activeSelf());
    // The copy woke at Fill: its buffer is there before it first plays.
    const auto* sparks = first->GetComponent<engine::ParticleSystem>();
    EXPECT_GE(sparks->particles().capacity(), 200u);
    EXPECT_FALSE(sparks->isPlaying());

    // A copy destroyed with its scene is passed over; then the stock is empty.
    engine::Destroy(second);
    GameObject* third = stock.Take();
    ASSERT_NE(third, nullptr);
    engine::Destroy(third);
    runtime.world().Frame(0.02f);
    EXPECT_EQ(stock.ready(), 0);
    EXPECT_EQ(stock.Take(), nullptr);
    EXPECT_EQ(built, 3) << "taking never builds";
}

TEST_F(ObjectStockTest, ACopyTakenPlacedAndShownAllocatesNothing) {
    if (!allocation_counter::kAvailable)
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    GameObject* hud = GameObject::Create("hud");
    ObjectStock stock;
    stock.Fill(Sparks(), 2, hud->transform());
    runtime.world().Frame(0.02f);
    allocation_counter::Start();
    GameObject* copy = stock.Take();
    copy->transform()->SetParent(hud->transform(), false);
    copy->SetActive(true);
    runtime.world().Frame(0.02f);
    const long allocations = allocation_counter::Stop();
    EXPECT_EQ(allocations, 0);
    EXPECT_TRUE(copy->GetComponent<engine::ParticleSystem>()->isPlaying());
}

TEST_F(ObjectStockTest, NothingIsMadeWithoutATemplateOrACount) {
    ObjectStock stock;
    stock.Fill(ObjectTemplate(), 4);
    stock.Fill(Sparks(), 0);
    EXPECT_EQ(built, 0);
    EXPECT_EQ(stock.Take(), nullptr);
}

}  // namespace
}  // namespace game
