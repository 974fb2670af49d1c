// The frame loops call only the behaviours whose class has a FixedUpdate / Update / LateUpdate
// of its own; these tests pin that every overrider is still reached, through any depth of
// inheritance, in creation order, while others come and go during the loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

struct Noting : Behaviour {
    Journal* journal;
    explicit Noting(Journal* j) : journal(j) {}
    void Note(const char* what) { journal->push_back(name() + ":" + what); }
};

struct Silent : Noting {  // overrides no frame callback
    using Noting::Noting;
};
struct Updates : Noting {
    using Noting::Noting;
    void Update() override { Note("Update"); }
};
// Inherits Update and adds LateUpdate: both must be called.
struct UpdatesLate : Updates {
    using Updates::Updates;
    void LateUpdate() override { Note("LateUpdate"); }
};
// Overrides through an intermediate class that overrides nothing.
struct FixedOnly : Silent {
    using Silent::Silent;
    void FixedUpdate() override { Note("FixedUpdate"); }
};
// An override that calls the empty base first still counts as an override.
struct CallsBase : Noting {
    using Noting::Noting;
    void Update() override {
        Behaviour::Update();
        Note("Update");
    }
};

}  // namespace

TEST(FrameCallbacks, OverridersAreCalledInCreationOrderAcrossInheritance) {
    Journal j;
    World world;
    GameObject::Create("a")->AddComponent<UpdatesLate>(&j);
    GameObject::Create("s")->AddComponent<Silent>(&j);
    GameObject::Create("f")->AddComponent<FixedOnly>(&j);
    GameObject::Create("b")->AddComponent<Updates>(&j);
    GameObject::Create("c")->AddComponent<CallsBase>(&j);
    GameObject::Create("d")->AddComponent<UpdatesLate>(&j);
    world.Frame(0.02f);
    EXPECT_EQ(j, (Journal{"f:FixedUpdate", "a:Update", "b:Update", "c:Update", "d:Update",
                          "a:LateUpdate", "d:LateUpdate"}));
}

namespace {

// During its Update, disables, enables, destroys or adds others, by name.
struct Meddler : Noting {
    using Noting::Noting;
    std::vector<Behaviour*> disable, enable, destroy;
    GameObject* spawnOn = nullptr;
    void Update() override {
        Note("Update");
        for (Behaviour* b : disable)
            b->SetEnabled(false);
        for (Behaviour* b : enable)
            b->SetEnabled(true);
        for (Behaviour* b : destroy)
            engine::Destroy(b->gameObject());
        if (spawnOn) spawnOn->AddComponent<UpdatesLate>(journal);
        disable.clear();
        enable.clear();
        destroy.clear();
        spawnOn = nullptr;
    }
};

}  // namespace

TEST(FrameCallbacks, ChangesDuringTheLoopKeepWorking) {
    Journal j;
    World world;
    auto* early = GameObject::Create("early")->AddComponent<UpdatesLate>(&j);
    auto* m = GameObject::Create("m")->AddComponent<Meddler>(&j);
    auto* late = GameObject::Create("late")->AddComponent<UpdatesLate>(&j);
    auto* gone = GameObject::Create("gone")->AddComponent<Updates>(&j);
    auto* off = GameObject::Create("off")->AddComponent<Updates>(&j);
    off->SetEnabled(false);
    GameObject* spawner = GameObject::Create("new");
    world.Frame(0.01f);  // everyone starts
    j.clear();

    // Disabled or destroyed later in the same loop: not called. Added now: waits for its Start.
    m->disable = {late};
    m->destroy = {gone};
    m->spawnOn = spawner;
    world.Frame(0.01f);
    EXPECT_EQ(j, (Journal{"early:Update", "m:Update", "early:LateUpdate"}));
    j.clear();

    // The next frame the new one runs. Enabled during the loop: one that has started runs at its
    // turn, one that never started waits for its Start.
    m->enable = {late, off};
    world.Frame(0.01f);
    EXPECT_EQ(j, (Journal{"early:Update", "m:Update", "late:Update", "new:Update",
                          "early:LateUpdate", "late:LateUpdate", "new:LateUpdate"}));
    j.clear();

    // Removing a behaviour in front of the others does not shift anyone out of their turn.
    m->destroy = {early};
    world.Frame(0.01f);
    world.Frame(0.01f);
    EXPECT_EQ(j, (Journal{"early:Update", "m:Update", "late:Update", "off:Update", "new:Update",
                          "late:LateUpdate", "new:LateUpdate",  //
                          "m:Update", "late:Update", "off:Update", "new:Update", "late:LateUpdate",
                          "new:LateUpdate"}));
}

namespace {

// Builds the next scene at once from inside its Update (it survives loads).
struct LoadsNow : Noting {
    using Noting::Noting;
    bool load = false;
    void Update() override {
        Note("Update");
        if (!load) return;
        load = false;
        gameObject()->world().scenes().LoadSceneNow(1);
    }
};

}  // namespace

TEST(FrameCallbacks, SceneBuiltDuringTheLoopEndsTheOldOnesTurns) {
    Journal j;
    World world;
    world.scenes().Register(0, "first", [&] {
        for (const char* name : {"a", "b", "c"})
            GameObject::Create(name)->AddComponent<UpdatesLate>(&j);
    });
    world.scenes().Register(1, "second", [&] {
        for (const char* name : {"x", "y"})
            GameObject::Create(name)->AddComponent<UpdatesLate>(&j);
    });
    GameObject* keeper = GameObject::Create("k");
    world.DontDestroyOnLoad(keeper);
    auto* k = keeper->AddComponent<LoadsNow>(&j);
    world.scenes().LoadSceneNow(0);
    world.Frame(0.01f);
    j.clear();

    k->load = true;  // a, b and c go in the middle of the Update loop; x and y wait for Start
    world.Frame(0.01f);
    world.Frame(0.01f);
    EXPECT_EQ(j, (Journal{"k:Update",  //
                          "k:Update", "x:Update", "y:Update", "x:LateUpdate", "y:LateUpdate"}));
}
