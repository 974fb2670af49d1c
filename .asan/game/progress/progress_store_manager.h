#pragma once
// Keeps the progress record in the preference store: first-run defaults on a fresh install,
// the one-time conversion of older saves, loading on resume and saving on pause, disable and
// destroy. Must be in the first scene so the record is loaded before any menu reads it.
#include "engine/core/behaviour.h"

namespace game {

struct PrefrencesManager;

class ProgressStoreManager : public engine::Behaviour {
  public:
    ProgressStoreManager();

    PrefrencesManager* preffManager;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDisable() override;
    void OnDestroy() override;

    // Writes the first-run defaults over the in-memory record and saves.
    void DataToSet();
    // Converts progress stored by an older version (no "prefsDatacity") once.
    void ResestDateForOlderVersion();

    // The unlock steps shared by the defaults and the conversion.
    static void LockEverything(PrefrencesManager& r, int modeUnlocked);
    static void OpenFirstLevels(PrefrencesManager& r, int environmentsWithOpenLevel);

  private:
    void LoadStoredText();
};

}  // namespace game
