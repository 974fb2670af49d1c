#pragma once
// The downloadable environments of the run: one container per launch (it survives scene
// changes) that knows whether the lava, snow and city content is on the device, fetches it in
// the background after launch (lava, then snow, then city, each stage once the one before is in)
// and keeps each stage's request so the download panels can show its progress.
//
// Content stored by an earlier launch and still passing its check counts as present from the
// start, network or not; the background chain then only fetches what is missing or damaged.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/platform/content_service.h"

namespace game {

struct PrefrencesManager;

class ContentDataContainer : public engine::Behaviour {
  public:
    static constexpr float kMemoryGateDelay = 8.0f;
    static constexpr float kChainDelay = 2.0f;
    static constexpr float kStatusReadDelay = 0.2f;
    // The snow and city stages want more of the device than the lava.
    static constexpr int kMoreStagesAvailableMb = 600;
    static constexpr int kMoreStagesTotalMb = 2500;

    // The memory gate has run and the device may download (false until then).
    static inline bool canDownloadData = false;

    ContentDataContainer();

    // Content keys (from the service settings).
    std::string lavaScene, snowScene, cityScene;
    std::vector<std::string> group1Levels, group2Levels, cityLevels;
    // Each stage's request: it stands for the scenery and every level of the environment.
    std::shared_ptr<engine::ContentRequest> levelGroupsHandleLava, levelGroupsHandleSnow,
        levelGroupsHandleCity;
    bool isLavaLoaded = false, isSnowLoaded = false, isCityLoaded = false;
    bool isUserHaveInternet = false;
    PrefrencesManager* maanager;

    // The container of this launch; null before one was created.
    static ContentDataContainer* Instance();
    // Whether environment 1 (lava), 2 (snow) or 3 (city) is present; the desert always is.
    static bool EnvironmentPresent(int environment);
    // The device has the memory for the snow and city stages.
    static bool MemoryForMoreStages();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Starts the download chain from the beginning (initialisation, then the lava stage).
    void LoadThingOnAWake();
    // The memory gate, 8 s after start-up.
    void CheckForMemeory();

    // The keys of an environment's scenery and levels (empty for the desert and others).
    const std::string& SceneKeyOf(int environment) const;
    const std::vector<std::string>& LevelKeysOf(int environment) const;
    // Every key of an environment stored and passing its check.
    bool StoredOnDevice(int environment) const;
    // Marks present, in the order of the stages, the environments wholly stored on the device.
    void FindStoredContent();

  private:
    struct Stage {
        std::vector<std::shared_ptr<engine::ContentRequest>> parts;
        std::shared_ptr<engine::ContentRequest> handle;
    };
    void RunStage(int environment);
    void FailMissingStages();
    void PartDone(int environment, int chain);
    void ReadLavaStatus();
    void ReadSnowStatus();
    void ReadCityStatus();
    void SetPresent(int environment, bool present);
    Stage& StageOf(int environment);

    Stage stages_[3];
    int chain_ = 0;  // which run of the chain the requests belong to
};

}  // namespace game
