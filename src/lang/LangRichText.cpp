/*
 * Settles on a rich-text widget at start, keeping one already bound, then looks up the keyed text
 * and writes it there.
 */
#include "lang/LangRichText.h"

#include "lang/AutoLang.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

namespace game {

void LangRichText::Start() {
    if (!mytext && node())
        mytext = TextTarget::FindRichText(*node());
    if (!mytext)
        engine::Log::Warning(
            "LangRichText on \"{}\" has no rich text widget; \"{}\"/\"{}\" is not shown",
            node() ? node()->name() : std::string(), Group, ID);
    Show();
}

void LangRichText::ReUpdate(const std::string& id, const std::string& group) {
    // Both keys must be stored before Show, which reads them from the fields.
    ID = id;
    Group = group;
    Show();
}

void LangRichText::Show() {
    shown_ = AutoLang::getText(Group, ID);
    mytext.SetText(shown_);
}

}  // namespace game
