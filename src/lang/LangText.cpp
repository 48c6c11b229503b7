/*
 * Start and re-keying both end in one step that fetches the text for the current key and writes it
 * to a plain text widget.
 */
#include "lang/LangText.h"

#include "lang/AutoLang.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

namespace game {

void LangText::Start() {
    // A bound widget wins; without a node the search is skipped, since the finder needs a
    // reference to one.
    if (!mytext && node())
        mytext = TextTarget::FindPlainText(*node());
    if (!mytext)
        engine::Log::Warning(
            "LangText on \"{}\" has no plain text widget; \"{}\"/\"{}\" is not shown",
            node() ? node()->name() : std::string(), Group, ID);
    Show();
}

void LangText::ReUpdate(const std::string& id, const std::string& group) {
    ID = id;
    Group = group;
    Show();
}

void LangText::Show() {
    shown_ = AutoLang::getText(Group, ID);
    mytext.SetText(shown_);
}

}  // namespace game
