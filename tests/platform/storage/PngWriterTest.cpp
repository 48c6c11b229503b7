/*
 * Writes small RGB images with WritePng and reads them back through ReadPng's stb_image decoder,
 * so size and row order are judged from the file itself; refused writes must return false and log
 * an error.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Log.h"
#include "platform/storage/PngReader.h"
#include "platform/storage/PngWriter.h"
#include "platform/storage/TempDir.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::WritePng;

namespace {

// The decoded RGB bytes of a PNG file, top row first.
std::vector<std::uint8_t> Decode(const std::string& path, int& w, int& h) {
    const engine::DecodedPng png = engine::ReadPng(path);
    w = png.width;
    h = png.height;
    return png.rgb;
}

}  // namespace

TEST(PngWriter, WritesRowsInOrderOrFlipped) {
    TempDir dir;
    // 2 × 2: top row red, green; bottom row blue, white.
    const std::vector<std::uint8_t> pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    // Only the rows trade places; pixels keep their left-to-right order, so blue, white now comes
    // before red, green.
    const std::vector<std::uint8_t> flipped = {0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0};
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        const std::string path = dir.File(flip ? "flip.png" : "plain.png");
        ASSERT_TRUE(WritePng(path, 2, 2, pixels, flip));
        int w = 0, h = 0;
        EXPECT_EQ(Decode(path, w, h), flip ? flipped : pixels);
        EXPECT_EQ(w, 2);
        EXPECT_EQ(h, 2);
    }
}

TEST(PngWriter, RefusesBadInputWithAnError) {
    TempDir dir;
    // 12 bytes fit 2 × 2 × 3 exactly: the 3 × 2 call needs 18 and falls short, while the last call
    // fails only for its missing folder.
    const std::vector<std::uint8_t> pixels(12, 0);
    LogCapture cap;
    EXPECT_FALSE(WritePng(dir.File("short.png"), 3, 2, pixels, false));
    EXPECT_FALSE(WritePng(dir.File("empty.png"), 0, 2, {}, false));
    EXPECT_FALSE(WritePng(dir.File("no/such/folder.png"), 2, 2, pixels, false));
    EXPECT_EQ(cap.Count(LogLevel::Error, "Could not write"), 3);
}
