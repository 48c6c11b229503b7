// The real binary drawn offscreen: with --dev the "Debugging Tools" switch is there and takes the
// tap (its check box lights up); a player's Release build run without it shows no overlay.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/vec3.hpp>
#include <string>

#include "e2e/GameBinary.h"
#include "platform/storage/PngReader.h"

namespace {

namespace fs = std::filesystem;

class DevOverlayE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = game::FreshTestFolder("dev");
        // A tap on the switch's centre: (width / 2, 150) from the top of the 540 x 960 window.
        std::ofstream(dir / "tap.txt") << "5 tap 0.5 " << 1.0 - 150.0 / 960.0 << "\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs 40 frames offscreen with the tap and returns the screenshot of frame 30 (empty when
    // this machine has no offscreen GL).
    fs::path Run(const std::string& args, const std::string& name) {
        const fs::path shot = dir / (name + ".png");
        if (game::RunGameQuietly("--offscreen --frames 40 --seed 3 --data-dir " +
                                 (dir / name).string() + " --input " + (dir / "tap.txt").string() +
                                 " --screenshot 30:" + shot.string() + " " + args) != 0 ||
            !fs::exists(shot))
            return {};
        return shot;
    }
    static glm::vec3 Pixel(const fs::path& png, int x, int y) {
        const engine::DecodedPng image = engine::ReadPng(png.string());
        if (image.rgb.empty())
            return glm::vec3(-1.0f);
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) *
            3;
        return glm::vec3(image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]) / 255.0f;
    }
    fs::path dir;
};

TEST_F(DevOverlayE2E, DevShowsTheSwitchAndAPlayersBuildDoesNot) {
    const fs::path player = Run("", "player");
    if (player.empty())
        GTEST_SKIP() << "no offscreen GL context on this machine";
    const fs::path dev = Run("--dev", "dev");
    ASSERT_FALSE(dev.empty());
    // The check box of the switch (its left part), green once the tap has opened the window.
    const glm::vec3 box = Pixel(dev, 108, 150);
    EXPECT_GT(box.g, 0.7f);
    EXPECT_LT(box.r, 0.5f);
    EXPECT_GT(box.g - box.b, 0.2f);
    const glm::vec3 below = Pixel(player, 108, 150);
    EXPECT_FALSE(below.g > 0.7f && below.r < 0.5f && below.g - below.b > 0.2f);
}

}  // namespace
