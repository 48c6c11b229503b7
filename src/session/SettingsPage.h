#pragma once
// A page the settings panel shows in place of its own rows (the keys and gamepad page). The page
// is built and run by the input side of the game; the settings menu only opens it, closes it
// with the panel and hands it the back key, so it knows the page through this interface alone.

namespace game {

class SettingsPage {
  public:
    virtual ~SettingsPage() = default;
    // Shows the page in place of the panel's rows.
    virtual void Open() = 0;
    // Hides the page and shows the rows again; whatever the page was waiting for ends.
    virtual void Close() = 0;
    // The panel begins to fade out: the page stops waiting for input but stays drawn, so it
    // fades with the panel.
    virtual void Leave() = 0;
    // The back key while the panel is open: true when the page took it (it ended a wait or
    // closed itself); false when the page is closed and the key is the panel's.
    virtual bool Back() = 0;
};

}  // namespace game
