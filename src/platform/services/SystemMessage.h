#pragma once
// A message for the player from before any game screen exists (the game cannot start): the
// desktop's message box, or the terminal when there is no desktop to show one on (no display,
// a session over a terminal) or when the run shows no window at all.

#include <string>

namespace engine {

class SystemMessage {
  public:
    enum class Shown { Box, Terminal };
    // Shows `text` under `title`; in a message box only when `box` is asked and one can be
    // shown, else on stderr.
    static Shown Show(const std::string& title, const std::string& text, bool box);
};

}  // namespace engine
