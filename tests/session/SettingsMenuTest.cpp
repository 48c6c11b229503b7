// The settings menu on its own: the half-second fades of its graphics and the panel, which
// scheme node it lets GameControllers show, and the stored settings it reads.

#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "session/GameControllers.h"
#include "session/SettingsMenu.h"
#include "ui/HandedLayout.h"

namespace game {
namespace {

// Opening the scene is left to each test instead of SetUp(), because the menu takes its values
// from Prefs when the scene starts: a test stores what it needs first and calls Open() after it.
class SettingsMenuTest : public ::testing::Test {
  protected:
    // Dropping the store on both sides of a test keeps one test's settings from reaching the next.
    // The first-start test depends on finding nothing stored.
    void SetUp() override { engine::Prefs::SetStore(nullptr); }
    void TearDown() override { engine::Prefs::SetStore(nullptr); }

    // A menu node with a panel holding an image and a text (the text's node inactive), three
    // scheme nodes, and a thumb control at the bottom right.
    void Open() {
        // The builder runs again on every Open(), so the raw pointers of the fixture are refilled
        // and refer to the scene loaded last. A pointer copied before a second Open() belongs to
        // the old scene.
        engine::Application::RegisterScene("SettingsTest", [this](engine::Scene& s) {
            engine::Node* canvas = s.CreateNode("Canvas");
            canvas->AddComponent<engine::Canvas>();
            engine::Node* menuNode = canvas->AddChild("Menu");
            menu = menuNode->AddComponent<SettingsMenu>();
            engine::Node* panel = menuNode->AddChild("Panel");
            image = panel->AddComponent<engine::Image>();
            image->color = {0.2f, 0.3f, 0.4f, 1.0f};
            engine::Node* label = panel->AddChild("Label");
            text = label->AddComponent<engine::Text>();
            // The label stays inactive for the whole test, even when the panel is shown. That is
            // how the fade test proves that inactive graphics are collected and faded too.
            label->SetActive(false);
            panel->SetActive(false);
            menu->panel = panel;

            auto* rt = engine::RectTransform::Create(canvas, "QuickDrop");
            // Anchored to the bottom right corner, 30 units in from both edges. The left-handed
            // mirror of this is anchor x 0 and offset (30, 30), which the hand test checks.
            rt->Place({1, 0}, {-30, 30}, {165, 165});
            thumb = rt->node()->AddComponent<HandedLayout>();
            menu->handedControls.emplace_back(thumb);

            controllers = s.CreateNode("GameControllers")->AddComponent<GameControllers>();
            controllers->settingsMenu = menu;
            // The order of this list is the order of the records: Simple at 0, Advanced at 1, Drag
            // at 2. ShowControllerShowsOnlyTheCurrentModesNode erases a record by its index and
            // relies on it.
            for (ControlMode mode :
                 {ControlMode::Simple, ControlMode::Advanced, ControlMode::Drag}) {
                // The node carries the mode's name, which is what Scheme() searches for.
                engine::Node* scheme = s.CreateNode(ControlModeName(mode));
                scheme->SetActive(false);
                controllers->controllers.push_back({mode, scheme});
            }
        });
        ASSERT_TRUE(app.LoadSceneNow("SettingsTest"));
        app.RunFrame();
    }
    engine::Node* Scheme(ControlMode mode) { return app.scene()->FindNode(ControlModeName(mode)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.RunFrame();
    }

    engine::Application app;
    SettingsMenu* menu = nullptr;
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
    HandedLayout* thumb = nullptr;
    GameControllers* controllers = nullptr;
};

TEST_F(SettingsMenuTest, AFirstStartStoresTheSimpleSchemeAndTheQualityInEffect) {
    Open();
    // The fallback of -1 is no valid mode, so a missing key cannot pass for a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt(std::string(PrefKeys::ControlMode), -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt(std::string(PrefKeys::Quality), -1), 2);
    EXPECT_EQ(menu->controlMode, ControlMode::Simple);
}

TEST_F(SettingsMenuTest, FadesEndOnTheLastStepBelowOne) {
    Open();
    // Collected at creation, inactive ones too, and made transparent with their colours kept.
    ASSERT_EQ(menu->graphicForFade.size(), 2u);
    // Only the alpha goes to 0. The other three channels must survive, since the fade in brings
    // back the same colour.
    EXPECT_EQ(image->color, glm::vec4(0.2f, 0.3f, 0.4f, 0.0f));
    EXPECT_EQ(text->alpha(), 0.0f);
    EXPECT_FALSE(menu->panel->activeSelf());

    menu->ShowMenu();
    EXPECT_TRUE(menu->panel->activeSelf());
    EXPECT_TRUE(menu->isOpen());
    Frames(1);
    EXPECT_NEAR(image->alpha(), 1.0f / 30.0f, 1e-5f);  // one 60th of a second of half a second
    // With the frame above this makes 41, well past the 30 frames that half a second takes, so the
    // fade has ended and the alpha no longer moves.
    Frames(40);
    // At 60 frames per second the last write is for t = 29/30; t = 1 ends without a write.
    EXPECT_NEAR(image->alpha(), 29.0f / 30.0f, 1e-4f);
    // The text follows the image although its node is inactive: the fade writes to the collected
    // graphics, not to what is on screen.
    EXPECT_NEAR(text->alpha(), 29.0f / 30.0f, 1e-4f);
    EXPECT_EQ(image->color.r, 0.2f);

    menu->HideMenu();
    // The menu counts as closed at once, while its panel is still fading out.
    EXPECT_FALSE(menu->isOpen());
    // 29 frames are just short of the 30 in half a second, so the panel must still be active. The
    // three frames after it carry the hide past its end.
    Frames(29);
    EXPECT_TRUE(menu->panel->activeSelf());  // deactivated only after half a second
    Frames(3);
    EXPECT_FALSE(menu->panel->activeSelf());
    // The fade out also stops one step early, at about 1/30 = 0.033, so the test allows a small
    // rest instead of asking for 0.
    EXPECT_LT(image->alpha(), 0.05f);
}

TEST_F(SettingsMenuTest, ShowingAgainDuringAHideKeepsThePanelOpen) {
    Open();
    menu->ShowMenu();
    Frames(40);
    menu->HideMenu();
    // 10 of the 30 frames leave the hide a third done, with its deactivation of the panel still
    // ahead.
    Frames(10);
    const float mid = image->alpha();
    menu->ShowMenu();
    // 60 frames cover both the 20 that the hide had left and the 30 of the new show. A hide that
    // was still running would have switched the panel off by now.
    Frames(60);
    EXPECT_TRUE(menu->panel->activeSelf());
    EXPECT_GT(image->alpha(), mid);
    // A complete fade in ends at 29/30, about 0.967, so 0.95 tells it from one that was cut short.
    EXPECT_GT(image->alpha(), 0.95f);
}

TEST_F(SettingsMenuTest, ShowControllerShowsOnlyTheCurrentModesNode) {
    // Must come before Open(), which reads it. The stored numbers are 0 for Simple, 1 for Advanced
    // and 2 for Drag.
    engine::Prefs::SetInt(PrefKeys::ControlMode, 2);
    Open();
    EXPECT_EQ(menu->controlMode, ControlMode::Drag);
    Scheme(ControlMode::Simple)->SetActive(true);  // left as it is
    // Switches the node of the current mode and no other, in both directions: Simple, turned on by
    // hand above, stays on through the show and the hide.
    controllers->ShowController(true);
    EXPECT_TRUE(Scheme(ControlMode::Drag)->activeSelf());
    EXPECT_FALSE(Scheme(ControlMode::Advanced)->activeSelf());
    EXPECT_TRUE(Scheme(ControlMode::Simple)->activeSelf());
    controllers->ShowController(false);
    EXPECT_FALSE(Scheme(ControlMode::Drag)->activeSelf());
    EXPECT_TRUE(Scheme(ControlMode::Simple)->activeSelf());

    // A mode with no record shows nothing; the first matching record wins.
    controllers->controllers.erase(controllers->controllers.begin() + 1);
    // The record just erased was Advanced, at index 1. Its node still exists in the scene, but
    // without a record the call has nothing to switch on.
    menu->controlMode = ControlMode::Advanced;
    controllers->ShowController(true);
    EXPECT_FALSE(Scheme(ControlMode::Advanced)->activeSelf());
}

TEST_F(SettingsMenuTest, StoredSettingsOutOfRangeReadAsTheDefaultWithAWarning) {
    // PrefValue can hold any of the stored types, so a case can also give a setting the wrong
    // type. The warnings are the sum for both keys.
    struct Case {
        engine::PrefValue controlMode, hand;
        ControlMode expectedMode;
        int expectedHand;
        int warnings;
    };
    // Modes run from 0 to 2 and hands from 0 to 1. The first row is valid and silent; the others
    // miss on both keys, above the range, below it or by type, for one warning each.
    const Case cases[] = {
        {std::int32_t{1}, std::int32_t{1}, ControlMode::Advanced, SettingsMenu::kLeftHand, 0},
        {std::int32_t{3}, std::int32_t{2}, ControlMode::Simple, SettingsMenu::kRightHand, 2},
        {std::int32_t{-1}, std::int32_t{-5}, ControlMode::Simple, SettingsMenu::kRightHand, 2},
        {std::string("Drag"), 1.0f, ControlMode::Simple, SettingsMenu::kRightHand, 2},
    };
    for (const Case& c : cases) {
        engine::Prefs::SetStore(nullptr);
        // Picks the setter by the type held in the variant, so that the value is stored under that
        // type and not converted on the way in.
        auto store = [](std::string_view key, const engine::PrefValue& v) {
            if (auto* i = std::get_if<std::int32_t>(&v))
                engine::Prefs::SetInt(key, *i);
            else if (auto* f = std::get_if<float>(&v))
                engine::Prefs::SetFloat(key, *f);
            else
                engine::Prefs::SetString(key, std::get<std::string>(v));
        };
        store(PrefKeys::ControlMode, c.controlMode);
        store(PrefKeys::Hand, c.hand);
        // Has to exist before Open(), because the warnings are written while the scene starts.
        engine::LogCapture log;
        Open();
        EXPECT_EQ(menu->controlMode, c.expectedMode);
        EXPECT_EQ(menu->hand, c.expectedHand);
        // The quotes around Hand narrow the match to the key itself, so that other messages with
        // the word in them are not counted.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ControlMode") +
                      log.Count(engine::LogLevel::Warning, "\"Hand\""),
                  c.warnings);
    }
}

TEST_F(SettingsMenuTest, TheHandMirrorsTheThumbControlsAndIsStored) {
    Open();
    // Looks the control up through the fixture on each call, so after the second Open() it reads
    // the new scene's control.
    auto placed = [&] {
        return thumb->node()->GetComponent<engine::RectTransform>()->Placement(false);
    };
    EXPECT_EQ(placed().anchorMin, glm::vec2(1, 0));
    menu->SetHand(SettingsMenu::kLeftHand);
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::Hand), 1);
    // Only x is mirrored: anchor and pivot go from 1 to 0 and the offset from -30 to 30, while y
    // stays at 30.
    EXPECT_EQ(placed().anchorMin, glm::vec2(0, 0));
    EXPECT_EQ(placed().pivot, glm::vec2(0, 0));
    EXPECT_EQ(placed().anchoredPosition, glm::vec2(30, 30));
    // The next level starts with the stored hand.
    Open();
    // The builder placed this new control at the right again, so being at the left can only come
    // from the stored hand.
    EXPECT_TRUE(thumb->leftHanded());
    EXPECT_EQ(placed().anchoredPosition, glm::vec2(30, 30));
    menu->SetHand(SettingsMenu::kRightHand);
    EXPECT_EQ(placed().anchoredPosition, glm::vec2(-30, 30));
}

}  // namespace
}  // namespace game
