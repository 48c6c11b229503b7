#pragma once
// A label that shows one localized text in a plain text widget of its node. The text is set once,
// when the label starts; ReUpdate re-keys it.

#include <string>

#include "lang/TextTarget.h"
#include "platform/engine/Component.h"

namespace game {

class LangText : public engine::Component {
  public:
    LangText() = default;
    LangText(std::string group, std::string id) : ID(std::move(id)), Group(std::move(group)) {}

    std::string ID;
    std::string Group;
    // The widget the text goes to: bound by the scene, or else found on the node at start.
    TextTarget mytext;

    void Start() override;
    // Stores the new id and group and shows the text again (id first here).
    void ReUpdate(const std::string& id, const std::string& group);

    // The text last shown.
    const std::string& shownText() const { return shown_; }

  private:
    void Show();
    std::string shown_;
};

}  // namespace game
