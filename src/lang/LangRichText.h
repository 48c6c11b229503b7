#pragma once
// A label that shows one localized text in a rich-text widget of its node.

#include "lang/LangLabel.h"

namespace game {

class LangRichText : public LangLabel {
  public:
    LangRichText() : LangRichText({}, {}) {}
    LangRichText(std::string group, std::string id)
        : LangLabel(std::move(group), std::move(id), "LangRichText", "rich text",
                    &TextTarget::FindRichText) {}
};

}  // namespace game
