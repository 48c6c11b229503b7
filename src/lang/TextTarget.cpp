#include "lang/TextTarget.h"

#include "platform/engine/Globals.h"
#include "platform/engine/Node.h"
#include "platform/ui/Text.h"

namespace game {
namespace {
// Each test starts with the engine's text widgets as the finders' answer.
const engine::GlobalState kFinders(engine::GlobalScope::Process, [] {
    TextTarget::SetPlainTextFinder({});
    TextTarget::SetRichTextFinder({});
});
}  // namespace

TextTarget TextTarget::FindPlainText(engine::Node& node) {
    if (plainFinder_)
        return plainFinder_(node);
    return Of(node.GetComponent<engine::Text>());
}

TextTarget TextTarget::FindRichText(engine::Node& node) {
    if (richFinder_)
        return richFinder_(node);
    // One widget class draws both; its rich-text switch stays as the scene set it.
    return Of(node.GetComponent<engine::Text>());
}

}  // namespace game
