#pragma once
// The tutorials of the game, read once at start-up from data/tutorials/<Name>.json and checked:
//
//   {"tutorialPages": [
//       {"tutorialPage": "Tutorial/Page", "textID": "MovePiece", "actionName": "MoveBlock",
//        "repeatToComplete": 3},
//       ...]}
//
// Every page names a registered page template, a text id that the language file holds in every
// language of the game under "Tutorial", an event some part of the game raises (or none), and a
// count of 0 or more (0 or 1 without an event). A bad file stops start-up with the file, the
// member and the reason, for example
// "data/tutorials/SimpleTutorial.json: tutorialPages[2].actionName = "MoveBlok", no part of the
// game raises this event (known: MoveBlock, ...)". The tutorial the game offers must exist.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "session/TutorialPreset.h"

namespace game {

class TutorialPresets {
  public:
    // The folder of the tutorial files in the data folder.
    static constexpr const char* kFolder = "tutorials";
    // The tutorial the game offers on the first play in the simple scheme.
    static constexpr const char* kSimpleTutorial = "SimpleTutorial";

    // Reads and checks every tutorial file of the data folder (default: the resource data
    // folder); the page templates must be registered first. On failure nothing loaded before is
    // replaced and `error` names file, member and reason.
    static bool Load(std::string* error);
    static bool LoadFrom(const std::string& dataDir, std::string* error);

    // Parses one file's text into `out` (named `name`); `file` is the name used in messages.
    // `textIds` checks a text id: false, with the language that lacks it, when the language
    // file does not hold it; without one the ids are not checked.
    using TextCheck = std::function<bool(const std::string& textId, std::string* missingLanguage)>;
    static bool Parse(const std::string& text, const std::string& file, const std::string& name,
                      TutorialPreset& out, std::string* error, const TextCheck& textIds = {});

    // The loaded tutorials, by name.
    static const std::vector<std::shared_ptr<const TutorialPreset>>& All();
    static std::shared_ptr<const TutorialPreset> Find(const std::string& name);

    // The event names a page may wait for: the events the game raises on its bus.
    static const std::vector<std::string>& KnownEvents();

  private:
    static inline std::vector<std::shared_ptr<const TutorialPreset>> loaded_;
};

}  // namespace game
