// Input scripts (--input): events in frame order, or a refusal that names the line.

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
}
