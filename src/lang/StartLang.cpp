/*
 * Picks the widget, looks up the text and writes it, all in one pass at start.
 */
#include "lang/StartLang.h"

#include "lang/AutoLang.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

namespace game {

void StartLang::Start() {
    if (!text && node())
        text = TextTarget::FindPlainText(*node());
    if (!text)
        engine::Log::Warning("StartLang on \"{}\" has no text widget; \"{}\"/\"{}\" is not shown",
                             node() ? node()->name() : std::string(), Group, Id);
    // Changing Group or Id later leaves the shown text as it is, since the lookup happens only
    // here.
    shown_ = AutoLang::getText(Group, Id);
    text.SetText(shown_);
}

}  // namespace game
