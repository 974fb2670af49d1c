#pragma once
// Scenes are built by code: a builder registered under a build index and a name creates the
// scene's objects. Loading replaces the active scene at the end of the frame (objects marked to
// survive stay), or adds a scene to it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous load; the scene is built at the end of a later frame.
struct AsyncOperation {
    float progress = 0;  // 0..1; 0.9 while waiting for activation, as the engine reports
    bool isDone = false;
    bool allowSceneActivation = true;
};

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
    std::function<void()> build;
};

class SceneManager {
  public:
    explicit SceneManager(World& world) : world_(world) {}

    void Register(int buildIndex, std::string name, std::function<void()> build);
    bool HasScene(int buildIndex) const;
    bool HasScene(const std::string& name) const;
    // The build index of the scene registered as `name`; -1 when there is none.
    int BuildIndexOf(const std::string& name) const;

    // Queued; applied at the end of the frame. Unknown scenes log one line and do nothing.
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Builds a scene at once (start-up and tests).
    void LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

    int activeSceneBuildIndex() const { return activeBuildIndex_; }
    const std::string& activeSceneName() const;
    // Number of scenes built so far (each build gets a fresh handle).
    int loadedCount() const { return loads_; }

    // Called by the world at the end of every frame.
    void ApplyPending();

  private:
    struct Pending {
        const SceneInfo* scene;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        int framesWaited = 0;
    };
    const SceneInfo* FindScene(int buildIndex) const;
    const SceneInfo* FindScene(const std::string& name) const;
    void Queue(const SceneInfo* scene, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op,
               const std::string& what);
    void Build(const SceneInfo& scene, LoadSceneMode mode);

    World& world_;
    std::vector<SceneInfo> scenes_;
    std::vector<Pending> pending_;
    int activeBuildIndex_ = -1;
    int loads_ = 0;
};

// Engine-style statics acting on the current world.
namespace Scenes {
void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
int ActiveBuildIndex();
}  // namespace Scenes

}  // namespace engine
