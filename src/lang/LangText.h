#pragma once
// A label that shows one localized text in a plain text widget of its node.

#include "lang/LangLabel.h"

namespace game {

class LangText : public LangLabel {
  public:
    LangText() : LangText({}, {}) {}
    LangText(std::string group, std::string id)
        : LangLabel(std::move(group), std::move(id), "LangText", "plain text",
                    &TextTarget::FindPlainText) {}
};

}  // namespace game
