/*
 * Steps a World frame by frame and checks which callbacks a behaviour gets, and in what order,
 * from creation to teardown. Most tests attach a Recorder, run some frames and compare the whole
 * journal, so a surplus callback fails just like a missing or misplaced one. Clearing the journal
 * between steps isolates what a single step causes. Frame length matters: 0.02 s is one physics
 * step, so a first frame of 0.01 s brings no FixedUpdate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/behaviour.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Writes every callback it receives into a shared journal, prefixed with its object's name.
struct Recorder : Behaviour {
    // Borrowed from the test and used without a null check by every callback.
    std::vector<std::string>* journal;
    explicit Recorder(std::vector<std::string>* j) : journal(j) {}
    void Note(const char* what) { journal->push_back(name() + ":" + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // The flag picks the word, so the false sent before a first Start appears as Resume.
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
};

using Journal = std::vector<std::string>;

}  // namespace

TEST(Lifecycle, ActiveObjectRunsTheFullOrder) {
    Journal j;  // outlives the world, whose teardown still reports
    World world;
    GameObject::Create("a")->AddComponent<Recorder>(&j);
    // One full physics step long, which is why FixedUpdate is expected, ahead of Update.
    world.Frame(0.02f);
    Journal want = {"a:Awake",       "a:OnEnable", "a:Resume",    "a:Start",
                    "a:FixedUpdate", "a:Update",   "a:LateUpdate"};
    EXPECT_EQ(j, want);
}

TEST(Lifecycle, InactiveObjectWakesOnlyWhenActivated) {
    Journal j;  // outlives the world, whose teardown still reports
    World world;
    GameObject* o = GameObject::Create("a");
    o->SetActive(false);
    o->AddComponent<Recorder>(&j);
    world.Frame(0.02f);
    EXPECT_TRUE(j.empty());
    o->SetActive(true);
    // Both calls happen inside SetActive, with no frame in between; Resume and Start wait for the
    // next frame.
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable"}));
    j.clear();
    // The 0.02 s of the frame before was used up by its own step, so 0.01 s is too little for
    // another.
    world.Frame(0.01f);  // no physics step this frame
    EXPECT_EQ(j, (Journal{"a:Resume", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, ChildFollowsParentActivation) {
    Journal j;  // outlives the world, whose teardown still reports
    World world;
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>(&j);
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the child's own flag and ignores the parent; activeInHierarchy needs every
    // ancestor active too.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"c:Awake", "c:OnEnable"}));
    j.clear();
    parent->SetActive(false);
    // Deactivating the parent reaches the child at once, and the component is only disabled, not
    // destroyed.
    EXPECT_EQ(j, (Journal{"c:OnDisable"}));
}

TEST(Lifecycle, DisableAndReenableDoesNotRestart) {
    Journal j;  // outlives the world, whose teardown still reports
    World world;
    auto* r = GameObject::Create("a")->AddComponent<Recorder>(&j);
    world.Frame(0.01f);
    j.clear();
    r->SetEnabled(false);
    world.Frame(0.01f);
    r->SetEnabled(true);
    world.Frame(0.01f);
    // No second Awake or Start. FixedUpdate is missing because the one physics step falls in the
    // middle frame (0.01 + 0.01 = 0.02 s), while the behaviour is disabled.
    EXPECT_EQ(j, (Journal{"a:OnDisable", "a:OnEnable", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, DisabledBehaviourIsWokenButNotStarted) {
    Journal j;  // outlives the world, whose teardown still reports
    World world;
    GameObject* o = GameObject::Create("a");
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>(&j);
    // Disabled before the object first becomes active, so activation finds it already off.
    r->SetEnabled(false);
    o->SetActive(true);
    world.Frame(0.01f);
    // Awake depends only on the object being active; OnEnable, Resume, Start and Update also need
    // the behaviour enabled.
    EXPECT_EQ(j, (Journal{"a:Awake"}));
}

TEST(Lifecycle, DestroyedDuringItsOwnUpdateFinishesTheFrame) {
    struct SelfDestroyer : Recorder {
        using Recorder::Recorder;
        void Update() override {
            Recorder::Update();
            // Only marks the object: the method goes on running on a live instance, as the next
            // Note shows.
            Destroy(gameObject());
            Note("after Destroy");
        }
    };
    Journal j;  // outlives the world, whose teardown still reports
    World world;
    auto* b = GameObject::Create("a")->AddComponent<SelfDestroyer>(&j);
    Ref<Behaviour> ref(b);
    world.Frame(0.01f);
    // LateUpdate is absent: once marked, the object gets no more frame callbacks, just OnDisable
    // and OnDestroy when the frame ends.
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:Resume", "a:Start", "a:Update",
                          "a:after Destroy", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_FALSE(ref);
    j.clear();
    world.Frame(0.01f);
    EXPECT_TRUE(j.empty());
}

TEST(Lifecycle, SceneBatchWakesObjectsAfterAllExist) {
    struct Finder : Behaviour {
        bool sawOther = false;
        // Had this run as soon as the component was added, "second" would not exist yet and
        // sawOther would stay false.
        void Awake() override { sawOther = GameObject::Find("second") != nullptr; }
    };
    World world;
    world.BeginBatch();
    auto* f = GameObject::Create("first")->AddComponent<Finder>();
    GameObject::Create("second");
    // Releases the wake-ups held back since BeginBatch, so no frame is needed before the check.
    world.EndBatch();
    EXPECT_TRUE(f->sawOther);
}

TEST(Lifecycle, ExceptionInOneUpdateIsLoggedAndOthersRun) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    struct Counter : Behaviour {
        int updates = 0;
        void Update() override { ++updates; }
    };
    World world;
    LogCapture capture;
    // Keeps the expected errors out of the test output; the capture still receives them.
    log::SetStderr(false);
    GameObject::Create("bad")->AddComponent<Thrower>();
    auto* c = GameObject::Create("good")->AddComponent<Counter>();
    world.Frame(0.01f);
    world.Frame(0.01f);
    // Restored before the checks, because a failing ASSERT_EQ returns from the test at once and
    // would leave the output off for later tests.
    log::SetStderr(true);
    EXPECT_EQ(c->updates, 2);
    // One line for each frame: throwing does not disable the behaviour, so it is called and logged
    // again.
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0], "Exception in Update of bad: boom");
}

TEST(Lifecycle, PauseAndFocusReachActiveBehavioursOnly) {
    struct Listener : Behaviour {
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    };
    World world;
    auto* on = GameObject::Create("on")->AddComponent<Listener>();
    GameObject* offObject = GameObject::Create("off");
    auto* off = offObject->AddComponent<Listener>();
    world.Frame(0.01f);
    offObject->SetActive(false);
    world.SetApplicationFocused(false);
    world.SetApplicationPaused(true);
    // "resume" comes from the first frame; "blur" and "pause" are delivered inside the two calls
    // above, without another frame.
    EXPECT_EQ(on->seen, (std::vector<std::string>{"resume", "blur", "pause"}));
    EXPECT_EQ(off->seen, (std::vector<std::string>{"resume"}));
}

TEST(Lifecycle, WorldTeardownDestroysWithCallbacks) {
    Journal j;
    {
        World world;
        GameObject::Create("a")->AddComponent<Recorder>(&j);
        world.Frame(0.01f);
        j.clear();
    }
    // Leaving the inner block destroys the world, and that alone must send both callbacks; the
    // journal sits outside the block so it can still be read.
    EXPECT_EQ(j, (Journal{"a:OnDisable", "a:OnDestroy"}));
}
