#pragma once
// What the two localized labels share: a (group, id) key whose text goes, once the label starts,
// to a text widget of the label's node; ReUpdate re-keys it. LangText writes to a plain text
// widget, LangRichText to a rich-text one.

#include <string>

#include "lang/TextTarget.h"
#include "platform/engine/Component.h"

namespace game {

class LangLabel : public engine::Component {
  public:
    std::string ID;
    std::string Group;
    // The widget the text goes to: bound by the scene, or else found on the node at start.
    TextTarget mytext;

    void Start() override;
    // Stores the new id and group and shows the text again (id first here).
    void ReUpdate(const std::string& id, const std::string& group);

    // The text last shown.
    const std::string& shownText() const { return shown_; }

  protected:
    using Finder = TextTarget (*)(engine::Node&);
    LangLabel(std::string group, std::string id, const char* className, const char* widgetKind,
              Finder find)
        : ID(std::move(id)),
          Group(std::move(group)),
          className_(className),
          widgetKind_(widgetKind),
          find_(find) {}

  private:
    void Show();
    std::string shown_;
    const char* className_;
    const char* widgetKind_;
    Finder find_;
};

}  // namespace game
