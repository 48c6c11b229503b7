#include "session/UIController.h"

#include <fmt/format.h>
#include <cmath>

#include "core/Block.h"
#include "core/BlockColor.h"
#include "core/BlockController.h"
#include "core/CoreAudio.h"
#include "core/EventManager.h"
#include "core/LevelSetting.h"
#include "core/PlaneController.h"
#include "core/SceneBinder.h"
#include "core/SmoothDamp.h"
#include "lang/AutoLang.h"
#include "lang/PlanetTitle.h"
#include "persistence/PrefKeys.h"
#include "platform/anim/Animator.h"
#include "platform/device/Input.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/GamesService.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "services/PlayGamesScript.h"
#include "session/CoinBurst.h"
#include "session/DownMenuPanel.h"
#include "session/ElementUI.h"
#include "session/SceneNameConstants.h"
#include "session/SceneRestorer.h"
#include "session/ScreenFader.h"

namespace game {

UIController::UIController() = default;
UIController::~UIController() = default;

void UIController::Load() {
    if (SceneBinder* binder = SceneBinder::instance()) {
        if (!levelSetting)
            levelSetting = binder->levelSetting();
        if (!blockController)
            blockController = binder->blockController();
        if (!planeController)
            planeController = binder->planeController();
        if (!sceneRestorer)
            sceneRestorer = binder->sceneRestorer();
    }
    if (!fader)
        fader = GetComponent<ScreenFader>();
    if (!timeToEndAnim && timeToEndText)
        timeToEndAnim = timeToEndText->GetComponent<engine::Animator>();
}

void UIController::Start() {
    if (TextScore)
        TextScoreStartFontSize = TextScore->fontSize;
    SetPause(true);
    if (fader)
        fader->fadeState = FadeState::Out;
    if (engine::Scene* s = scene())
        engine::Prefs::SetString(PrefKeys::LastLoadedLevel, s->name());
    if (engine::Prefs::HasKey(PrefKeys::Money)) {
        Money = engine::Prefs::GetFloat(PrefKeys::Money, 0.0f);
    } else {
        Money = 0.0f;
        engine::Prefs::SetFloat(PrefKeys::Money, 0.0f);
    }
    if (TextMoney)
        TextMoney->SetText(fmt::format("{}", Money));
    TargetMoney = Money;
    if (GameLoadedFromSave) {
        TouchToPlayBtn();
        GameLoadedFromSave = false;
    }
}

void UIController::SetPause(bool value) {
    pause = value;
    // Announced on every write, also when the value does not change: tutorial pages wait for it.
    EventManager::TriggerEvent(EventConstants::Pause, this, PauseArgs(value));
}

long long UIController::DisplayValue(float value) {
    return static_cast<long long>(value + 0.7f);
}

void UIController::Update() {
    using engine::Input;
    using engine::Key;
    if (Input::GetKey(Key::Escape) && !pause)
        OpenPauseMenu();
    if (Input::GetKey(Key::Home) || Input::GetKey(Key::Escape) || Input::GetKey(Key::Menu))
        if (sceneRestorer)
            sceneRestorer->SaveScene();

    if (TargetScore - Score > 0.1f) {
        if (TextScore) {
            TextScore->fontSize = TextScoreStartFontSize + 10.0f;
        }
        Score += (TargetScore - Score) * 0.05f;
        if (TextScore)
            TextScore->SetText(fmt::format("{}", DisplayValue(Score)));
    } else if (TextScore) {
        TextScore->fontSize = TextScoreStartFontSize;
    }

    Money += (TargetMoney - Money) * 0.05f;
    if (TextMoney)
        TextMoney->SetText(fmt::format("{}", DisplayValue(Money)));
}

void UIController::OnGui() {}

// Playing: the touch-to-play cover and the dimmer go, the touch controls and the camera-turn
// buttons come; paused: the other way round.
void UIController::ShowPlayControls(bool playing) {
    if (TouchToPlayUIBtn)
        playing ? TouchToPlayUIBtn->HideWithAnim() : TouchToPlayUIBtn->ShowWithAnim();
    if (ScreenFaderUI)
        playing ? ScreenFaderUI->HideWithAnim() : ScreenFaderUI->ShowWithAnim();
    if (onShowControls)
        onShowControls(playing);
    if (LeftCam)
        LeftCam->SetActive(playing);
    if (RightCam)
        RightCam->SetActive(playing);
}

void UIController::OpenPauseMenu() {
    if (downMenu)
        downMenu->Show();
    ShowPlayControls(false);
    SetReloadStartPlay(true);
    if (BoostsPanel)
        BoostsPanel->SetActive(false);
    SetPause(true);
}

void UIController::AddScore(float scoradd) {
    TargetScore += scoradd;
}

void UIController::AddMoney(float moneyadd) {
    if (!(moneyadd > 0.0f))
        return;
    TargetMoney += moneyadd;
    moneyReceived += moneyadd;
    engine::Prefs::SetFloat(PrefKeys::Money, TargetMoney);
    if (GoldParticleSys) {
        if (GoldParticleSys->isPlaying())
            GoldParticleSys->Pause();
        GoldParticleSys->emissionRate = 2.0f * moneyadd;
        GoldParticleSys->Play();
    }
}

void UIController::AddMoneyWithBonuses(float moneyadd) {
    const float level = levelSetting ? levelSetting->MoneyBonusMultiplier() : 1.0f;
    AddMoney(MoneyMultiplier * moneyadd * level);
}

namespace {
// At least two digits, the sign in front of them: -5 reads "-05".
std::string TwoDigits(int value) {
    return value < 0 ? fmt::format("-{:02d}", -static_cast<long long>(value))
                     : fmt::format("{:02d}", value);
}
}  // namespace

std::string UIController::FormatTimeToEnd(float time) {
    // Both parts truncate toward zero; the remainder keeps the sign of the time.
    const int minutes = static_cast<int>(time / 60.0f);
    const int seconds = static_cast<int>(std::fmod(time, 60.0f));
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

void UIController::SetTimeToEnd(float time) {
    if (timeToEndText)
        timeToEndText->SetText(FormatTimeToEnd(time));
    if (timeToEndAnim)
        timeToEndAnim->SetBool("Alert", time <= 10.0f);
}

void UIController::MoveBlock(int direction) {
    if (!pause && blockController)
        blockController->MoveWithDir(direction);
}

void UIController::RotateBlock(int direction) {
    if (!pause && blockController)
        blockController->RotateWithDir(direction);
}

void UIController::RotateCamera(bool direction) {
    if (!pause && blockController)
        blockController->RotateCam(direction);
}

void UIController::AcceleratedFall() {
    if (!pause && blockController)
        blockController->TurboDown();
}

void UIController::NextBlock(const engine::Prefab* Brick, Color32 color, bool colorizable,
                             std::shared_ptr<engine::Material> mat, const std::string& mesh) {
    engine::Node* holder = RotCube.get();
    if (!holder)
        return;
    if (holder->childCount() > 0)
        engine::Destroy(holder->child(0));
    if (!Brick || !*Brick) {
        engine::Log::Warning("NextBlock: no piece template to show");
        return;
    }
    engine::Node* copy = engine::Instantiate(*Brick, nullptr);
    if (!copy)
        return;
    // The preview is inert: without its piece component it never registers with the field.
    if (Block* b = copy->GetComponent<Block>())
        engine::Destroy(b);
    copy->SetParent(holder, false);
    copy->SetLocalPosition(glm::vec3(0.0f));
    copy->SetLocalScale(glm::vec3(1.0f));
    copy->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    for (engine::Node* cube : copy->children()) {
        if (auto* r = cube->GetComponent<engine::MeshRenderer>())
            r->layer = previewLayer;
    }
    if (!mat || mesh.empty())
        return;
    for (engine::Node* cube : copy->children()) {
        auto* r = cube->GetComponent<engine::MeshRenderer>();
        if (!r)
            continue;
        r->SetMaterial(mat->Clone());
        r->SetMesh(mesh);
        if (colorizable)
            if (auto* c = cube->GetComponent<BlockColor>())
                c->setColor(color);
        r->castShadows = false;
    }
}

void UIController::TouchToPlayBtn() {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    SetPause(false);
    ShowPlayControls(true);
    if (downMenu)
        downMenu->Hide();
    SetReloadStartPlay(false);
    if (BoostsPanel)
        BoostsPanel->SetActive(true);
    // The tutorial of the simple scheme comes with the tutorial itself.
}

void UIController::ReloadBtn() {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    const std::string name = SceneName();
    engine::Prefs::DeleteKey(PrefKeys::LevelSaveKey(name));
    if (auto* app = engine::Application::instance())
        app->LoadScene(name);  // no fader; the new scene opens paused
}

void UIController::BackToMainMenuBtn() {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    if (TouchToPlayUIBtn)
        TouchToPlayUIBtn->ShowWithAnim();
    if (downMenu)
        downMenu->Show();
    SetReloadStartPlay(true);
    engine::Log::Info("BackToMainMenuBtn: no settings menu in this build yet");
}

void UIController::SettingsBtn() {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    engine::Log::Info("SettingsBtn: the settings menu is not available yet");
}

void UIController::ToPlanetShop() {
    LoadShop(SceneNameConstants::PlanetShop);
}

void UIController::ToBlockShop() {
    LoadShop(SceneNameConstants::BlockShop);
}

void UIController::ToBoostShop() {
    LoadShop(SceneNameConstants::BoostShop);
}

void UIController::LoadShop(const char* sceneName) {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    if (fader) {
        fader->SetSceneToLoad(sceneName);
        fader->fadeState = FadeState::In;
    } else if (auto* app = engine::Application::instance()) {
        app->LoadScene(sceneName);
    }
    if (sceneRestorer)
        sceneRestorer->SaveScene();
}

void UIController::ApplicationPageBtn() {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    engine::Log::Info("ApplicationPageBtn: opening the store page is not available yet ({})",
                      kStorePage);
}

void UIController::ShareBtn() {
    const std::string name = SceneName();
    const std::string key = PrefKeys::RecordKey(name);
    if (!engine::Prefs::HasKey(key)) {
        CoreAudio::PlayAudio(SoundEffect::Refuse, false);
        engine::Log::Info("ShareBtn: {}", AutoLang::getText("Tooltips", "NoRecords"));
        return;
    }
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    const std::string text =
        FormatRecordText(AutoLang::getText("Menu", "MyRecordIs"), engine::Prefs::GetInt(key, 0),
                         PlanetTitle(name), kStorePage);
    engine::Log::Info("ShareBtn: sharing is not available yet: {}", text);
}

std::string UIController::FormatRecordText(const std::string& format, int record,
                                           const std::string& planet, const std::string& page) {
    // The localized text carries {0} record, {1} planet, {2} store page; it comes from a data
    // file, so it is filled in one pass by plain replacement, never used as a format string.
    const std::string values[3] = {std::to_string(record), planet, page};
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' &&
            format[i + 1] >= '0' && format[i + 1] <= '2') {
            out += values[format[i + 1] - '0'];
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

void UIController::RecordsBtn() {
    const std::string board = PlayGamesScript::LeaderboardOf(SceneName());
    engine::GamesService& games = engine::GamesService::Get();
    if (games.IsAuthenticated()) {
        CoreAudio::PlayAudio(SoundEffect::Click, false);
        PlayGamesScript::ShowLeaderboadsUI(board);
        return;
    }
    // The answer comes later, maybe after this scene has gone.
    games.Authenticate([board](bool success) {
        if (success) {
            PlayGamesScript::ShowLeaderboadsUI(board);
            CoreAudio::PlayAudio(SoundEffect::Click, false);
            engine::Prefs::SetInt(PrefKeys::UsePlayGames, 1);
        } else {
            engine::Log::Info("Login failed for some reason");
            CoreAudio::PlayAudio(SoundEffect::Refuse, false);
        }
    });
}

void UIController::ScreenAppear() {
    if (fader)
        fader->fadeState = FadeState::Out;
}

void UIController::ScreenFade() {
    if (fader)
        fader->fadeState = FadeState::In;
}

void UIController::SetReloadStartPlay(bool value) {
    reloadStartPlay_ = value;
    if (ReloadButton)
        if (auto* anim = ReloadButton->GetComponent<engine::Animator>())
            anim->SetBool("StartPlay", value);
}

std::string UIController::SceneName() const {
    if (engine::Scene* s = scene())
        return s->name();
    return {};
}

// --- game over ---

void UIController::GameOver() {
    if (gameOver_)
        return;
    gameOver_ = true;
    if (sceneRestorer)
        sceneRestorer->ClearSaves();
    SetPause(true);
    ShowGameOverMenu();
    SetGamesPlayed(GetGamesPlayed() + 1);
    if (downMenu) {
        downMenu->SetMenuMode(MenuMode::GameOver);
        downMenu->Show();
    }
    if (ScreenFaderUI)
        ScreenFaderUI->ShowWithAnim();
    if (onShowControls)
        onShowControls(false);
    if (LeftCam)
        LeftCam->SetActive(false);
    if (RightCam)
        RightCam->SetActive(false);
    if (BoostsPanel)
        BoostsPanel->SetActive(false);
    if (TextScore)
        TextScore->SetEnabled(false);
    if (timeToEndText)
        timeToEndText->SetEnabled(false);
    engine::Log::Info("Game over on {}: score {}, layers {}, money {}", SceneName(),
                      static_cast<int>(TargetScore),
                      planeController ? planeController->filledLayer : 0, moneyReceived);
}

void UIController::ShowGameOverMenu() {
    if (gameOverMenu)
        gameOverMenu->SetActive(true);
    if (layersFilled)
        layersFilled->SetText(
            fmt::format("{}", planeController ? planeController->filledLayer : 0));
    if (moneyReceivedText)
        moneyReceivedText->SetText(fmt::format("{}", static_cast<long long>(moneyReceived)));
    CheckRecord();
    CheckBonus();
    if (highScore)
        highScore->SetText(
            fmt::format("{}", engine::Prefs::GetInt(PrefKeys::RecordKey(SceneName()), 0)));
    StartSequence(GameOverGainScore());
}

void UIController::CheckRecord() {
    const std::string key = PrefKeys::RecordKey(SceneName());
    const auto score = static_cast<std::int32_t>(TargetScore);
    if (!engine::Prefs::HasKey(key)) {
        SaveRecord();
        return;
    }
    if (engine::Prefs::GetInt(key, 0) < score) {
        SaveRecord();
        if (newRecord)
            newRecord->SetActive(true);
        if (TargetScore > 200.0f && !engine::Prefs::HasKey(PrefKeys::DoYouLike)) {
            if (doYouLike)
                doYouLike->SetActive(true);
            engine::Prefs::SetInt(PrefKeys::DoYouLike, 1);
        }
    }
}

void UIController::SaveRecord() {
    const std::string name = SceneName();
    const auto score = static_cast<std::int32_t>(TargetScore);
    engine::Prefs::SetInt(PrefKeys::RecordKey(name), score);
    const std::string board = PlayGamesScript::LeaderboardOf(name);
    if (!board.empty())
        PlayGamesScript::AddScoreToLeaderboard(board, static_cast<int64_t>(score));
}

void UIController::CheckBonus() {
    // The rewarded video comes with its service; until then the offer is never shown.
    if (VideoAdsBtn)
        VideoAdsBtn->SetActive(false);
}

void UIController::RewardedAdShowed() {
    AddMoney(static_cast<float>(CalculateRewardedBonus()));
}

void UIController::AgainBtn() {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    const std::string name = SceneName();
    if (fader) {
        fader->SetSceneToLoad(name);
        fader->fadeState = FadeState::In;
    } else if (auto* app = engine::Application::instance()) {
        app->LoadScene(name);
    }
    GameLoadedFromSave = true;
    if (sceneRestorer)
        sceneRestorer->ClearSaves();
}

void UIController::ShowRewardedAds() {
    if (VideoAdsBtn)
        VideoAdsBtn->SetActive(false);
    engine::Log::Info("ShowRewardedAds: rewarded videos are not available yet");
}

void UIController::NoThanks() {
    if (doYouLike)
        doYouLike->SetActive(false);
}

int UIController::CalculateRewardedBonus() const {
    return static_cast<int>(static_cast<float>(static_cast<long long>(moneyReceived)) * 0.75f);
}

int UIController::GetGamesPlayed() {
    return engine::Prefs::GetInt(PrefKeys::GamesPlayed, 0);
}

void UIController::SetGamesPlayed(int count) {
    engine::Prefs::SetInt(PrefKeys::GamesPlayed, count);
}

engine::Sequence UIController::GameOverGainScore() {
    float velocity = 0.0f;
    for (;;) {
        bigbannerscore =
            SmoothDamp(bigbannerscore, TargetScore, velocity, 1.0f, engine::Time::deltaTime());
        if (bigScore)
            bigScore->SetText(
                fmt::format("{}", static_cast<long long>(std::nearbyint(bigbannerscore))));
        co_await engine::NextFrame();
        if (static_cast<long long>(TargetScore) == static_cast<long long>(bigbannerscore))
            break;
    }
}

}  // namespace game
