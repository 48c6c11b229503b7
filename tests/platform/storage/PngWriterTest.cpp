/*
 * Writes small images as PNG files and checks them by decoding with stb_image, a separate reader,
 * so pixels are compared and not file bytes. Refused input must give false and one logged error
 * each.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Log.h"
#include "platform/storage/PngWriter.h"
#include "platform/storage/TempDir.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

using engine::LogCapture;
using engine::LogLevel;
using engine::WritePng;

namespace {

// The decoded RGB bytes of a PNG file, top row first.
std::vector<std::uint8_t> Decode(const std::string& path, int& w, int& h) {
    int channels = 0;
    // The 3 asks for RGB whatever the file holds, while channels receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (!data)
        return {};
    // Copied out because the decoder's buffer is freed next.
    std::vector<std::uint8_t> out(data, data + w * h * 3);
    stbi_image_free(data);
    return out;
}

}  // namespace

TEST(PngWriter, WritesRowsInOrderOrFlipped) {
    TempDir dir;
    // 2 × 2: top row red, green; bottom row blue, white.
    const std::vector<std::uint8_t> pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    // Only the rows change places; within a row the order stays.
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
    // 12 bytes fit 2 × 2 pixels of 3 bytes, while 3 × 2 would need 18. The last call's size is
    // right, so only its missing folder can fail.
    const std::vector<std::uint8_t> pixels(12, 0);
    LogCapture cap;
    EXPECT_FALSE(WritePng(dir.File("short.png"), 3, 2, pixels, false));
    EXPECT_FALSE(WritePng(dir.File("empty.png"), 0, 2, {}, false));
    EXPECT_FALSE(WritePng(dir.File("no/such/folder.png"), 2, 2, pixels, false));
    EXPECT_EQ(cap.Count(LogLevel::Error, "Could not write"), 3);
}
