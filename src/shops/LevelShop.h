#pragma once
// The planet shop: one planet at a time in the centre with its title, stars and one action
// button; swipes (or the arrows, or left and right on the focused button) bring in the next or
// the previous planet. Planets open in list order: every planet up to the last opened one can be
// played, the one after it can be bought once the record on the last opened planet reaches its
// required score, the rest stay hidden ("???"). A planet that cannot be played shows a lock where
// its stars would be and says what opens it. Planet numbers count from 1; planet p is entry
// p - 1 of the list. After the last planet comes the daily well (number planetCount() + 1): the
// globe of the day's planet, opened or not, the day and today's result, the stars of that
// result, and the button that plays it.

#include <glm/vec3.hpp>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"

namespace game {

class Levels;
class PlanetScr;
class ScreenFader;
class Stars;
class StarsRequired;

class LevelShop : public engine::Component {
  public:
    enum class BuyButtonState { Go = 0, Buy = 1, NeedModeScore = 2, Disabled = 3 };

    // The planet list; the authored catalogue when none is set.
    const Levels* levelsSO = nullptr;
    // Swipe threshold in screen pixels per frame.
    static constexpr float TouchDeltaPosition = 10.0f;
    // Where a planet coming from the left / the right is made, and its scale there.
    glm::vec3 PreviousCoord{-14.0f, 4.0f, 0.0f}, PreviousSize{0.35f};
    glm::vec3 NextCoord{14.0f, 4.0f, 0.0f}, NextSize{0.35f};
    // The camera the planets are seen with: on a screen wider than the authored one the side
    // places move out past its edges, so that planets come in and leave out of sight.
    engine::Ref<engine::Camera> stageCamera;
    // Half the width of a planet picture at its side places, in world units.
    float sideMargin = 2.5f;
    // The planet picture (carries a PlanetScr).
    engine::Prefab PlanetPrefab;
    engine::Ref<engine::Node> CreatedPlanet;
    engine::Ref<engine::Node> SelectPlanet;
    int CurrentPlanet = 1;
    int LastOpenedPlanet = 1;
    int SelectPlanetNum = 1;
    engine::Ref<engine::Text> NamePlanet;
    engine::Ref<Stars> stars;
    engine::Ref<engine::Animator> AnimPlanet;  // bool "PlanetShow"
    engine::Ref<engine::Image> Podcherk;
    engine::Ref<engine::Image> BuyBtnIm;
    engine::Ref<engine::Text> BuyBtnText;
    engine::Ref<StarsRequired> starsRequired;
    // For a planet not open yet: the lock in place of its stars and what opens it.
    engine::Ref<engine::Node> LockBadge;
    engine::Ref<engine::Text> Explain;
    engine::Ref<ScreenFader> fader;
    float Money = 0.0f;
    float TargetMoney = 0.0f;
    engine::Ref<engine::Text> TextMoney;
    // The daily well's line: its day, its planet and today's result (or that it is not played).
    engine::Ref<engine::Text> DailyInfo;
    BuyButtonState buyButtonState = BuyButtonState::Go;

    // The 0-based index of the first planet named `sceneName`, or 0 when there is none.
    int getLevelIdByName(const std::string& sceneName) const;
    // The record stored for the last opened planet, 0 when there is none.
    int LastRecord() const;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Swipe right / left: the previous / next planet slides in.
    void MoveToPrevious();
    void MoveToNext();
    // Advances the shown planet and dresses the incoming picture.
    void NewPlanet(bool next, PlanetScr* incoming);
    // Ends a move (called by the outgoing picture): the title, the stars and the button.
    void CreatedToSelect();

    void BuyBtn();
    void BlockShop();
    void BoostShop();
    void BackToGame();

    int planetCount() const;
    // Whether the entry shown (or sliding in) is the daily well.
    bool showsDaily() const { return SelectPlanetNum == planetCount() + 1; }
    // The text of the daily well's line for today.
    static std::string DailyLine();

  private:
    const Levels& levels() const;
    void StartMove(bool next);
    // The side places' distance from the centre for the screen as it is now.
    float SideDistance() const;
    void HideInfo();
    // The title, stars or lock, explanation and button of the planet shown now.
    void ShowSelected();
    // The title, stars, line and button of the daily well.
    void ShowDaily();
    // The action button's text and state; `shortOfMoney`: a price the balance does not pay.
    void SetButton(const std::string& text, BuyButtonState state, bool shortOfMoney = false);
    void SetLocked(const std::string& why);
    bool leaving_ = false;
};

}  // namespace game
