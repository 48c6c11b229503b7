// Screenshots: F key, end-of-frame capture, file name from the local time (a name of its own for
// every shot of one second), log line and tooltip, failures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lang/AutoLang.h"
#include "lang/LangKeys.h"
#include "platform/device/ScriptedInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/ScreenCapture.h"
#include "platform/engine/Time.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/PngReader.h"
#include "platform/storage/TempDir.h"
#include "services/ScreenMaster.h"

namespace game {
namespace {

std::tm At(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Notes the frame of its overlay pass, so a capture can tell whether the frame was complete.
long g_guiFrame = 0;
class GuiProbe : public engine::Component {
  public:
    void OnGui() override { g_guiFrame = engine::Time::frameCount(); }
};

// A scene with the screenshot component and F pressed at the given frames.
class ScreenMasterTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::DataPaths::SetCurrent(dir_.path()); }
    void Start(const std::string& script) {
        std::string error;
        ASSERT_TRUE(input_.Parse(script, &error)) << error;
        app_.SetInputSource(&input_);
        engine::Application::RegisterScene("Shots", [](engine::Scene& s) {
            engine::Node* n = s.CreateNode("ScreenMaster");
            n->AddComponent<ScreenMaster>([] { return At(2024, 3, 7, 9, 5, 3); });
            n->AddComponent<GuiProbe>();
        });
        app_.LoadSceneNow("Shots");
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            ASSERT_TRUE(app_.RunFrame());
    }

    TempDir dir_;
    engine::ScriptedInput input_;
    engine::Application app_;
};

TEST(ScreenMasterNameTest, DayMonthYearAndTimeZeroPadded) {
    EXPECT_EQ(ScreenMaster::FileName(At(2024, 3, 7, 9, 5, 3)), "screenshot07.03.2024 09.05.03.png");
    EXPECT_EQ(ScreenMaster::FileName(At(2024, 3, 7, 9, 5, 3), 3),
              "screenshot07.03.2024 09.05.03 (3).png");
    EXPECT_EQ(ScreenMaster::FileName(At(1999, 12, 31, 23, 59, 59)),
              "screenshot31.12.1999 23.59.59.png");
}

TEST_F(ScreenMasterTest, FKeySavesTheFinishedFrameAsRgbPng) {
    std::vector<uint8_t> pixels = {255, 0,  0,  0,  255, 0,  0,  0,  255,
                                   10,  20, 30, 40, 50,  60, 70, 80, 90};
    int captures = 0;
    bool frameComplete = false;
    engine::ScreenCapture::SetProvider([&](engine::CapturedImage& out) {
        ++captures;
        frameComplete = g_guiFrame == engine::Time::frameCount();
        out.width = 3;
        out.height = 2;
        out.rgb = pixels;
        return true;
    });
    Start("3 key F down\n4 key F up\n6 key F down\n7 key F up\n");
    engine::LogCapture cap;
    Run(4);
    EXPECT_EQ(captures, 1);
    EXPECT_TRUE(frameComplete);
    const std::string path = dir_.path() + "/screenshot07.03.2024 09.05.03.png";
    EXPECT_EQ(cap.Count(engine::LogLevel::Info, "Screen saved to " + path), 1);
    const std::string saved = AutoLang::getText(LangKeys::TooltipsScreenshotSaved);
    EXPECT_EQ(cap.Count(engine::LogLevel::Info, saved), 1);  // the player is told

    // A second capture within the same second keeps the first and takes the next name.
    const std::vector<uint8_t> first = pixels;
    pixels[0] = 7;
    Run(3);
    EXPECT_EQ(captures, 2);
    const std::string second = dir_.path() + "/screenshot07.03.2024 09.05.03 (2).png";
    EXPECT_EQ(cap.Count(engine::LogLevel::Info, "Screen saved to " + second), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Info, saved), 2);
    for (const auto& [file, want] : {std::pair{path, first}, std::pair{second, pixels}}) {
        const engine::DecodedPng png = engine::ReadPng(file);
        ASSERT_FALSE(png.rgb.empty()) << file;
        EXPECT_EQ(png.width, 3);
        EXPECT_EQ(png.height, 2);
        EXPECT_EQ(png.channels, 3);
        EXPECT_EQ(png.rgb, want) << file;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(ScreenMasterTest, FailedWriteOrMissingScreenIsLoggedAndPlayGoesOn) {
    engine::ScreenCapture::SetProvider([](engine::CapturedImage& out) {
        out.width = 1;
        out.height = 1;
        out.rgb = {1, 2, 3};
        return true;
    });
    // A folder that holds the name is passed over like a file would be.
    std::filesystem::create_directory(dir_.File("screenshot07.03.2024 09.05.03.png"));
    const std::string blocked = dir_.File("blocked");
    std::ofstream(blocked) << "x";
    Start("2 key F down\n3 key F up\n5 key F down\n6 key F up\n8 key F down\n9 key F up\n");
    engine::LogCapture cap;
    Run(3);
    EXPECT_EQ(cap.Count(engine::LogLevel::Info,
                        "Screen saved to " + dir_.File("screenshot07.03.2024 09.05.03 (2).png")),
              1);
    // A file in the way of the data folder: logged, and the player is told.
    const std::string failed = AutoLang::getText(LangKeys::TooltipsScreenshotFailed);
    engine::DataPaths::SetCurrent(blocked);
    Run(3);
    EXPECT_GE(cap.Count(engine::LogLevel::Error, blocked), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Info, "Screen saved to"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Info, failed), 1);

    // Without a screen to read (headless), nothing is written and play goes on.
    engine::ScreenCapture::SetProvider(nullptr);
    engine::DataPaths::SetCurrent(dir_.path());
    Run(3);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "no screen to read"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Info, "Screen saved to"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Info, failed), 2);
}

}  // namespace
}  // namespace game
