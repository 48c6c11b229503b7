// Label components: they fill their widget once at start, re-key on ReUpdate, find their widget
// on the node when none is bound, and read the process-wide texts after a scene change.

#include <gtest/gtest.h>

#include <string>

#include "lang/AutoLang.h"
#include "lang/GameSettings.h"
#include "lang/LangRichText.h"
#include "lang/LangText.h"
#include "lang/StartLang.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

namespace {

using game::AutoLang;
using game::GameSettings;
using game::TextTarget;

// Stands in for a text widget of the UI toolkit.
class FakeText : public engine::Component {
  public:
    // Counting the writes lets a test tell a label that sets its text once from one that sets the
    // same text again every frame.
    void SetText(const std::string& t) {
        text = t;
        ++writes;
    }
    std::string text;
    int writes = 0;
};

class LangLabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before any scene loads, so AutoLang starts in Russian whatever the settings or the
        // system locale say.
        GameSettings::SetOverride(AutoLang::GameLanguage::Russian);
        // On a node without a FakeText the lookup yields null, and Of turns that into an empty
        // target. The "bare" node relies on this to get its warning.
        auto find = [](engine::Node& n) { return TextTarget::Of(n.GetComponent<FakeText>()); };
        // The finders are static, so they outlast the test that sets them; SetUp installs them
        // again because another test clears them.
        TextTarget::SetPlainTextFinder(find);
        TextTarget::SetRichTextFinder(find);
    }
    engine::Application app;
};

TEST_F(LangLabelTest, LabelsFillTheirWidgetOnceAndReUpdateReKeys) {
    engine::Application::RegisterScene("LangLabels", [](engine::Scene& s) {
        s.CreateNode("lang")->AddComponent<AutoLang>();
        engine::Node* plain = s.CreateNode("plain");
        plain->AddComponent<FakeText>();
        plain->AddComponent<game::LangText>("Game", "Pause");
        engine::Node* rich = s.CreateNode("rich");
        rich->AddComponent<FakeText>();
        rich->AddComponent<game::LangRichText>("Menu", "Settings");
        engine::Node* once = s.CreateNode("once");
        once->AddComponent<FakeText>();
        once->AddComponent<game::StartLang>("PlanetShop", "Go");
        s.CreateNode("bare")->AddComponent<game::LangText>("Game", "Time");
    });
    // Has to be open before the scene loads and runs, since the warning about the "bare" node is
    // logged when its label starts.
    engine::LogCapture cap;
    ASSERT_TRUE(app.LoadSceneNow("LangLabels"));
    app.RunFrame();
    // The second frame gives a label that rewrites its text on every update the chance to do so,
    // which the write count below would show.
    app.RunFrame();
    engine::Scene& s = *app.scene();
    auto widget = [&](const char* node) { return s.FindNode(node)->GetComponent<FakeText>(); };
    EXPECT_EQ(widget("plain")->text, "Пауза");
    EXPECT_EQ(widget("rich")->text, "Настройки");
    EXPECT_EQ(widget("once")->text, "Играть");
    EXPECT_EQ(widget("plain")->writes, 1);  // set at start only
    // A label with no widget says so and still knows its text.
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "\"bare\" has no plain text widget"), 1);
    EXPECT_EQ(s.FindNode("bare")->GetComponent<game::LangText>()->shownText(), "Время");

    auto* label = s.FindNode("plain")->GetComponent<game::LangText>();
    label->ReUpdate("NewRecord", "Game");  // id first
    EXPECT_EQ(label->ID, "NewRecord");
    EXPECT_EQ(label->Group, "Game");
    EXPECT_EQ(widget("plain")->text, "Новый рекорд!");
    auto* richLabel = s.FindNode("rich")->GetComponent<game::LangRichText>();
    // The group exists but the id does not, so the widget shows the fixed "not translated" text
    // and does not keep its old one.
    richLabel->ReUpdate("Nope", "Menu");
    EXPECT_EQ(widget("rich")->text, AutoLang::kNotTranslated);
}

// Two scenes are needed: the first starts AutoLang, and the second has only a label, so its text
// has to come from the state the first one left behind.
TEST_F(LangLabelTest, BoundTargetWinsAndTextsOutliveTheirScene) {
    std::string sink;
    engine::Application::RegisterScene(
        "LangBoot", [](engine::Scene& s) { s.CreateNode("lang")->AddComponent<AutoLang>(); });
    engine::Application::RegisterScene("LangNext", [&sink](engine::Scene& s) {
        engine::Node* n = s.CreateNode("label");
        n->AddComponent<FakeText>();
        auto* label = n->AddComponent<game::LangText>("Tooltips", "NoRecords");
        // Bound while the scene is being built, before the label starts, so the label finds a
        // target in place and has no need to search its node.
        label->mytext = TextTarget([&sink](const std::string& t) { sink = t; });
    });
    ASSERT_TRUE(app.LoadSceneNow("LangBoot"));
    app.RunFrame();
    // Override changes now do not matter: the language was fixed when AutoLang started.
    GameSettings::SetOverride(AutoLang::GameLanguage::English);
    ASSERT_TRUE(app.LoadSceneNow("LangNext"));
    app.RunFrame();
    EXPECT_EQ(sink, "Рекорда пока нет. Сначала доиграйте партию!");
    // The node's own widget stays empty, which shows that the bound target replaces the search and
    // is not merely written in addition.
    EXPECT_TRUE(app.scene()->FindNode("label")->GetComponent<FakeText>()->text.empty());
}

TEST_F(LangLabelTest, WithoutAFinderLabelsFillTheToolkitsText) {
    // Empty finders undo what SetUp installed, leaving the labels to find engine::Text on their
    // nodes by themselves.
    TextTarget::SetPlainTextFinder({});
    TextTarget::SetRichTextFinder({});
    engine::Application::RegisterScene("LangToolkit", [](engine::Scene& s) {
        engine::Node* plain = s.CreateNode("plain");
        plain->AddComponent<engine::Text>();
        plain->AddComponent<game::StartLang>("Menu", "Back");
        engine::Node* rich = s.CreateNode("rich");
        rich->AddComponent<engine::Text>();
        rich->AddComponent<game::LangRichText>("Boosts", "Maxlvl");
    });
    ASSERT_TRUE(app.LoadSceneNow("LangToolkit"));
    app.RunFrame();
    EXPECT_EQ(app.scene()->FindNode("plain")->GetComponent<engine::Text>()->text(), "Назад");
    EXPECT_EQ(app.scene()->FindNode("rich")->GetComponent<engine::Text>()->text(), "Макс. уровень");
}

// Uses no fixture: the target is built directly from the widget, so neither the finders nor a
// language matter here.
TEST(TextTargetTest, SkipsADestroyedWidget) {
    engine::Application app;
    engine::Application::RegisterScene(
        "TextTargetScene", [](engine::Scene& s) { s.CreateNode("w")->AddComponent<FakeText>(); });
    ASSERT_TRUE(app.LoadSceneNow("TextTargetScene"));
    engine::Node* n = app.scene()->FindNode("w");
    TextTarget target = TextTarget::Of(n->GetComponent<FakeText>());
    target.SetText("a");
    EXPECT_EQ(n->GetComponent<FakeText>()->text, "a");
    engine::Destroy(n);
    // Running a frame lets the destruction take effect before the target is used again.
    app.RunFrame();
    target.SetText("b");  // must not touch freed memory
    // A target made from a null widget converts to false, so callers can test it before writing.
    EXPECT_FALSE(TextTarget::Of<FakeText>(nullptr));
}

}  // namespace
