/*
 * Checks scene loading by registering tiny builders and then looking their objects up by name.
 * Register ties a build index and a name to a function that creates the objects. LoadSceneNow
 * builds at once, LoadScene leaves the change to the end of the frame, and LoadSceneAsync returns
 * an operation whose progress can be followed and whose activation can be held back.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/core/behaviour.h"
#include "engine/core/world.h"

using namespace engine;

TEST(Scenes, LoadReplacesObjectsAtTheEndOfTheFrameWhileSurvivorsStay) {
    World world;
    auto& scenes = world.scenes();
    scenes.Register(0, "first", [] { GameObject::Create("a"); });
    scenes.Register(1, "second", [] { GameObject::Create("b"); });
    scenes.Register(2, "extra", [] { GameObject::Create("c"); });
    scenes.LoadSceneNow(0);
    GameObject* keeper = GameObject::Create("keeper");
    GameObject::Create("keeperChild", keeper->transform());
    // Called on the root only, yet its child has to survive the load too.
    DontDestroyOnLoad(keeper);
    EXPECT_EQ(scenes.activeSceneBuildIndex(), 0);

    scenes.LoadScene("second");
    EXPECT_NE(GameObject::Find("a"), nullptr);  // not before the frame ends
    world.Frame(0.01f);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    EXPECT_NE(GameObject::Find("b"), nullptr);
    EXPECT_NE(GameObject::Find("keeper/keeperChild"), nullptr);
    EXPECT_EQ(scenes.activeSceneBuildIndex(), 1);

    scenes.LoadScene(2, LoadSceneMode::Additive);
    world.Frame(0.01f);
    EXPECT_NE(GameObject::Find("b"), nullptr);
    EXPECT_NE(GameObject::Find("c"), nullptr);
    // An additive load keeps the objects already there and leaves the active scene index
    // unchanged.
    EXPECT_EQ(scenes.activeSceneBuildIndex(), 1);
}

TEST(Scenes, AsyncLoadReportsProgressAndWaitsForActivation) {
    World world;
    world.scenes().Register(3, "level", [] { GameObject::Create("level"); });
    auto op = world.scenes().LoadSceneAsync(3);
    op->allowSceneActivation = false;
    // Below any real progress, so the first comparison passes; after that, progress may stand
    // still but not fall.
    float last = -1;
    for (int i = 0; i < 6; ++i) {
        world.Frame(0.01f);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    // Loading stops at 0.9 while activation is held back, and nothing has been built yet.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(GameObject::Find("level"), nullptr);
    op->allowSceneActivation = true;
    world.Frame(0.01f);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(GameObject::Find("level"), nullptr);
}

TEST(Scenes, UnknownSceneLogsAndKeepsTheCurrentOne) {
    World world;
    LogCapture capture;
    log::SetStderr(false);
    world.scenes().Register(0, "only", [] { GameObject::Create("x"); });
    world.scenes().LoadSceneNow(0);
    world.scenes().LoadScene(9);
    world.scenes().LoadScene("missing");
    world.Frame(0.01f);
    log::SetStderr(true);
    // Neither bad request, by index or by name, throws or clears the scene; each just leaves a log
    // line.
    EXPECT_NE(GameObject::Find("x"), nullptr);
    EXPECT_TRUE(capture.Contains("Scene 9 couldn't be loaded"));
    EXPECT_TRUE(capture.Contains("'missing'"));
}
