#pragma once
// A text widget as the label components see it: something whose text can be set. It is made
// from any widget with SetText(const std::string&) (held by a Ref when the widget is a scene
// object, so a destroyed widget is simply skipped) or from any setter function.

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace engine {
class Node;
}

namespace game {

class TextTarget {
  public:
    using Setter = std::function<void(const std::string&)>;

    TextTarget() = default;
    explicit TextTarget(Setter setter) : setter_(std::move(setter)) {}

    template <typename Widget>
    static TextTarget Of(Widget* widget) {
        if (!widget)
            return TextTarget();
        if constexpr (std::is_base_of_v<engine::Object, Widget>) {
            engine::Ref<Widget> ref(widget);
            return TextTarget([ref](const std::string& text) {
                if (Widget* w = ref.get())
                    w->SetText(text);
            });
        } else {
            return TextTarget([widget](const std::string& text) { widget->SetText(text); });
        }
    }

    explicit operator bool() const { return static_cast<bool>(setter_); }
    void SetText(const std::string& text) const {
        if (setter_)
            setter_(text);
    }

    // How a label finds the text widget on its own node when none was bound to it; set once
    // by the UI wiring. Returns an empty target when the node has no such widget.
    using Finder = std::function<TextTarget(engine::Node&)>;
    static void SetPlainTextFinder(Finder finder) { plainFinder_ = std::move(finder); }
    static void SetRichTextFinder(Finder finder) { richFinder_ = std::move(finder); }
    static TextTarget FindPlainText(engine::Node& node) {
        return plainFinder_ ? plainFinder_(node) : TextTarget();
    }
    static TextTarget FindRichText(engine::Node& node) {
        return richFinder_ ? richFinder_(node) : TextTarget();
    }

  private:
    Setter setter_;
    static inline Finder plainFinder_;
    static inline Finder richFinder_;
};

}  // namespace game
