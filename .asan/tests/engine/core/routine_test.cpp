/*
 * Checks when coroutines resume, what ends them and how they wait for one another. Steps provides
 * the routines as members and starts them on itself; the world then resumes them as frames run. In
 * the first test the callbacks, the routine and a physics subsystem write to one log, which gives
 * a single timeline. The other tests count resumes or read results through pointers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/subsystem.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

struct Steps : Behaviour {
    std::vector<std::string> log;
    void Update() override { log.push_back("Update"); }
    void LateUpdate() override { log.push_back("LateUpdate"); }
    Routine EachKind() {
        log.push_back("begin");
        co_await NextFrame{};
        log.push_back("next frame");
        co_await WaitForFixedUpdate{};
        log.push_back("after physics");
        co_await WaitForEndOfFrame{};
        log.push_back("end of frame");
    }
    // Counts once when started and once for each resume; it has no end of its own, so something
    // outside must stop it.
    Routine Forever(int* counter) {
        for (;;) {
            ++*counter;
            co_await NextFrame{};
        }
    }
    Routine Child(int* done) {
        co_await WaitForSeconds{0.1f};
        *done = 1;
    }
    Routine Parent(int* childDone, int* parentSaw) {
        // Suspends until the child has finished, so the value read next is the child's result.
        co_await StartCoroutine(Child(childDone));
        *parentSaw = *childDone;
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("bad routine");
    }
};

struct PhysicsMark : Subsystem {
    std::vector<std::string>* log = nullptr;
    void FixedStep(float) override { log->push_back("physics"); }
};

}  // namespace

TEST(Routines, ResumeAtThePointOfTheFrameTheyAwait) {
    World world;
    auto* s = GameObject::Create("s")->AddComponent<Steps>();
    PhysicsMark physics;
    // Set before any frame runs, because FixedStep uses the pointer unchecked.
    physics.log = &s->log;
    world.AddSubsystem(&physics);
    // Gets Start and the first callbacks out of the way, so that the log below begins with the
    // routine.
    world.Frame(0.02f);
    s->log.clear();
    s->StartCoroutine(s->EachKind());  // runs at once up to its first await
    world.Frame(0.02f);
    world.Frame(0.02f);
    // NextFrame resumes between Update and LateUpdate. By then that frame's physics is over, so
    // WaitForFixedUpdate resumes after the second frame's step, and WaitForEndOfFrame after its
    // LateUpdate.
    std::vector<std::string> want = {"begin",      "physics",     "Update",        "next frame",
                                     "LateUpdate", "physics",     "after physics", "Update",
                                     "LateUpdate", "end of frame"};
    EXPECT_EQ(s->log, want);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST(Routines, StopDeactivateAndDestroyEndThem) {
    World world;
    auto* s = GameObject::Create("s")->AddComponent<Steps>();
    int a = 0, b = 0, c = 0;
    RoutineHandle ha = s->StartCoroutine(s->Forever(&a));
    s->StartCoroutine(s->Forever(&b));
    for (int i = 0; i < 3; ++i)
        world.Frame(0.02f);
    // One count at the start plus three frames.
    EXPECT_EQ(a, 4);
    s->StopCoroutine(ha);
    for (int i = 0; i < 3; ++i)
        world.Frame(0.02f);
    EXPECT_EQ(a, 4);
    // Stopping by handle ends that one routine only: b goes on to 1 + 6 = 7.
    EXPECT_EQ(b, 7);

    // Disabling the behaviour keeps routines; deactivating the object stops them.
    s->SetEnabled(false);
    world.Frame(0.02f);
    EXPECT_EQ(b, 8);
    s->gameObject()->SetActive(false);
    world.Frame(0.02f);
    EXPECT_EQ(b, 8);
    s->gameObject()->SetActive(true);
    EXPECT_FALSE(s->StartCoroutine(s->Forever(&c)) == RoutineHandle{});
    Destroy(s->gameObject());
    world.Frame(0.02f);  // destruction waits for the end of this frame: one more resume
    world.Frame(0.02f);
    // One count at the start and one in the frame that destroys the object; the second frame adds
    // none.
    EXPECT_EQ(c, 2);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST(Routines, AwaitAnotherRoutineAndSurviveExceptions) {
    World world;
    auto* s = GameObject::Create("s")->AddComponent<Steps>();
    int childDone = 0, parentSaw = -1;
    s->StartCoroutine(s->Parent(&childDone, &parentSaw));
    s->StartCoroutine(s->Throws());
    for (int i = 0; i < 10; ++i)
        world.Frame(0.02f);
    // -1 would mean the parent did not resume, 0 that it resumed before the child's 0.1 s wait was
    // over.
    EXPECT_EQ(parentSaw, 1);
    // The routine that threw is removed as well, without disturbing the others.
    EXPECT_EQ(world.routines().runningCount(), 0u);
}
