#pragma once
// Whether the downloadable environments may be fetched on this device: at least 600 MB of
// memory available and 2000 MB in all, as read at launch. The environments still ship with
// the game; the menus already ask, so a device that could not download them is offered no
// video for them.
namespace game {

inline constexpr int kDownloadMinAvailableMb = 600;
inline constexpr int kDownloadMinTotalMb = 2000;

bool canDownloadData();

}  // namespace game
