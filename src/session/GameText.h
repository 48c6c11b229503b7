#pragma once
// A text line that shows one of the game's fixed messages ("Pause", "Game over", "New
// record"...), taken from the language group "Game". Each message operation toggles the text
// (shown becomes hidden and the reverse) and then sets it, so calling one twice hides it again;
// DelText only hides.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class GameText : public engine::Component {
  public:
    // Takes the text widget of its node.
    void Start() override;

    void Pause();
    void GameOver();
    void Complete();
    // "Distance: 42", with "%" after it when `Proc`.
    void Distance(int Distance, bool Proc);
    // "Time: 2 m 5 s" from 60 seconds on, else "Time: 59 s".
    void Time(int Time);
    void NewRecord();
    void BestTime();
    // The text of (Group, ID); the fields ID and Group keep their values.
    void SetText(const std::string& id, const std::string& group);
    // Hides the text (no toggle).
    void DelText();

    bool shown() const;

    std::string ID;
    std::string Group;

  private:
    // Toggles the widget and shows `text`.
    void ToggleTo(const std::string& text);
    // Toggles to the text of the "Game" message `id`, remembering the id and group.
    void ToggleToMessage(const char* id, const std::string& suffix = {});
    engine::Text* Widget();

    engine::Ref<engine::Text> mytext;
};

}  // namespace game
