#pragma once
// What the bottom menu bar's records, share and store-page buttons do (the rating prompt's
// "rate now" is the store-page button too). The bar's shop and settings buttons change the
// session's own screens and stay with the session's menus (SessionMenus).

#include <string>

#include "platform/engine/Component.h"
#include "services/ShareController.h"

namespace game {

class DailySession;

class DownMenuButtons : public engine::Component {
  public:
    // The level's leaderboard; signs in first when needed (the answer may come after the scene
    // has gone). A failed sign-in logs, plays the refusal and tells the player.
    void RecordsBtn();
    // Shares the level's record as a text; without a record, the refusal and a tooltip. In the
    // daily well it shares the day's result instead, once the day's attempt is over.
    void ShareBtn();
    // Opens the store page in the browser and says so with its address; when it cannot be
    // opened, the refusal and a tooltip.
    void ApplicationPageBtn();

    // The share text: `format` with {0} the record, {1} the planet, {2} the store page.
    static std::string FormatRecordText(const std::string& format, int record,
                                        const std::string& planet, const std::string& page);

    // How long the refusal to share stays on screen.
    static constexpr float kNoRecordSeconds = 3.0f;
    // How long the word on the store page (opened or not) stays on screen.
    static constexpr float kStorePageSeconds = 3.0f;

  private:
    // The planet whose record and leaderboard the buttons show.
    std::string SceneName() const;
    void ShareDaily(DailySession& daily);

    ShareController shareController;
};

}  // namespace game
