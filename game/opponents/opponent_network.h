#pragma once
// Whether the last opponent search ran with network (the search keeps the device's network
// flag as it found it): with it the riders' sliders keep the look the search gave them, without
// it they show the riders' own names and no flags.
namespace game {

bool OpponentSearchHadNetwork();

}  // namespace game
