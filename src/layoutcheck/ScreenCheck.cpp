/*
 * Brings up one game at a time, plays it with scripted touches and keys, and collects what the
 * layout rules find on each screen. Begin creates the application that the other calls use, so it
 * has to come first. Opening, tapping and pressing then run frames themselves, so the effect is
 * there before Check looks. Findings and screen names survive Begin, so one object gathers the
 * results of several drivers.
 */
#include "layoutcheck/ScreenCheck.h"

#include <fmt/format.h>

#include "core/CameraShake.h"
#include "core/PrefKeys.h"
#include "lang/AutoLang.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/ScreenCapture.h"
#include "platform/services/GamesService.h"
#include "platform/services/RewardedVideo.h"
#include "platform/storage/PngWriter.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "services/SponsorScreen.h"
#include "session/LeaderboardScreen.h"
#include "session/UIController.h"

namespace game {

ScreenCheck::ScreenCheck(Settings settings) : settings_(std::move(settings)) {}

ScreenCheck::~ScreenCheck() = default;

void ScreenCheck::Begin() {
    app_.reset();  // the last driver's game ends before the next one's state is set up
    engine::Prefs::SetStore(nullptr);
    // A player who has had the tutorial: its pages would cover the screens; the tutorial's
    // driver brings its pages up on its own.
    engine::Prefs::SetInt(PrefKeys::SimpleTutorial, 1);
    engine::Random::SetSeed(5);
    UIController::SetGameLoadedFromSave(false);
    AutoLang::Initialize(settings_.language == "ru" ? AutoLang::GameLanguage::Russian
                                                    : AutoLang::GameLanguage::English);
    auto games = std::make_unique<engine::LocalGamesService>();
    // Install needs the object while this pointer still owns it, so it comes before the move into
    // Set; the video below follows the same order.
    LeaderboardScreen::Install(*games);
    engine::GamesService::Set(std::move(games));
    auto video = std::make_unique<engine::LocalRewardedVideo>();
    SponsorScreen::Install(*video);
    engine::RewardedVideo::Set(std::move(video));

    app_ = std::make_unique<engine::Application>();
    // Drops input left from the last driver, whose frame numbers belonged to another application.
    script_ = engine::ScriptedInput{};
    app_->AddInputSource(&script_);
    if (settings_.attachPresenter)
        settings_.attachPresenter(*app_);
    CameraShake::ResetState();
}

void ScreenCheck::Open(const std::string& scene) {
    app_->LoadSceneNow(scene);
    Settle(90);
}

void ScreenCheck::Settle(int frames) {
    for (int i = 0; i < frames; ++i)
        app_->RunFrame();
}

engine::Node* ScreenCheck::Find(const std::string& name) {
    // A name present in both places resolves to the scene's node.
    engine::Node* n = app_->scene() ? app_->scene()->FindNode(name) : nullptr;
    return n ? n : app_->persistent().FindNode(name);
}

bool ScreenCheck::Tap(const std::string& widget, const std::string& screen) {
    engine::Node* n = Find(widget);
    engine::Canvas* canvas = n ? n->GetComponentInParent<engine::Canvas>() : nullptr;
    // A missing node leaves canvas null, so this test also guards the use of n.
    if (!canvas || !n->activeInHierarchy()) {
        Fail(screen, fmt::format("the widget \"{}\" it is opened with is not shown", widget));
        return false;
    }
    // Input is scheduled for the coming frame, and Settle then runs the frames that deliver it.
    script_.Tap(app_->frame() + 1, canvas->ScreenRectOf(n).centre());
    Settle(40);
    return true;
}

void ScreenCheck::Key(engine::Key key) {
    script_.Press(app_->frame() + 1, key);
    Settle(40);
}

void ScreenCheck::Check(const std::string& screen, bool inPlay) {
    // Comes before Shoot, which numbers the picture by the size of this list: the first screen
    // gets 01.
    screens_.push_back(screen);
    for (LayoutProblem& p : rules_.CheckScreen(inPlay))
        findings_.push_back({screen, std::move(p)});
    if (settings_.shotsDir)
        Shoot(screen);
}

void ScreenCheck::Fail(const std::string& screen, const std::string& why) {
    findings_.push_back({screen, {"(driver)", "not reached", why}});
}

void ScreenCheck::Shoot(const std::string& screen) {
    // The next frame is drawn whole, then read back at its end.
    std::string name;
    // "game over, a message" as the seventh screen becomes "07-game-over--a-message.png". The cast
    // matters because isalnum is undefined for negative char values.
    for (char c : screen)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    const std::string path =
        fmt::format("{}/{:02}-{}.png", *settings_.shotsDir, screens_.size(), name);
    app_->SetEndOfFrameHook([path](long) {
        engine::CapturedImage image;
        if (engine::ScreenCapture::Capture(image))
            engine::WritePng(path, image.width, image.height, image.rgb, false);
        else
            engine::Log::Error("No picture of {}: nothing is rendered", path);
    });
    app_->RunFrame();
    // Without this, later frames would overwrite the picture.
    app_->SetEndOfFrameHook({});
}

}  // namespace game
