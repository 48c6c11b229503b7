#pragma once
// The session controller as the well sees it, for the core's own tests and benchmarks: it keeps
// what the well reports (score, money, the shown clock, game over, the previews) and, like the
// real controller, starts paused and pauses at game over.

#include <memory>
#include <string>

#include "core/PlaySession.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"

namespace game::test {

class SessionDouble : public engine::Component, public PlaySession {
  public:
    bool Pause() const override { return paused; }
    void SetPause(bool value) { paused = value; }
    void AddScore(float scoradd) override { score += scoradd; }
    void AddMoneyWithBonuses(float moneyadd) override { money += moneyadd; }
    float MoneyWithBonuses(float moneyadd) const override { return moneyadd; }
    void SetTimeToEnd(float time) override { shownTime = time; }
    void GameOver() override {
        ++gameOvers;
        paused = true;
    }
    void NextBlock(const engine::Prefab* Brick, Color32 color, bool colorizable,
                   std::shared_ptr<engine::Material>, const std::string&) override {
        ++previews;
        previewed = Brick;
        previewColor = color;
        previewColorizable = colorizable;
    }
    engine::Node* FloatingTextParent() override { return node(); }
    Earnings GameEarnings() const override { return {score, money}; }
    void RestoreEarnings(const Earnings& earned) override {
        score = earned.score;
        money = earned.money;
    }

    bool isGameOver() const { return gameOvers > 0; }

    bool paused = true;
    float score = 0.0f;
    float money = 0.0f;  // before the session's multipliers
    float shownTime = 0.0f;
    int gameOvers = 0;
    int previews = 0;
    const engine::Prefab* previewed = nullptr;
    Color32 previewColor{0, 0, 0, 0};
    bool previewColorizable = false;
};

}  // namespace game::test
