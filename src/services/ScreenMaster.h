#pragma once
// Screenshots: when the F key goes down, waits until the frame is fully drawn, reads the screen
// and saves it as an RGB PNG in the data folder under "screenshot<dd.MM.yyyy HH.mm.ss>.png"
// (local time). A later capture within the same second never replaces an earlier one: it takes
// the name with " (2)", " (3)"... before ".png". A tooltip tells the player that the shot was
// saved; a capture that cannot be read or written is logged, told in a tooltip, and play goes
// on.

#include <ctime>
#include <functional>
#include <string>

#include "platform/engine/Component.h"

namespace game {

class ScreenMaster : public engine::Component {
  public:
    using Clock = std::function<std::tm()>;

    // Names files by the local time of the machine.
    ScreenMaster();
    // Names files by `now` (tests use a fixed time).
    explicit ScreenMaster(Clock now);

    void Update() override;

    // "screenshot" + day.month.year hour.minute.second, zero-padded, + ".png"; from the second
    // capture of one second on (`copy` 2, 3...), " (copy)" before ".png".
    static std::string FileName(const std::tm& time, int copy = 1);
    // Reads the screen now and writes it into the data folder, under the first name of that
    // second no file holds yet; the path written, or empty.
    std::string SaveScreen();
    // The same, naming the file by `time`: for captures made without a ScreenMaster.
    static std::string SaveScreenAt(const std::tm& time);
    // The machine's local time now.
    static std::tm LocalNow();

  private:
    engine::Sequence CaptureAtEndOfFrame();
    Clock now_;
};

}  // namespace game
