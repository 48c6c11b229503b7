/*
 * Finds the label's widget once at start, then sends both the first text and re-keyed ones through
 * the same lookup and write.
 */
#include "lang/LangLabel.h"

#include "lang/AutoLang.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

namespace game {

void LangLabel::Start() {
    if (!mytext && node())
        mytext = find_(*node());
    if (!mytext)
        engine::Log::Warning("{} on \"{}\" has no {} widget; \"{}\"/\"{}\" is not shown",
                             className_, node() ? node()->name() : std::string(), widgetKind_,
                             Group, ID);
    // Runs even without a widget: shownText() still gets the text, and SetText on an empty target
    // does nothing.
    Show();
}

void LangLabel::ReUpdate(const std::string& id, const std::string& group) {
    ID = id;
    Group = group;
    Show();
}

void LangLabel::Show() {
    shown_ = AutoLang::getText(Group, ID);
    mytext.SetText(shown_);
}

}  // namespace game
