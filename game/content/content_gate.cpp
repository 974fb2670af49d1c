/*
 * Compares the launch memory reading with both thresholds; without a CheckForLowMemory instance
 * the answer is no.
 */
#include "game/content/content_gate.h"

#include "game/content/check_for_low_memory.h"

namespace game {

bool canDownloadData() {
    const CheckForLowMemory* m = CheckForLowMemory::insCheckForLowMemory.get();
    return m && m->currentMemeory >= kDownloadMinAvailableMb &&
           m->totalMemory >= kDownloadMinTotalMb;
}

}  // namespace game
