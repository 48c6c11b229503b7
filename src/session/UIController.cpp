#include "session/UIController.h"

#include <fmt/format.h>
#include <cmath>

#include "persistence/PrefKeys.h"
#include "platform/device/Input.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "session/CoinBurst.h"
#include "session/DownMenuPanel.h"
#include "session/ElementUI.h"
#include "session/HudText.h"
#include "session/SceneNameConstants.h"
#include "session/SceneRestorer.h"
#include "session/ScreenFader.h"

namespace game {

UIController::UIController() = default;
UIController::~UIController() = default;

void UIController::Load() {
    fader = GetComponent<ScreenFader>();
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
        TextMoney->text = fmt::format("{}", Money);
    TargetMoney = Money;
    if (GameLoadedFromSave) {
        TouchToPlayBtn();
        GameLoadedFromSave = false;
    }
}

void UIController::SetPause(bool value) {
    pause = value;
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
            TextScore->text = fmt::format("{}", DisplayValue(Score));
    } else if (TextScore) {
        TextScore->fontSize = TextScoreStartFontSize;
    }

    Money += (TargetMoney - Money) * 0.05f;
    if (TextMoney)
        TextMoney->text = fmt::format("{}", DisplayValue(Money));
}

void UIController::OnGui() {}

void UIController::OpenPauseMenu() {
    if (downMenu)
        downMenu->Show();
    if (TouchToPlayUIBtn)
        TouchToPlayUIBtn->ShowWithAnim();
    if (ScreenFaderUI)
        ScreenFaderUI->ShowWithAnim();
    if (LeftCam)
        LeftCam->SetActive(false);
    if (RightCam)
        RightCam->SetActive(false);
    reloadStartPlay = true;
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
    AddMoney(MoneyMultiplier * moneyadd);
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
        timeToEndText->text = FormatTimeToEnd(time);
    timeToEndAlert = time <= 10.0f;
}

void UIController::MoveBlock(int direction) {
    (void)direction;
}
void UIController::RotateBlock(int direction) {
    (void)direction;
}
void UIController::RotateCamera(bool direction) {
    (void)direction;
}
void UIController::AcceleratedFall() {}

void UIController::NextBlock(const engine::Prefab* Brick, Color32 color, bool colorizable,
                             std::shared_ptr<engine::Material> mat, const std::string& mesh) {
    (void)Brick;
    (void)color;
    (void)colorizable;
    (void)mat;
    (void)mesh;
}

void UIController::TouchToPlayBtn() {
    SetPause(false);
    if (TouchToPlayUIBtn)
        TouchToPlayUIBtn->HideWithAnim();
    if (ScreenFaderUI)
        ScreenFaderUI->HideWithAnim();
    if (LeftCam)
        LeftCam->SetActive(true);
    if (RightCam)
        RightCam->SetActive(true);
    if (downMenu)
        downMenu->Hide();
    reloadStartPlay = false;
    if (BoostsPanel)
        BoostsPanel->SetActive(true);
}

void UIController::ReloadBtn() {}
void UIController::BackToMainMenuBtn() {}
void UIController::SettingsBtn() {}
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
    if (fader) {
        fader->SetSceneToLoad(sceneName);
        fader->fadeState = FadeState::In;
    }
    if (sceneRestorer)
        sceneRestorer->SaveScene();
}
void UIController::ApplicationPageBtn() {}
void UIController::ShareBtn() {}
void UIController::RecordsBtn() {}
void UIController::ScreenAppear() {
    if (fader)
        fader->fadeState = FadeState::Out;
}
void UIController::ScreenFade() {
    if (fader)
        fader->fadeState = FadeState::In;
}

void UIController::GameOver() {}
void UIController::RewardedAdShowed() {}
void UIController::AgainBtn() {}
void UIController::ShowRewardedAds() {}
void UIController::NoThanks() {}
int UIController::CalculateRewardedBonus() const {
    return static_cast<int>(std::floor(moneyReceived * 0.75f));
}
int UIController::GetGamesPlayed() {
    return engine::Prefs::GetInt(PrefKeys::GamesPlayed, 0);
}
void UIController::SetGamesPlayed(int count) {
    engine::Prefs::SetInt(PrefKeys::GamesPlayed, count);
}

void UIController::ShowGameOverMenu() {}
void UIController::CheckRecord() {}
void UIController::CheckBonus() {}
void UIController::SaveRecord() {}
engine::Sequence UIController::StartTutorialWithDelay(std::string TutorialName, float delay) {
    (void)TutorialName;
    co_await engine::Seconds(delay);
}
void UIController::CreateTutorial(const std::string& Name) {
    (void)Name;
}
engine::Sequence UIController::GameOverGainScore() {
    co_return;
}

}  // namespace game
