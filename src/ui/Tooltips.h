#pragma once
// Short messages for the player that pop up for a few seconds (no record to share, the text is
// on the clipboard, the video was skipped...). Each message is a copy of the scene's message
// template placed under CanvasObj; it closes by itself after its time (the template's animation
// controller gets the bool "Start", which plays its closing animation) and is removed when that
// animation ends. Several messages can be on screen at once, each with its own timer: a new
// message takes the highest free row of the message area, so messages never cover each other;
// when all `rows` are taken, the oldest message closes at once and the new one takes its row.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"

namespace game {

class Tooltips : public engine::Component {
  public:
    // The scene's message area; nullptr when the loaded scene has none.
    static Tooltips* Instance() { return instance_.get(); }
    // Shows `text` for `time` seconds on the loaded scene's message area, or only logs it when
    // the scene has none.
    static void Say(const std::string& text, float time = 1.0f);

    // Becomes the Instance; takes the session controller's node as CanvasObj unless the scene
    // set one.
    void Load() override;
    void OnDestroy() override;

    void Show(const std::string& text) { Show(text, 1.0f); }
    void Show(const std::string& text, float time);

    // Messages on screen (closing ones included).
    int shownCount();

    // Where messages are placed; each row is `rowHeight` below the previous one.
    engine::Ref<engine::Node> CanvasObj;
    // The message template: an animation controller with the bool "Start" on its root, the text
    // widget on its first child.
    engine::Prefab MSGPrefab;
    float rowHeight = 110.0f;
    int rows = 2;

    // The closing animation's end event, on which a message removes itself.
    static constexpr const char* kClosedEvent = "MessageClosed";

  private:
    struct Shown {
        engine::Ref<engine::Node> node;
        int row = 0;
        bool closing = false;
    };
    engine::Sequence CloseAfter(engine::Ref<engine::Node> message, float time);
    static void Close(engine::Node* message);
    int FreeRow();

    std::vector<Shown> shown_;
    static inline engine::Ref<Tooltips> instance_;
};

}  // namespace game
