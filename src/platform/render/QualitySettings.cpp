/*
 * Stores the clamped quality level and bumps a version on every set, even an unchanged one, which
 * ScenePresenter polls.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

#include "platform/engine/Globals.h"

namespace engine {
namespace {
const GlobalState kLevel(GlobalScope::Process,
                         [] { QualitySettings::SetQualityLevel(QualitySettings::kDefaultLevel); });
}  // namespace

void QualitySettings::SetQualityLevel(int level) {
    level_ = std::clamp(level, 0, 2);
    ++version_;
}

}  // namespace engine
