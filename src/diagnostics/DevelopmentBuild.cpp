#include "diagnostics/DevelopmentBuild.h"

#include "platform/engine/Globals.h"

#ifndef CUBEWELL_DEV_BUILD
#define CUBEWELL_DEV_BUILD 0
#endif

namespace game {
namespace {
// A command-line override lasts for the process; tests start as the build was configured.
const engine::GlobalState kDevelopmentBuild(engine::GlobalScope::Process, &DevelopmentBuild::Reset);
}  // namespace

bool DevelopmentBuild::enabled_ = CUBEWELL_DEV_BUILD != 0;

bool DevelopmentBuild::compiledIn() {
    return CUBEWELL_DEV_BUILD != 0;
}

}  // namespace game
