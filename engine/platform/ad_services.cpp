/*
 * Converts forced video outcomes to names and back; parsing compares against the naming function,
 * so both directions share one set of spellings, matched exactly and by case.
 */
#include "engine/platform/ad_services.h"

namespace engine {

bool ParseForcedVideoOutcome(const std::string& text, ForcedVideoOutcome& out) {
    static constexpr ForcedVideoOutcome kAll[] = {
        ForcedVideoOutcome::Complete, ForcedVideoOutcome::Close, ForcedVideoOutcome::Fail,
        ForcedVideoOutcome::None};
    // Viewer is not in the list, so "viewer" is refused. Without a match, out stays unchanged.
    for (ForcedVideoOutcome o : kAll)
        if (text == ForcedVideoOutcomeName(o)) {
            out = o;
            return true;
        }
    return false;
}

const char* ForcedVideoOutcomeName(ForcedVideoOutcome outcome) {
    switch (outcome) {
        case ForcedVideoOutcome::Complete:
            return "complete";
        case ForcedVideoOutcome::Close:
            return "close";
        case ForcedVideoOutcome::Fail:
            return "fail";
        case ForcedVideoOutcome::None:
            return "none";
        case ForcedVideoOutcome::Viewer:
            break;
    }
    return "viewer";
}

}  // namespace engine
