#pragma once
// The rules every screen of the game keeps, at every screen shape and in both languages. The
// figures are canvas units: pixels of the reference screen, 1080 x 1920 in portrait and the same
// turned to 1920 x 1080 in landscape, scaled to the largest size at which the reference fits the
// safe area (engine::Canvas). So a landscape desktop window keeps the sizes a portrait phone has,
// and a longer or wider screen only adds room.
//
//   safe area     nothing that is read or touched lies in the insets the system keeps, nor off
//                 the screen, and it keeps `margin` from every edge of the safe area;
//   overlap       no two drawn widgets overlap unless one lies inside the other (a panel's
//                 content, what an outline frames); backdrops (pictures over the whole screen
//                 or across a whole side, faint pictures that take no touch) are layers, not
//                 content, and what floats over the screen for a while (the messages, an
//                 open drop-down list) may lie over the rest;
//   text          running text is drawn at `bodyText` or more, captions (a label of an icon or a
//                 figure) at `captionText`, and every text fits its box;
//   touch         every target a touch reaches is at least `touchTarget` across both ways, and
//                 `touchGap` from its neighbours, unless one is inside the other or one is a
//                 row of an open list (its rows touch, as in every menu list, and a touch
//                 beside the list only closes it);
//   free area     in play, nothing of the screen itself is drawn or touched over the part kept
//                 free for the well (engine::KeepClear), which the camera is framed into.

#include <string>
#include <vector>

#include "platform/ui/LayoutSurvey.h"

namespace game {

struct LayoutProblem {
    std::string widget;   // the node's path
    std::string rule;     // "margin", "overlap", "text size", ...
    std::string figures;  // what was measured, against what the rule allows
};

class LayoutRules {
  public:
    float margin = 24.0f;
    float bodyText = 30.0f;
    float captionText = 26.0f;
    float touchTarget = 140.0f;
    float touchGap = 16.0f;

    // Every breach of the rules among what is shown; `inPlay`: the free areas must be clear
    // too (menus and messages may lie over them).
    std::vector<LayoutProblem> Check(const std::vector<engine::SurveyedWidget>& shown,
                                     bool inPlay = false) const;
    // The same for what the screen shows now.
    std::vector<LayoutProblem> CheckScreen(bool inPlay = false) const;
};

}  // namespace game
