#pragma once
// The look of the download screens: a panel with the environment being fetched, a progress bar
// and its percentage, and the notices (no network, not enough memory, download failed with a
// retry button).
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class DependenciesManagerGameplay;

// The gameplay scene's download screen under `parent`, inactive, its controller wired.
// `withMenuButton` adds a button back to the menu beside the retry (for a scene that has no
// level to fall back on).
DependenciesManagerGameplay* BuildGameplayDownloadPanel(engine::Transform* parent,
                                                        bool withMenuButton = false);

// A gameplay scene entered without its environment's content: a camera, a backdrop and the
// download screen fetching the content, which opens the level once it is in.
void BuildContentFetchScene(int environment, int level);

}  // namespace game
