#pragma once
// What a player sees and can touch on the screen now, widget by widget, for checks of a screen's
// layout: every visible text (by the glyphs it draws), picture and touch target of every canvas
// in drawing order, then the rows of an open drop-down list. What an opaque backdrop hides is
// out of sight and left out. Rectangles are screen pixels with y up.

#include <string>
#include <vector>

#include "platform/ui/UiTypes.h"

namespace engine {

class Node;

struct SurveyedWidget {
    // A free area is the part of the screen its widgets leave to what is behind (KeepClear).
    enum class Kind { Text, Picture, Target, FreeArea };
    Kind kind = Kind::Picture;
    const Node* node = nullptr;  // for a list's rows, the drop-down's node
    std::string path;            // "Panel/Button": node names from the top of the scene
    std::string text;            // a text's string, a list row's option
    UiRect rect;    // what shows: a text's glyphs, a picture's or target's rectangle, clipped to
                    // the scroll view it is in
    UiRect box;     // the widget's own rectangle, whole (a text's box, a target scrolled half out)
    UiRect glyphs;  // a text's glyphs, whole, to hold against its box
    float unit = 1.0f;      // pixels per canvas unit of its canvas
    float fontSize = 0.0f;  // a text's smallest drawn size, canvas units
    bool caption = false;   // a text marked as a caption
    // Not content but a layer: a picture that covers (nearly) the whole screen, spans a whole
    // side of it (a band, a line across), or is faint and takes no touch; a target over
    // (nearly) the whole screen.
    bool backdrop = false;
    bool covering = false;  // a backdrop opaque enough to hide what was drawn before it
    bool frame = false;     // a picture drawn as an outline only: what lies inside is clear

    bool reachable = true;  // a target that a touch on its centre reaches
    // What floats over the screen: 0 the screen itself, 1 a floating layer (messages), 2 an open
    // drop-down list.
    int layer = 0;
    bool listRow = false;  // a row of the open list
};

class LayoutSurvey {
  public:
    struct Options {
        // A backdrop this opaque over (nearly) the whole screen hides what is drawn before it.
        float coveringAlpha = 0.6f;
        // A picture fainter than this that takes no touch is a backdrop, whatever its size.
        float backdropAlpha = 0.35f;
    };
    static std::vector<SurveyedWidget> Take(const Options& options);
    static std::vector<SurveyedWidget> Take() { return Take(Options{}); }
    // "Root/Panel/Button": the names from the top of the node's scene.
    static std::string PathOf(const Node* node);
};

}  // namespace engine
