#pragma once
// The layout check run (`cubewell --check-layout`): every screen driver of ScreenDrivers in turn,
// at one window size, safe area and language, headless (no GPU) unless pictures are asked for.
// It prints one line per problem ("SCREEN: WIDGET: RULE: FIGURES") and a summary line naming the
// screens it checked, and returns the exit status: 0 when every screen keeps the rules, 1 on a
// problem, 2 when the game cannot be set up for it (its data, its fonts).

#include <optional>
#include <string>

#include "platform/device/Input.h"

namespace game {

struct LayoutCheckRun {
    int width = 540, height = 960;
    engine::ScreenInsets safeArea;
    std::string language = "en";
    // Real rendering without a window, for the pictures of `shotsDir`.
    bool offscreen = false;
    std::optional<std::string> shotsDir;
};

int RunLayoutCheck(const LayoutCheckRun& run);

}  // namespace game
