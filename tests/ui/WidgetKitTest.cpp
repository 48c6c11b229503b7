// The widget kit: widgets sit where their anchor says, the kit's buttons take taps, and keyed
// labels show their localized text.

#include "ui/WidgetKit.h"

#include <gtest/gtest.h>

#include "lang/AutoLang.h"
#include "lang/GameSettings.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"

namespace game {
namespace {

using Kit = WidgetKit;

// The language table and the settings override are static state that outlives a test, so both are
// reset before and after each one.
class WidgetKitTest : public uitest::UiTestScene {
  protected:
    void SetUp() override {
        UiTestScene::SetUp();
        AutoLang::Unload();
        // English is forced so that the labels can be compared with literal words, whatever
        // language the machine would choose.
        GameSettings::SetOverride(AutoLang::GameLanguage::English);
    }
    void TearDown() override {
        GameSettings::ClearOverride();
        AutoLang::Unload();
        UiTestScene::TearDown();
    }
};

TEST_F(WidgetKitTest, WidgetsSitAtTheirAnchorAndButtonsTakeTaps) {
    // One counter per button, so a tap that lands on the wrong button shows up as a wrong pair of
    // counts.
    int round = 0, bar = 0, wide = 0;
    Build([&](engine::Node& canvas) {
        Kit::Box(&canvas, "Corner", Kit::kTopRight, {-40, -175}, {240, 240});
        Kit::RoundButton(&canvas, "Round", Icon::Back, Kit::kTopLeft, {30, -175}, 140,
                         [&] { ++round; });
        Kit::BarButton(&canvas, "Bar", LangKeys::MenuRecords, Icon::Trophy, {0, 0}, {196, 160},
                       [&] { ++bar; });
        Kit::TextButton(&canvas, "Wide", LangKeys::MenuPlayAgain, Kit::kGreen, Kit::kBottom,
                        {0, 60}, {700, 150}, 56, [&] { ++wide; });
    });
    // The reference screen itself: canvas units are pixels here.
    const engine::UiRect corner = engine::RectTransform::Of(Find("Corner"))->ScreenRect();
    // The offset runs inwards from the top right corner, and the rectangle's x and y name its
    // lower left one: 1080 - 40 - 240 = 800 and 1920 - 175 - 240 = 1505.
    EXPECT_FLOAT_EQ(corner.x, 1080.0f - 40.0f - 240.0f);
    EXPECT_FLOAT_EQ(corner.y, 1920.0f - 175.0f - 240.0f);
    EXPECT_FLOAT_EQ(corner.width, 240.0f);

    Tap(Find("Round"));
    Tap(Find("Bar"));
    Tap(Find("Wide"));
    EXPECT_EQ(round, 1);
    EXPECT_EQ(bar, 1);
    EXPECT_EQ(wide, 1);

    // The label is the second child of a bar button but the first of a text button; changing the
    // child order in the kit breaks these lookups.
    EXPECT_EQ(Find("Bar")->child(1)->GetComponent<engine::Text>()->text(), "Records");
    EXPECT_EQ(Find("Wide")->child(0)->GetComponent<engine::Text>()->text(), "Play again");
}

}  // namespace
}  // namespace game
