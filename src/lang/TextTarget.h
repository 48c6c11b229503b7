#pragma once
// A text widget as the label components see it: something whose text can be set. It is made
// from any widget with SetText(const std::string&) (held by a Ref when the widget is a scene
// object, so a destroyed widget is simply skipped) or from any setter function. The labels write
// through it, so they work with the UI toolkit's Text and with any other text holder.

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/engine/EngineFwd.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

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

    // The text widget on a label's own node when none was bound to it: the node's engine::Text
    // unless a finder for other widgets was set. Empty when the node has none.
    using Finder = std::function<TextTarget(engine::Node&)>;
    static void SetPlainTextFinder(Finder finder) { plainFinder_ = std::move(finder); }
    static void SetRichTextFinder(Finder finder) { richFinder_ = std::move(finder); }
    static TextTarget FindPlainText(engine::Node& node);
    static TextTarget FindRichText(engine::Node& node);

  private:
    Setter setter_;
    static inline Finder plainFinder_;
    static inline Finder richFinder_;
};

}  // namespace game
