// Input scripts (--input): events in frame order, or a refusal that names the line; the events
// read into a frame's input state without harm.

#include <limits>
#include <vector>

#include "FuzzTarget.h"
#include "platform/device/ScriptedInput.h"

CUBEWELL_FUZZ_TARGET(InputScript) {
    engine::ScriptedInput script;
    std::string error;
    if (!script.Parse(std::string(data), &error)) {
        FUZZ_CHECK(error.starts_with("line "));
        FUZZ_CHECK(script.finished());
        return;
    }
    std::vector<engine::InputEvent> events;
    script.Poll(std::numeric_limits<long>::max(), events);
    FUZZ_CHECK(script.finished());
    engine::Input::Reset();
    engine::Input::BeginFrame(events);
    engine::Input::BeginFrame({});
    for (int b = 0; b < static_cast<int>(engine::PadButton::Count); ++b)
        FUZZ_CHECK(!engine::Input::GetPadButtonDown(static_cast<engine::PadButton>(b)));
    engine::Input::Reset();
}
