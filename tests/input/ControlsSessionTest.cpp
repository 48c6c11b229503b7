// The controls in a real level, driven by scripted touches, keys and game-controller events the
// way a player plays: touch-to-play shows the chosen scheme, the back key and the window going
// away open the pause menu and hide it, what the settings panel changes takes effect when play
// resumes, a controller plays the level, and keys bound anew in the settings play at once and
// after a restart.

#include <gtest/gtest.h>

#include <string>

#include "audio/AudioResources.h"
#include "audio/MusicManager.h"
#include "core/AuthoredData.h"
#include "core/BlockController.h"
#include "core/CameraShake.h"
#include "core/CoreResources.h"
#include "core/EventManager.h"
#include "core/PlaneController.h"
#include "core/PrefKeys.h"
#include "input/ControlsMenu.h"
#include "lang/AutoLang.h"
#include "platform/device/ScriptedInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/QualitySettings.h"
#include "platform/sound/AudioListener.h"
#include "platform/sound/AudioSource.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTesting.h"
#include "scenes/LevelScene.h"
#include "scenes/Scenes.h"
#include "session/CommandRelay.h"
#include "session/DownMenuPanel.h"
#include "session/SessionMenus.h"
#include "session/SettingsMenu.h"
#include "session/UIController.h"

namespace game {
namespace {

using engine::InputEvent;

class ControlsSessionTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(LoadAuthoredData(&error)) << error;
        RegisterCoreResources();
        RegisterAudioResources();
        RegisterLevelScenes();
    }
    void SetUp() override {
        engine::Prefs::SetStore(nullptr);
        // A player who has had the tutorial (when an earlier test registered its templates, its
        // pages would pause the game under these tests).
        engine::Prefs::SetInt(PrefKeys::SimpleTutorial, 1);
        engine::TimeControl::Reset();
        engine::Input::Reset();
        CameraShake::ResetState();
        engine::Random::SetSeed(7);
        engine::QualitySettings::SetQualityLevel(2);
        engine::AudioListener::SetVolume(1.0f);
        UIController::SetGameLoadedFromSave(false);
        engine::Canvas::ResetInput();
        app.AddInputSource(&script);
    }
    void TearDown() override {
        engine::QualitySettings::SetQualityLevel(2);
        engine::AudioListener::SetVolume(1.0f);
        engine::Prefs::SetStore(nullptr);
    }

    void Open(const char* level = "Earth2") {
        app.LoadSceneNow(level);
        app.RunFrame();
        ui = app.scene()->FindObjectOfType<UIController>();
        bc = app.scene()->FindObjectOfType<BlockController>();
        ASSERT_TRUE(ui && bc);
        auto count = [this](const char* event, int* counter) {
            EventManager::StartListening(
                event,
                EventListener::Make(static_cast<const void*>(this), event,
                                    [counter](engine::Object*, const EventArgs&) { ++*counter; }));
        };
        count(EventConstants::MoveBlock, &moves);
        count(EventConstants::RotateBlock, &rotations);
        count(EventConstants::QuickDrop, &drops);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.RunFrame();
    }
    engine::Node* Find(const char* name) { return app.scene()->FindNode(name); }
    bool Active(const char* name) {
        engine::Node* n = Find(name);
        return n && n->activeInHierarchy();
    }
    void TapWidget(const char* name) {
        engine::Node* n = Find(name);
        ASSERT_NE(n, nullptr) << name;
        ASSERT_TRUE(engine::UiTesting::Tap(script, app.frame() + 1, n)) << name;
        Frames(3);
    }
    void Key(engine::Key key) {
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = key;
        script.Add(app.frame() + 1, e);
        e.type = InputEvent::Type::KeyUp;
        script.Add(app.frame() + 1, e);  // released before the frame reads it: a quick tap
        Frames(2);
    }
    // A controller button pressed and let go before the next frame reads it.
    void PadTap(engine::PadButton button) {
        PadButtonAt(button, true, 1);
        PadButtonAt(button, false, 1);
        Frames(2);
    }
    void PadButtonAt(engine::PadButton button, bool down, long inFrames) {
        InputEvent e;
        e.type = down ? InputEvent::Type::PadDown : InputEvent::Type::PadUp;
        e.button = button;
        script.Add(app.frame() + inFrames, e);
    }
    void Axis(engine::PadAxis axis, float value) {
        InputEvent e;
        e.type = InputEvent::Type::PadAxis;
        e.axis = axis;
        e.value = value;
        script.Add(app.frame() + 1, e);
    }
    void Event(InputEvent::Type type) {
        InputEvent e;
        e.type = type;
        script.Add(app.frame() + 1, e);
        Frames(1);
    }
    // A drag from a point (fractions of the screen) by `pixels`, over `frames` frames.
    void Swipe(glm::vec2 from, glm::vec2 pixels, int frames) {
        const glm::vec2 p{from.x * engine::Input::screenWidth(),
                          from.y * engine::Input::screenHeight()};
        const long f = app.frame() + 1;
        script.Add(f, {InputEvent::Type::Down, 0, p}, false);
        for (int i = 1; i <= frames; ++i)
            script.Add(f + i, {InputEvent::Type::Move, 0, p + pixels * (float(i) / float(frames))},
                       false);
        script.Add(f + frames + 1, {InputEvent::Type::Up, 0, p + pixels}, false);
        Frames(frames + 3);
    }
    // Opens a dropdown of the settings panel and picks an option, by touch.
    void Choose(const char* dropdown, int option) {
        TapWidget(dropdown);
        auto* d = Find(dropdown)->GetComponent<engine::Dropdown>();
        ASSERT_TRUE(d && d->isOpen()) << dropdown;
        const glm::vec2 row = d->RowRect(option).centre();
        script.Add(app.frame() + 1, {InputEvent::Type::Down, 0, row}, false);
        script.Add(app.frame() + 2, {InputEvent::Type::Up, 0, row}, false);
        Frames(3);
        EXPECT_EQ(d->value(), option) << dropdown;
    }
    void RunToWaitingPiece() {
        for (int i = 0; i < 600 && !(bc->stopPosPassed && bc->SpeedFall == 0.0f); ++i)
            app.RunFrame();
        ASSERT_TRUE(bc->stopPosPassed);
    }
    // Sideways drags in the upper part of the screen until one moves the piece.
    void ExpectADragMoves() {
        const int before = moves;
        Swipe({0.5f, 0.6f}, {70, 0}, 3);
        if (moves == before)
            Swipe({0.5f, 0.6f}, {-70, 0}, 3);
        EXPECT_GT(moves, before);
    }
    void OpenSettingsFromThePauseMenu() {
        Key(engine::Key::Escape);
        ASSERT_TRUE(ui->Pause());
        Frames(30);  // the bottom bar slides in
        TapWidget("SettingsBtn");
        Frames(30);
        ASSERT_TRUE(ui->menus->settingsMenu->isOpen());
    }

    engine::ScriptedInput script;
    engine::Application app;
    UIController* ui = nullptr;
    BlockController* bc = nullptr;
    int moves = 0, rotations = 0, drops = 0;
};

TEST_F(ControlsSessionTest, TouchToPlayShowsTheSchemeAndTheBackKeyHidesIt) {
    Open();
    EXPECT_FALSE(Active("SimpleControls") || Active("AdvancedControls") || Active("DragControls"));
    TapWidget("TouchToPlay");
    ASSERT_FALSE(ui->Pause());
    EXPECT_TRUE(Active("SimpleControls"));
    EXPECT_TRUE(Active("LeftCam") && Active("RightCam"));
    RunToWaitingPiece();
    ExpectADragMoves();
    TapWidget("RollUp");  // the Simple scheme's rotation buttons
    EXPECT_EQ(rotations, 1);

    // A back-key tap shorter than a frame still opens the pause menu.
    Key(engine::Key::Escape);
    EXPECT_TRUE(ui->Pause());
    EXPECT_FALSE(Active("SimpleControls"));
    EXPECT_FALSE(Active("LeftCam"));
    EXPECT_TRUE(ui->menus->downMenu->shown());
    // Pressed again while paused it changes nothing.
    Key(engine::Key::Escape);
    EXPECT_TRUE(ui->Pause());
    EXPECT_FALSE(Active("SimpleControls"));
    TapWidget("TouchToPlay");
    EXPECT_FALSE(ui->Pause());
    EXPECT_TRUE(Active("SimpleControls"));
}

TEST_F(ControlsSessionTest, SettingsTakeEffectWhenPlayResumes) {
    Open();
    TapWidget("TouchToPlay");
    RunToWaitingPiece();
    OpenSettingsFromThePauseMenu();
    EXPECT_TRUE(Active("SettingsPanel"));
    // First opening: the stored settings are created with their defaults.
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::ControlMode), 0);
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::Quality), 2);

    Choose("ControlMode", 2);  // Drag
    Choose("Graphics", 0);     // Low, at once
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    Choose("Hand", 1);  // Left
    TapWidget("CameraShake");
    TapWidget("Music");
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::ControlMode), 2);
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::Quality), 0);
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::Hand), 1);
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::CameraShake), 0);
    EXPECT_FALSE(CameraShake::isActive);
    EXPECT_EQ(engine::Prefs::GetFloat(PrefKeys::Music), 0.0f);
    EXPECT_EQ(MusicManager::instance()->audio->volume(), 0.0f);
    TapWidget("Sound");  // all sound off, and on again
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    TapWidget("Sound");
    EXPECT_EQ(engine::Prefs::GetFloat(PrefKeys::Volume), 1.0f);
    EXPECT_FALSE(Active("SimpleControls") || Active("DragControls"));  // only on resume

    TapWidget("BackToMainMenu");
    Frames(40);
    EXPECT_FALSE(Active("SettingsPanel"));
    EXPECT_TRUE(ui->menus->downMenu->shown());
    TapWidget("TouchToPlay");
    ASSERT_FALSE(ui->Pause());
    EXPECT_TRUE(Active("DragControls"));
    EXPECT_FALSE(Active("SimpleControls"));

    // The quick drop sits under the left thumb now.
    engine::Node* drop = Find("DragControls")->child(Find("DragControls")->childCount() - 1);
    ASSERT_EQ(drop->name(), "QuickDrop");
    EXPECT_LT(engine::UiTesting::ScreenCentre(drop).x, engine::Input::screenWidth() * 0.5f);

    // Drag: a swipe in the bottom quarter turns the piece, one above it moves it.
    RunToWaitingPiece();
    const int turns = rotations;
    Swipe({0.5f, 0.15f}, {0, 60}, 3);
    EXPECT_EQ(rotations, turns + 1);
    ExpectADragMoves();

    // With shaking off a landing does not shake the camera.
    ui->commands->AcceleratedFall();
    const engine::Ref<engine::Node> falling = bc->blockTransform;
    for (int i = 0; i < 600 && falling && bc->blockTransform == falling; ++i)
        app.RunFrame();
    EXPECT_NE(bc->blockTransform, falling);
    EXPECT_EQ(CameraShake::i_Duration, 0.0f);
}

TEST_F(ControlsSessionTest, AdvancedSchemeMovesAboveAndTurnsInTheBottomQuarter) {
    engine::Prefs::SetInt(PrefKeys::ControlMode, 1);
    Open("Tower");
    TapWidget("TouchToPlay");
    EXPECT_TRUE(Active("AdvancedControls"));
    EXPECT_TRUE(Active("RotateArea"));
    RunToWaitingPiece();
    Swipe({0.4f, 0.12f}, {-50, 0}, 2);  // swipe left in the bottom quarter: one turn
    EXPECT_EQ(rotations, 1);
    ExpectADragMoves();
}

TEST_F(ControlsSessionTest, TheWindowGoingAwayOpensThePauseMenuAndStopsTheClock) {
    Open();
    Event(InputEvent::Type::Pause);  // while waiting for the first touch: nothing opens
    EXPECT_TRUE(Active("TouchToPlay"));
    Event(InputEvent::Type::Resume);
    TapWidget("TouchToPlay");
    Frames(30);
    ASSERT_FALSE(ui->Pause());
    Event(InputEvent::Type::Pause);
    EXPECT_TRUE(ui->Pause());
    EXPECT_TRUE(ui->menus->downMenu->shown());
    EXPECT_FALSE(Active("SimpleControls"));
    auto* plane = app.scene()->FindObjectOfType<PlaneController>();
    const float clock = plane->timeToEnd;
    Frames(120);
    Event(InputEvent::Type::Resume);
    Frames(60);
    EXPECT_EQ(plane->timeToEnd, clock);  // back, still paused until the player touches
    EXPECT_TRUE(ui->Pause());
}

TEST_F(ControlsSessionTest, TheBackKeyLeavesTheSettingsForTheMainMenu) {
    Open();
    TapWidget("SettingsBtn");  // from the waiting screen
    Frames(30);
    ASSERT_TRUE(ui->menus->settingsMenu->isOpen());
    Key(engine::Key::Escape);
    EXPECT_FALSE(ui->menus->settingsMenu->isOpen());
    Frames(40);
    EXPECT_FALSE(Active("SettingsPanel"));
    EXPECT_TRUE(ui->menus->downMenu->shown());
    EXPECT_TRUE(ui->Pause());
}

// A stored key the game could not use (a kept key) is told on the keys page, in the player's
// language, until the player sets a key there; the keys are stored whole then.
TEST_F(ControlsSessionTest, StoredKeysTheGameCouldNotUseAreToldOnTheKeysPage) {
    engine::Prefs::SetString(PrefKeys::KeyRollRight, "Escape");
    for (auto language : {AutoLang::GameLanguage::Russian, AutoLang::GameLanguage::English}) {
        AutoLang::Initialize(language);
        Open();
        TapWidget("SettingsBtn");
        Frames(30);
        TapWidget("Keys");
        auto* keys = app.scene()->FindObjectOfType<ControlsMenu>();
        ASSERT_NE(keys, nullptr);
        EXPECT_EQ(keys->status->text(),
                  AutoLang::Fill(LangKeys::KeysStoredFixed,
                                 {AutoLang::getText(LangKeys::KeysRollRight) + " D"}));
    }
    auto* keys = app.scene()->FindObjectOfType<ControlsMenu>();
    TapWidget("KeyRollRight");
    Key(engine::Key::L);
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::KeyRollRight, ""), "L");
    Key(engine::Key::Escape);  // leaves the page
    Frames(30);
    TapWidget("Keys");
    EXPECT_EQ(keys->status->text(), AutoLang::getText(LangKeys::KeysHint));
}

// The level played with a controller alone: A starts, the stick moves and repeats while held,
// the d-pad moves, the face buttons and the right stick roll, the shoulders turn the camera, a
// trigger drops, Start pauses and, pressed again, resumes; A plays again after the game.
TEST_F(ControlsSessionTest, AControllerPlaysTheLevel) {
    using engine::PadAxis;
    using engine::PadButton;
    Open();
    Event(InputEvent::Type::PadConnected);
    PadTap(PadButton::A);
    ASSERT_FALSE(ui->Pause());
    EXPECT_TRUE(Active("SimpleControls"));
    EXPECT_EQ(rotations, 0);  // the A that started play did not roll too
    RunToWaitingPiece();

    // Inside the dead zone nothing moves.
    Axis(PadAxis::LeftX, 0.3f);
    Frames(30);
    EXPECT_EQ(moves, 0);
    // Pushed and held: one move, then repeats after the delay. Left first, then right, so the
    // walls of the well leave room for the repeats.
    Axis(PadAxis::LeftX, -0.9f);
    Frames(2);
    EXPECT_EQ(moves, 1);
    Frames(14);  // a quarter of a second: still in the delay before the first repeat
    EXPECT_EQ(moves, 1);
    Axis(PadAxis::LeftX, 0.0f);
    Frames(30);
    EXPECT_EQ(moves, 1);  // let go: no more
    Axis(PadAxis::LeftX, 0.9f);
    Frames(24);  // 0.4 s: the press and two repeats (at 0.28 s and 0.37 s)
    EXPECT_EQ(moves, 4);
    Axis(PadAxis::LeftX, 0.0f);
    Frames(30);
    EXPECT_EQ(moves, 4);
    PadTap(PadButton::DPadLeft);
    EXPECT_EQ(moves, 5);

    for (PadButton face : {PadButton::Y, PadButton::A, PadButton::B, PadButton::X})
        PadTap(face);
    EXPECT_EQ(rotations, 4);
    // A flick of the right stick between two frames rolls once.
    Axis(PadAxis::RightY, 1.0f);
    Axis(PadAxis::RightY, 0.0f);
    Frames(3);
    EXPECT_EQ(rotations, 5);

    PadTap(PadButton::LeftShoulder);
    EXPECT_EQ(bc->targetRotate, 90.0f);
    PadTap(PadButton::RightShoulder);
    EXPECT_EQ(bc->targetRotate, 0.0f);
    Axis(PadAxis::RightTrigger, 1.0f);
    Frames(2);
    Axis(PadAxis::RightTrigger, 0.0f);
    Frames(1);
    EXPECT_EQ(drops, 1);

    // Start is the back key: the pause menu. Its release does not resume the game it paused...
    PadButtonAt(PadButton::Start, true, 1);
    Frames(1);
    EXPECT_TRUE(ui->Pause());
    EXPECT_TRUE(ui->menus->downMenu->shown());
    PadButtonAt(PadButton::Start, false, 5);
    Frames(30);
    EXPECT_TRUE(ui->Pause());
    // ... pressed again on the touch-to-play screen, play resumes when it is let go.
    PadButtonAt(PadButton::Start, true, 1);
    Frames(3);
    EXPECT_TRUE(ui->Pause());
    PadButtonAt(PadButton::Start, false, 1);
    Frames(1);
    EXPECT_FALSE(ui->Pause());
    EXPECT_TRUE(Active("SimpleControls"));

    // The controller goes away while the stick is held: the piece stops moving.
    Axis(PadAxis::LeftX, -1.0f);
    Frames(2);
    const int before = moves;
    Event(InputEvent::Type::PadDisconnected);
    Frames(60);
    EXPECT_EQ(moves, before);

    // On the game-over screen A plays again, though not with a press as the game ends.
    ui->GameOver();
    PadTap(PadButton::A);
    EXPECT_FALSE(UIController::gameLoadedFromSave());
    Frames(90);
    PadTap(PadButton::A);
    EXPECT_TRUE(UIController::gameLoadedFromSave());
}

// A key bound in the settings' key list plays at once, is stored, and plays after a restart; a
// key another action has swaps, a kept key is refused while the wait goes on, the back key ends
// the wait, leaves the list and then the settings, and "reset to defaults" restores every key.
TEST_F(ControlsSessionTest, KeysBoundInTheSettingsPlayAndAreStored) {
    using K = engine::Key;
    Open();
    TapWidget("SettingsBtn");
    Frames(30);
    TapWidget("Keys");
    EXPECT_TRUE(Active("ControlsPanel"));
    EXPECT_FALSE(Active("SettingsRows"));
    auto* keys = app.scene()->FindObjectOfType<ControlsMenu>();
    ASSERT_NE(keys, nullptr);
    auto caption = [&](const char* plate) {
        return Find(plate)->GetComponentInChildren<engine::Text>()->text();
    };
    auto status = [&] { return keys->status->text(); };
    EXPECT_EQ(caption("KeyMoveRight"), "\u2192");
    EXPECT_EQ(caption("KeyQuickDrop"), "Space");

    TapWidget("KeyMoveRight");
    ASSERT_EQ(keys->capturing(), ControlAction::MoveRight);
    EXPECT_NE(status().find("Move right"), std::string::npos) << status();
    Key(K::L);
    EXPECT_FALSE(keys->capturing());
    EXPECT_EQ(caption("KeyMoveRight"), "L");
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::KeyMoveRight), "L");

    TapWidget("KeyRollUp");
    Key(K::S);  // roll down's key: the two swap
    EXPECT_EQ(caption("KeyRollUp"), "S");
    EXPECT_EQ(caption("KeyRollDown"), "W");
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::KeyRollDown), "W");
    EXPECT_NE(status().find("Roll down"), std::string::npos) << status();

    TapWidget("KeyQuickDrop");
    Key(K::F);  // the screenshot key
    EXPECT_EQ(keys->capturing(), ControlAction::QuickDrop);
    EXPECT_NE(status().find("F keeps its own use"), std::string::npos) << status();
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::KeyQuickDrop), "Space");
    Key(K::Escape);  // ends the wait only
    EXPECT_FALSE(keys->capturing());
    EXPECT_TRUE(keys->isOpen());
    EXPECT_TRUE(ui->menus->settingsMenu->isOpen());
    Key(K::Escape);  // leaves the list for the settings' rows
    EXPECT_FALSE(Active("ControlsPanel"));
    EXPECT_TRUE(Active("SettingsRows"));
    EXPECT_TRUE(ui->menus->settingsMenu->isOpen());
    Key(K::Escape);  // and the settings for the main menu
    EXPECT_FALSE(ui->menus->settingsMenu->isOpen());
    Frames(40);

    // In play: L moves right, the arrow no longer does.
    TapWidget("TouchToPlay");
    ASSERT_FALSE(ui->Pause());
    RunToWaitingPiece();
    Key(K::L);
    EXPECT_EQ(moves, 1);
    Key(K::Right);
    EXPECT_EQ(moves, 1);
    Key(K::S);
    EXPECT_EQ(rotations, 1);

    // A new start of the level reads the stored keys.
    moves = rotations = 0;
    Open();
    TapWidget("TouchToPlay");
    RunToWaitingPiece();
    Key(K::L);
    EXPECT_EQ(moves, 1);

    // Reset to defaults: the arrows again.
    Key(K::Escape);
    Frames(30);
    TapWidget("SettingsBtn");
    Frames(30);
    TapWidget("Keys");
    TapWidget("ResetKeys");
    EXPECT_EQ(caption("KeyMoveRight"), "\u2192");
    EXPECT_EQ(caption("KeyRollUp"), "W");
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::KeyMoveRight), "Right");
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::KeyRollDown), "S");
    TapWidget("KeysBack");
    TapWidget("BackToMainMenu");
    Frames(40);
    TapWidget("TouchToPlay");
    RunToWaitingPiece();
    const int before = moves;
    Key(K::L);
    EXPECT_EQ(moves, before);
    Key(K::Left);
    EXPECT_EQ(moves, before + 1);
}

}  // namespace
}  // namespace game
