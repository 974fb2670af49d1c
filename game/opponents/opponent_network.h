#pragma once
// Whether the last opponent search ran with network: with it the opponents' sliders show the
// names and flags the search found, without it their own names.
namespace game {

bool OpponentSearchHadNetwork();

}  // namespace game
