#pragma once
// A scene with one canvas on a 1080 × 1920 screen, scripted touches and helpers to build
// widgets and tap them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/device/Input.h"
#include "platform/device/ScriptedInput.h"
#include "platform/engine/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace uitest {

class UiTestScene : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Input::SetScreenSize(1080, 1920);
        app.SetInputSource(&input);
    }

    // Loads a scene holding a node "Canvas" with a Canvas; `build` adds the widgets.
    void Build(std::function<void(engine::Node& canvas)> build) {
        engine::Application::RegisterScene("UiTest", [build](engine::Scene& s) {
            engine::Node* n = s.CreateNode("Canvas");
            n->AddComponent<engine::Canvas>();
            build(*n);
        });
        ASSERT_TRUE(app.LoadSceneNow("UiTest"));
        app.RunFrame();
    }
    engine::Node* Find(const std::string& name) { return app.scene()->FindNode(name); }
    template <typename T>
    T* Get(const std::string& name) {
        engine::Node* n = Find(name);
        return n ? n->GetComponent<T>() : nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.RunFrame();
    }
    // Finger down on the node's centre in the next frame, up in the one after.
    void Tap(const engine::Node* node) {
        ASSERT_TRUE(engine::UiTesting::Tap(input, app.frame() + 1, node));
        Frames(3);
    }
    void TouchAt(long frame, engine::InputEvent::Type type, glm::vec2 p, int finger = 0) {
        input.Add(frame, {type, finger, p}, false);
    }

    // A button with a plain image, anchored at a point of its parent.
    static engine::Button* AddButton(engine::Node& parent, const std::string& name,
                                     glm::vec2 position, glm::vec2 size, int* clicks) {
        auto* rt = engine::RectTransform::Create(&parent, name);
        rt->Place({0.5f, 0.5f}, position, size);
        rt->node()->AddComponent<engine::Image>();
        auto* b = rt->node()->AddComponent<engine::Button>();
        if (clicks)
            b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // A 600 x 600 scroll view "View" in the middle with its content "Content": `items` buttons
    // "Item0", "Item1"... of 280 units, 20 apart, stacked from the top; the first counts its
    // clicks in `firstClicks`.
    static void AddScrollList(engine::Node& parent, int items, int* firstClicks = nullptr) {
        auto* view = engine::RectTransform::Create(&parent, "View");
        view->Place({0.5f, 0.5f}, {0, 0}, {600, 600});
        auto* scroll = view->node()->AddComponent<engine::ScrollRect>();
        scroll->inertia = false;
        auto* content = engine::RectTransform::Create(view->node(), "Content");
        content->Stretch({0, 1}, {1, 1});
        auto* layout = content->node()->AddComponent<engine::VerticalLayoutGroup>();
        layout->spacing = 20;
        layout->fitHeight = true;
        scroll->content = content;
        for (int i = 0; i < items; ++i)
            AddButton(*content->node(), "Item" + std::to_string(i), {0, 0}, {0, 280},
                      i == 0 ? firstClicks : nullptr);
    }

    engine::ScriptedInput input;
    engine::Application app;
};

}  // namespace uitest
