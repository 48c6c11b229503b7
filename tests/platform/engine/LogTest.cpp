/*
 * Logs an info and a warning message with stderr switched off, then counts them in a LogCapture by
 * level and by their formatted text.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

TEST(Log, CaptureSeesLevelsAndText) {
    LogCapture capture;
    Log::SetStderrEnabled(false);
    Log::Info("Scene loaded: {}", "Earth2");
    Log::Warning("odd {}", 1);
    Log::SetStderrEnabled(true);
    EXPECT_EQ(capture.Count(LogLevel::Info, "Scene loaded: Earth2"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "odd 1"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "odd"), 0);
}
