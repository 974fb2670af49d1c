/*
 * Holds the fixed table of quality levels and the process-wide current one. Both setters clamp the
 * level, so current() can index the table without a check.
 */
#include "engine/render/quality_settings.h"

#include <algorithm>

namespace engine {
namespace {
constexpr QualityLevel kLevels[QualitySettings::kLevelCount] = {
    {"Low", 0.6f, 0.35f, false, 0, false},
    {"Medium", 0.85f, 0.7f, true, 0, false},
    {"High", 1.0f, 1.0f, true, 4, true},
};
int g_level = 2;
// Once SetQualityLevel sets this it stays set, so a later default cannot override the choice.
bool g_chosen = false;
}  // namespace

void QualitySettings::SetQualityLevel(int level) {
    g_level = std::clamp(level, 0, kLevelCount - 1);
    g_chosen = true;
}
void QualitySettings::SetDefaultLevel(int level) {
    if (!g_chosen) g_level = std::clamp(level, 0, kLevelCount - 1);
}
int QualitySettings::GetQualityLevel() {
    return g_level;
}
const QualityLevel& QualitySettings::current() {
    return kLevels[g_level];
}
const QualityLevel& QualitySettings::level(int index) {
    return kLevels[std::clamp(index, 0, kLevelCount - 1)];
}

}  // namespace engine
