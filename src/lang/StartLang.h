#pragma once
// A label that shows one localized text in the plain text widget of its node, set once when it
// starts. Unlike LangText it cannot be re-keyed.

#include <string>

#include "lang/TextTarget.h"
#include "platform/engine/Component.h"

namespace game {

class StartLang : public engine::Component {
  public:
    StartLang() = default;
    StartLang(std::string group, std::string id) : Id(std::move(id)), Group(std::move(group)) {}

    std::string Id;
    std::string Group;
    // The widget the text goes to: bound by the scene, or else found on the node at start.
    TextTarget text;

    void Start() override;

    const std::string& shownText() const { return shown_; }

  private:
    std::string shown_;
};

}  // namespace game
