#pragma once
// The play screen of a level: a canvas on the session controller's node. From back to front:

#include "platform/engine/EngineFwd.h"
// the top bar (money, clock), the score and the next-piece frame; the controls of play (camera
// turns, the control schemes with their own controls, the boost slots); the dimmer, the pause
// line and the full-screen touch-to-play button; the restart button of the pause menu (in front of
// the touch-to-play button, which would take its touches); the game-over panel with
// its stars and video offer; the bottom menu bar with its shop sub-menu; the settings panel; the
// rating prompt; the message area of the tooltips.
// Sizes are for the 1080 x 1920 portrait reference screen; the portrait column is centred on a
// landscape window.
//
// Regions kept apart, so that nothing overlaps in any state and in either language (y from the
// bottom of the reference screen): top bar 1770-1900, score 1645-1755, next-piece frame and
// restart button 1515-1745, tooltip rows 1400-1500 and 1290-1390, game-over panel 240-1260
// (370-1260 without the video offer; 140 higher with the shop sub-menu open), pause line 1125-1255,
// touch-to-play line 920-1080, the daily well's caption 725-855 (waiting and pause only), camera
// turns 520-670, boost slots 230-370, the controls of play 30-200, bottom bar 20-210 and shop
// sub-menu 230-380 (never shown together with the controls of play).

namespace game {

class DailySession;
class Tooltips;
class UIController;

// Builds the widgets under `root` (the controller's node, which gets the canvas) and binds them
// to the controller's fields and buttons. `previewCamera` draws the next piece into its frame.
// In the daily well, `daily` gets its caption and the bar leaves out the daily well's button.
void BuildPlayScreen(engine::Node* root, UIController* ui, engine::Camera* previewCamera,
                     DailySession* daily = nullptr);

// The message area of the tooltips under `root` (a canvas node): messages hang `fromTop` canvas
// units below the top edge, one row of 100 units each. The shops have one too.
Tooltips* BuildTooltips(engine::Node* root, float fromTop);

}  // namespace game
