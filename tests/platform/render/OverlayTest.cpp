// The overlay pass without a GPU: fonts, text metrics and every Gui command kind.
#include <gtest/gtest.h>

#include "platform/engine/Gui.h"
#include "platform/render/Fonts.h"
#include "platform/render/Overlay.h"
#include "platform/render/Renderer.h"

namespace engine {
namespace {

TEST(OverlayTest, FontsCoverCyrillicAndMeasureText) {
    // An assertion that ends the test, since the measurements below mean nothing without loaded
    // fonts.
    ASSERT_TRUE(Fonts::Load());
    // Real glyphs, not the fallback: the Cyrillic word measures unlike six fallback marks.
    glm::vec2 word = Gui::MeasureText("Привет", 40.0f);
    glm::vec2 marks = Gui::MeasureText("??????", 40.0f);
    // Six letters at size 40 must average more than 13 units each (80 / 6).
    EXPECT_GT(word.x, 80.0f);
    EXPECT_GT(std::abs(word.x - marks.x), 5.0f);
    EXPECT_NEAR(word.y, 40.0f, 1.0f);
    EXPECT_GT(Gui::MeasureText("Score", 40.0f, true).x, Gui::MeasureText("Score", 40.0f).x);
    // The line break must add a second line: two lines of 20 make about 40, while one line would
    // stay near 20.
    EXPECT_GT(Gui::MeasureText("a\nb", 20.0f).y, 39.0f);
    EXPECT_NE(Fonts::Pick(72.0f, true), Fonts::Pick(72.0f, false));

    // Only the first path is missing, so the error must name that one.
    std::string error;
    EXPECT_FALSE(Fonts::Verify("/no/such/font.ttf", Fonts::kBoldPath, &error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos) << error;
}

TEST(OverlayTest, NullRendererRunsEveryCommandKindHeadless) {
    auto renderer = CreateNullRenderer(320, 200);
    auto texture = std::make_shared<Texture>(4, 4);
    // The second pass starts after a frame that left a clip open, so leftover clip state would
    // show up here.
    for (int frame = 0; frame < 2; ++frame) {
        renderer->BeginFrame();
        renderer->Draw(RenderFrame());
        Gui::BeginFrame();
        Gui::SetLayer(GuiLayer::Canvas);
        Gui::DrawRect({0, 0, 100, 50}, {0.1f, 0.1f, 0.2f, 0.8f}, 8.0f);
        Gui::DrawRect({0, 0, 100, 50}, {1, 1, 1, 1}, 8.0f, false, 2.0f);
        Gui::PushClip({0, 0, 50, 50});
        Gui::DrawText({0, 0, 100, 50}, "Очень длинный текст that wraps", 18.0f, {1, 1, 1, 1},
                      TextAlign::Center, false, true);
        Gui::PopClip();
        Gui::PopClip();                 // one too many: ignored
        Gui::PushClip({0, 0, 10, 10});  // never closed: closed at the end
        Gui::SetLayer(GuiLayer::Overlay);
        Gui::DrawTexture({10, 10, 20, 20}, texture);
        // A null texture, and below it empty text, a zero font size and a negative radius, must
        // all pass through without a crash.
        Gui::DrawTexture({10, 10, 20, 20}, nullptr);
        Gui::DrawText({0, 0, 0, 0}, "", 18.0f, {1, 1, 1, 1});
        Gui::DrawText({0, 0, 50, 0}, "x", 0.0f, {1, 1, 1, 1});
        Gui::DrawLine({0, 0}, {10, 10}, {1, 0, 0, 1}, 2.0f);
        Gui::DrawTriangle({0, 0}, {10, 0}, {5, 5}, {0, 1, 0, 1});
        Gui::DrawCircle({50, 50}, 10.0f, {0, 0, 1, 1});
        Gui::DrawCircle({50, 50}, 10.0f, {0, 0, 1, 1}, false, 2.0f);
        Gui::DrawCircle({50, 50}, -1.0f, {0, 0, 1, 1});
        // The commands are issued before the overlay opens; it is open only between this call and
        // EndOverlay.
        renderer->BeginOverlay();
        EXPECT_TRUE(renderer->overlay().open());
        renderer->EndOverlay();
        EXPECT_FALSE(renderer->overlay().open());
        renderer->Present();
    }
    // Nothing was rasterised, so there are no pixels despite the 320 by 200 size.
    EXPECT_TRUE(renderer->ReadPixels().empty());
    // Gui is used through static calls, so its state outlives this renderer; a fresh frame is
    // begun before other tests run.
    Gui::BeginFrame();
}

}  // namespace
}  // namespace engine
