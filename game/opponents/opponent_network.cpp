/*
 * Passes on the network flag the opponent search left behind.
 */
#include "game/opponents/opponent_network.h"

#include "game/multiplayer/find_multi_player.h"

namespace game {

bool OpponentSearchHadNetwork() {
    return findMultiPlayer::internetCheck;
}

}  // namespace game
