#pragma once
// The menu's download panel: the environment being fetched, its progress bar and percentage, a
// cancel button, and the failure notice with its retry; the no-network notice beside it.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class DownloadDependenciesManagerMenu;

// Adds the loader to `managers` and its panels under `root`; `notEnoughMemory` and
// `moreLevelComingSoon` are the menu's notices it shares.
DownloadDependenciesManagerMenu* BuildMenuDownloadPanel(engine::Transform* root,
                                                        engine::GameObject* managers,
                                                        engine::GameObject* notEnoughMemory,
                                                        engine::GameObject* moreLevelComingSoon);

}  // namespace game
