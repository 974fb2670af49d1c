/*
 * Keeps the list of buildable scenes and loads them through a queue that the world works off near
 * the end of a frame. The LoadScene calls look a scene up and queue it; ApplyPending decides which
 * loads are ripe and passes them to Build, which clears the old scene for a Single load, runs the
 * builder and wakes the new objects. LoadSceneNow goes straight to Build, so the old scene is
 * destroyed inside the caller's own call.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/world.h"

namespace engine {

void SceneManager::Register(int buildIndex, std::string name, std::function<void()> build) {
    scenes_.push_back({buildIndex, std::move(name), std::move(build)});
}

// The first match wins, as Register accepts duplicates. The pointer is into scenes_ and a queued
// load keeps it, so the entry must stay in place until the load is applied.
const SceneInfo* SceneManager::FindScene(int buildIndex) const {
    for (const auto& s : scenes_)
        if (s.buildIndex == buildIndex) return &s;
    return nullptr;
}

const SceneInfo* SceneManager::FindScene(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

bool SceneManager::HasScene(int buildIndex) const {
    return FindScene(buildIndex) != nullptr;
}
bool SceneManager::HasScene(const std::string& name) const {
    return FindScene(name) != nullptr;
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    const SceneInfo* s = FindScene(name);
    return s ? s->buildIndex : -1;
}

const std::string& SceneManager::activeSceneName() const {
    // Returned by reference, so the fallback must outlive the call.
    static const std::string none;
    const SceneInfo* s = FindScene(activeBuildIndex_);
    return s ? s->name : none;
}

void SceneManager::Queue(const SceneInfo* scene, LoadSceneMode mode,
                         std::shared_ptr<AsyncOperation> op, const std::string& what) {
    if (!scene) {
        Log("Scene " + what + " couldn't be loaded because it has not been added to the build");
        // Marked done at once, so code waiting on the operation does not wait forever for a scene
        // that is not there.
        if (op) op->isDone = true;
        return;
    }
    pending_.push_back({scene, mode, std::move(op), 0});
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    Queue(FindScene(buildIndex), mode, nullptr, std::to_string(buildIndex));
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Queue(FindScene(name), mode, nullptr, "'" + name + "'");
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    Queue(FindScene(buildIndex), mode, op, std::to_string(buildIndex));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    Queue(FindScene(name), mode, op, "'" + name + "'");
    return op;
}

void SceneManager::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
    const SceneInfo* s = FindScene(buildIndex);
    if (!s) {
        Log("Scene " + std::to_string(buildIndex) +
            " couldn't be loaded because it has not been added to the build");
        return;
    }
    Build(*s, mode);
}

void SceneManager::ApplyPending() {
    if (pending_.empty()) return;
    // Take the queue first: a scene builder may itself queue a load for a later frame.
    std::vector<Pending> now;
    std::vector<Pending> later;
    for (auto& p : pending_) {
        if (p.op) {
            // Asynchronous loads report progress over a few frames, then wait for activation.
            ++p.framesWaited;
            // Passes 1, 2 and 3 report 0.3, 0.6 and 0.9, so a load is built on the third pass at
            // the earliest and stays at 0.9 until activation is allowed.
            p.op->progress = std::min(0.9f, 0.3f * static_cast<float>(p.framesWaited));
            if (p.op->progress < 0.9f || !p.op->allowSceneActivation) {
                later.push_back(p);
                continue;
            }
        }
        now.push_back(p);
    }
    pending_ = std::move(later);
    for (auto& p : now) {
        Build(*p.scene, p.mode);
        if (p.op) {
            p.op->progress = 1.0f;
            p.op->isDone = true;
        }
    }
}

void SceneManager::Build(const SceneInfo& scene, LoadSceneMode mode) {
    const int handle = ++loads_;
    const int previousActive = world_.activeSceneHandle();
    if (mode == LoadSceneMode::Single) {
        // The callbacks of the old scene run here, before anything of the new one exists.
        world_.DestroySceneObjects(0, true);
        activeBuildIndex_ = scene.buildIndex;
    }
    // Objects made without a parent take this handle as their scene, so it is set before the
    // builder runs and put back after an additive load.
    world_.SetActiveSceneHandle(handle);
    // Awake waits for the end of the batch, when the whole scene exists and its objects can find
    // each other.
    world_.BeginBatch();
    world_.Guard(nullptr, ("building scene " + scene.name).c_str(), [&] { scene.build(); });
    world_.EndBatch();
    world_.NotifySceneBuilt();
    if (mode == LoadSceneMode::Additive) world_.SetActiveSceneHandle(previousActive);
}

namespace Scenes {
void LoadScene(int buildIndex, LoadSceneMode mode) {
    World::Current().scenes().LoadScene(buildIndex, mode);
}
void LoadScene(const std::string& name, LoadSceneMode mode) {
    World::Current().scenes().LoadScene(name, mode);
}
int ActiveBuildIndex() {
    return World::Current().scenes().activeSceneBuildIndex();
}
}  // namespace Scenes

}  // namespace engine
