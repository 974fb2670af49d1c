#include "game/opponents/opponent_network.h"

#include "game/services/ads_manager.h"

namespace game {

bool OpponentSearchHadNetwork() {
    // The search takes the device's network flag when it runs; until one has run, the flag
    // as it is now stands for it.
    const _ads_manager* ads = _ads_manager::Instance();
    return ads && ads->isUserHaveInternet;
}

}  // namespace game
