#pragma once
// A running application with the shop scenes and empty stand-ins for the level scenes (so a way
// back is seen as the scene name), empty preferences, the authored planets and skin sets, and
// the sounds asked for recorded by number.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/AuthoredData.h"
#include "core/CoreAudio.h"
#include "core/CoreResources.h"
#include "core/PrefKeys.h"
#include "platform/device/ScriptedInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTesting.h"
#include "scenes/LevelScene.h"
#include "scenes/Scenes.h"
#include "session/SceneNameConstants.h"

namespace game {

class ShopFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(AuthoredData::loaded() || LoadAuthoredData(&error)) << error;
        RegisterCoreResources();
        RegisterShopScenes();
        for (const LevelInShop& planet : AuthoredData::Planets().levels)
            engine::Application::RegisterScene(planet.sceneName, [](engine::Scene&) {});
        engine::Application::RegisterScene(SceneNameConstants::Daily, [](engine::Scene&) {});
        CoreAudio::SetSink([this](const CoreAudio::Request& r) { sounds.push_back(r.number); });
        app.AddInputSource(&script);
    }
    // The level scenes are the real ones again for the tests that come next.
    void TearDown() override {
        CoreAudio::SetSink(nullptr);
        RegisterLevelScenes();
    }

    // Loads the scene; its start steps run with the first frame.
    void Open(const char* scene) { app.LoadSceneNow(scene); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.RunFrame();
    }
    template <typename T>
    T* Find() {
        return app.scene() ? app.scene()->FindObjectOfType<T>() : nullptr;
    }
    engine::Node* Node(const char* name) { return app.scene()->FindNode(name); }
    void Tap(const char* name) {
        engine::Node* n = Node(name);
        ASSERT_NE(n, nullptr) << name;
        Tap(n);
    }
    void Tap(engine::Node* n) {
        ASSERT_TRUE(engine::UiTesting::Tap(script, app.frame() + 1, n)) << n->name();
        Frames(3);
    }
    // A swipe across the middle of the screen: left (towards the next) or right.
    void Swipe(bool left) {
        const float dx = left ? -0.08f : 0.08f;
        const long f = app.frame() + 1;
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::Down;
        e.position = {0.5f, 0.6f};
        script.Add(f, e);
        e.type = engine::InputEvent::Type::Move;
        for (int i = 1; i <= 3; ++i) {
            e.position.x = 0.5f + dx * static_cast<float>(i);
            script.Add(f + i, e);
        }
        e.type = engine::InputEvent::Type::Up;
        script.Add(f + 4, e);
        Frames(5);
    }
    // The back key, pressed on the next frame and released two frames later.
    void BackKey() { script.Press(app.frame() + 1, engine::Key::Escape, 2); }

    // A way out of a shop and where it leads.
    struct WayOut {
        const char* button;  // nullptr: the back key
        const char* scene;
        int framesAfter;  // the frames it takes (a slide out) before the scene changes
        enum class Sound { Click, NoClick, Silent } sound;
    };
    // Opens the shop with `open` for each way out in turn, takes it, and checks the scene it
    // leads to and the sound it makes.
    void ExpectWaysOut(const std::function<void()>& open, std::initializer_list<WayOut> ways) {
        for (const WayOut& w : ways) {
            SCOPED_TRACE(std::string(w.button ? w.button : "the back key") + " to " + w.scene);
            open();
            sounds.clear();
            if (w.button)
                Tap(w.button);
            else
                BackKey();
            Frames(w.framesAfter + 2);
            EXPECT_EQ(app.sceneName(), w.scene);
            const bool clicked = !sounds.empty() && sounds.front() == Number(SoundEffect::Click);
            switch (w.sound) {
                case WayOut::Sound::Click:
                    EXPECT_TRUE(clicked);
                    break;
                case WayOut::Sound::NoClick:
                    EXPECT_FALSE(clicked);
                    break;
                case WayOut::Sound::Silent:
                    EXPECT_TRUE(sounds.empty());
                    break;
            }
        }
    }

    int LastSound() const { return sounds.empty() ? -1 : sounds.back(); }
    static int Number(SoundEffect e) { return static_cast<int>(e); }
    static float StoredMoney() { return engine::Prefs::GetFloat(PrefKeys::Money, -1.0f); }

    engine::ScriptedInput script;
    engine::Application app;
    std::vector<int> sounds;
};

}  // namespace game
