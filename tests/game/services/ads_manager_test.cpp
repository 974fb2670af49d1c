/*
 * Checks how the advertising manager chooses which waiting request a watched video pays, and which
 * screen's notice appears when there is no video. The manager knows the screens only through
 * callbacks registered per request, so the tests register small functions that look at a flag and
 * record the call. A test opens a scene, raises flags, calls the manager and compares the record
 * with what was expected. Flags, records and registrations are shared by the whole process, so the
 * fixture resets the first two before each test and removes the callbacks after it. The last tests
 * cover the time scale out of focus and the single manager across scene changes.
 */
#include "game/services/ads_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kBranches = static_cast<int>(RewardBranch::kCount);
constexpr int kNotices = static_cast<int>(NoVideoNotice::kCount);

// Stand-ins for the screens' flags: each branch clears its own flag and records that it paid.
std::array<bool, kBranches> pending;
// Kept in the order of payment, so comparing it also checks which branch was paid first.
std::vector<RewardBranch> paid;
std::array<bool, kNotices> requested;
std::vector<NoVideoNotice> shown;

// The branch is a template parameter because the callbacks are registered as plain function
// pointers, which cannot carry it as data; each branch thus gets a function of its own. False
// means nothing was waiting here, and the flag and the record stay untouched.
template <RewardBranch B>
bool Grant() {
    bool& flag = pending[static_cast<int>(B)];
    if (!flag) return false;
    flag = false;
    paid.push_back(B);
    return true;
}

// Unlike Grant it leaves its flag set, so a test with several cases has to clear the requests
// itself.
template <NoVideoNotice N>
bool Notice() {
    if (!requested[static_cast<int>(N)]) return false;
    shown.push_back(N);
    return true;
}

// The fold over the comma operator turns the sequence 0 to kBranches - 1 into one registration per
// branch, so a branch added to the enum before kCount is covered without a change here.
template <int... I>
void RegisterAll(std::integer_sequence<int, I...>) {
    (_ads_manager::SetRewardBranch(static_cast<RewardBranch>(I),
                                   &Grant<static_cast<RewardBranch>(I)>),
     ...);
}

class AdsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pending = {};
        requested = {};
        paid.clear();
        shown.clear();
        RegisterAll(std::make_integer_sequence<int, kBranches>{});
        _ads_manager::SetNoVideoNotice(NoVideoNotice::menuExtras,
                                       &Notice<NoVideoNotice::menuExtras>);
        _ads_manager::SetNoVideoNotice(NoVideoNotice::completeScreen,
                                       &Notice<NoVideoNotice::completeScreen>);
        _ads_manager::SetNoVideoNotice(NoVideoNotice::failScreen,
                                       &Notice<NoVideoNotice::failScreen>);
        // Both scenes bring a manager of their own, so that opening one after the other puts the
        // single-instance rule to work.
        for (int index : {1, 4})
            world.scenes().Register(index, "scene" + std::to_string(index), [] {
                GameObject::Create("Ads")->AddComponent<_ads_manager>();
            });
    }
    void TearDown() override {
        for (int b = 0; b < kBranches; ++b)
            _ads_manager::SetRewardBranch(static_cast<RewardBranch>(b), nullptr);
        for (int n = 0; n < kNotices; ++n)
            _ads_manager::SetNoVideoNotice(static_cast<NoVideoNotice>(n), nullptr);
    }
    // Returns the current instance, which after an earlier load may be the surviving manager and
    // not the one this scene created.
    _ads_manager* Open(int scene) {
        world.scenes().LoadSceneNow(scene);
        return _ads_manager::Instance();
    }
    // Only raises flags; a case that needs the others down must clear pending first.
    static void Set(const std::vector<RewardBranch>& flags) {
        for (RewardBranch b : flags)
            pending[static_cast<int>(b)] = true;
    }

    World world;
};

}  // namespace

TEST_F(AdsManagerTest, AVideoPaysTheFirstPendingRequestOfItsSceneAndKeepsTheRest) {
    using B = RewardBranch;
    struct Case {
        int scene;
        std::vector<B> set, expectPaid, expectLeft;
    };
    // Take the level case with rematch, doubler and revive set: the doubler is paid and shuts out
    // the rematch, then the revive is paid as well, so paid holds doubler and revive in that order
    // and the rematch flag stays up.
    const Case cases[] = {
        // A rider-character video closed early, then a free-cash video: the cash comes first.
        {1,
         {B::isWatchVideoGetFreeCharacter, B::addCash},
         {B::addCash},
         {B::isWatchVideoGetFreeCharacter}},
        {1,
         {B::isWatchVideoGetFreeCharacterCustom, B::isNotEnoughCashPanel},
         {B::isNotEnoughCashPanel},
         {B::isWatchVideoGetFreeCharacterCustom}},
        // Level requests mean nothing in the menu.
        {1, {B::isRevive}, {}, {B::isRevive}},
        // In a level the doubler wins over the rematch; the revive is granted besides.
        {4,
         {B::isFreeRematch, B::isCashDoublerClicked, B::isRevive},
         {B::isCashDoublerClicked, B::isRevive},
         {B::isFreeRematch}},
        {4, {B::isFreeRematch}, {B::isFreeRematch}, {}},
        // The failed screen's revive wins over its skip.
        {4, {B::failScreenSkip, B::failScreenRevive}, {B::failScreenRevive}, {B::failScreenSkip}},
        {4, {B::failScreenSkip}, {B::failScreenSkip}, {}},
        {4, {B::addCash}, {}, {B::addCash}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scene " << c.scene << ", first flag " << static_cast<int>(c.set.front()));
        pending = {};
        paid.clear();
        _ads_manager* ads = Open(c.scene);
        ASSERT_NE(ads, nullptr);
        Set(c.set);
        ads->GetReward();  // what a video watched to the end calls
        // An exact comparison: a branch paid out of turn or twice fails it as much as a missing
        // one.
        EXPECT_EQ(paid, c.expectPaid);
        std::array<bool, kBranches> left{};
        for (B b : c.expectLeft)
            left[static_cast<int>(b)] = true;
        // Compares the flags of all branches, so one cleared by mistake shows up even if the case
        // does not name it.
        EXPECT_EQ(pending, left);
    }
}

TEST_F(AdsManagerTest, TheNoVideoNoticeBelongsToThePendingRequest) {
    struct Case {
        int scene;
        std::vector<NoVideoNotice> requests;
        std::vector<NoVideoNotice> expect;
    };
    using N = NoVideoNotice;
    // In the level the complete screen goes before the fail screen, and a menu request left over
    // there shows nothing.
    const Case cases[] = {
        {1, {N::menuExtras, N::failScreen}, {N::menuExtras}},
        {4, {N::completeScreen, N::failScreen}, {N::completeScreen}},
        {4, {N::failScreen}, {N::failScreen}},
        {4, {N::menuExtras}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene);
        requested = {};
        shown.clear();
        for (N n : c.requests)
            requested[static_cast<int>(n)] = true;
        Open(c.scene)->NoVideoAvailble();
        EXPECT_EQ(shown, c.expect);
    }
}

TEST_F(AdsManagerTest, OutOfFocusTheGameCrawlsAndResumesAtItsOwnScale) {
    _ads_manager* ads = Open(4);
    // A scale other than 1, so that resuming at a fixed normal speed would not pass.
    Time::SetTimeScale(0.5f);
    ads->OnApplicationFocus(false);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
    ads->OnApplicationFocus(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(AdsManagerTest, OneManagerSurvivesSceneChanges) {
    // Tests false once its object is destroyed, which shows that it is the first manager that
    // lives on.
    Ref<_ads_manager> first(Open(1));
    world.scenes().LoadScene(4);  // brings a second manager along
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_TRUE(first);
    EXPECT_EQ(_ads_manager::Instance(), first.get());
    // Counted by object name, because the instance pointer alone would not reveal a second manager
    // left in the world.
    int managers = 0;
    for (const auto& o : world.objects())
        managers += o->name() == "Ads";
    EXPECT_EQ(managers, 1);
}
