/*
 * Turns language-file messages into the text of one widget. The message methods pass an id, some
 * with a formatted suffix, to ToggleToMessage, which looks the text up and hands it to ToggleTo;
 * SetText goes to ToggleTo directly. Widget looks for the text component on first need, so a
 * message does not depend on Start having run.
 */
#include "session/GameText.h"

#include <fmt/format.h>

#include "lang/AutoLang.h"
#include "lang/LangKeys.h"
#include "platform/engine/Node.h"
#include "platform/ui/Text.h"

namespace game {

void GameText::Start() {
    Widget();
}

engine::Text* GameText::Widget() {
    if (!mytext)
        mytext = GetComponent<engine::Text>();
    return mytext.get();
}

bool GameText::shown() const {
    return mytext && mytext->enabled();
}

void GameText::ToggleTo(const std::string& text) {
    if (engine::Text* t = Widget()) {
        // The text is set in both directions, so a message that arrives while another is shown
        // hides the widget yet still replaces its text.
        t->SetEnabled(!t->enabled());
        t->SetText(text);
    }
}

void GameText::ToggleToMessage(const char* id, const std::string& suffix) {
    ID = id;
    Group = LangKeys::kGameGroup;
    ToggleTo(AutoLang::getText(Group, ID) + suffix);
}

void GameText::Pause() {
    ToggleToMessage("Pause");
}

void GameText::GameOver() {
    ToggleToMessage("GameOver");
}

void GameText::Complete() {
    ToggleToMessage("Complete");
}

void GameText::Distance(int Distance, bool Proc) {
    ToggleToMessage("Distance", fmt::format(": {}{}", Distance, Proc ? "%" : ""));
}

void GameText::Time(int Time) {
    ToggleToMessage("Time", Time >= 60 ? fmt::format(": {} m {} s", Time / 60, Time % 60)
                                       : fmt::format(": {} s", Time));
}

void GameText::NewRecord() {
    ToggleToMessage("NewRecord");
}

void GameText::BestTime() {
    ToggleToMessage("BestTime");
}

void GameText::SetText(const std::string& id, const std::string& group) {
    ToggleTo(AutoLang::getText(group, id));
}

void GameText::DelText() {
    if (engine::Text* t = Widget(); t && t->enabled())
        t->SetEnabled(false);
}

}  // namespace game
