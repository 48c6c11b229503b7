// Tutorial files (data/tutorials/<Name>.json): the pages of a tutorial, or a refusal that names
// the file and stays short whatever the file holds.

#include "FuzzTarget.h"
#include "session/TutorialPresets.h"
#include "session/TutorialTemplates.h"

CUBEWELL_FUZZ_TARGET(TutorialJson) {
    game::TutorialTemplates::Register();
    game::TutorialPreset preset;
    std::string error;
    if (!game::TutorialPresets::Parse(std::string(data), "tutorials/Fuzz.json", "Fuzz", preset,
                                      &error)) {
        FUZZ_CHECK(error.starts_with("tutorials/Fuzz.json: "));
        // A refusal quotes a value or a name in part only: never the whole of a long file.
        FUZZ_CHECK(error.size() < 1200);
        return;
    }
    FUZZ_CHECK(!preset.TutorialPages().empty());
    for (const game::Preset& page : preset.TutorialPages())
        FUZZ_CHECK(page.repeatToComplete >= 0 && page.repeatToComplete <= 1000);
}
