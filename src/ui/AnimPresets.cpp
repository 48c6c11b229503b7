/*
 * Builds animation clips and the state machines that play them, for widgets that show, hide,
 * pulse, pop in, shift or reveal, and for a chest lid. Each controller is driven by one parameter
 * whose name the caller gives, except the chest's, which is "IsOpen". The show and hide clips
 * share two helpers that add fade and slide tracks, and several controllers are put together from
 * those clips. Most waiting is done by an "Idle" state without a clip, which leaves the authored
 * look alone. PrepareFade and PrepareHidden set up a node before it is animated.
 */
#include "ui/AnimPresets.h"

#include "platform/engine/Node.h"
#include "platform/ui/CanvasGroup.h"

namespace game {
using namespace engine;

namespace {

void AddFade(AnimationClip& clip, const ShowHideStyle& style, float to, Ease ease) {
    for (const FadeTarget& f : style.fades) {
        AnimTrack& t = clip.Track(f.path, f.property);
        // The fade starts from the value the property has at that moment, so a hide that
        // interrupts a show does not jump. The first key, 1 - to, is the nominal start: 0 for a
        // show, 1 for a hide.
        t.fromCurrent = true;
        t.Key(0.0f, 1.0f - to, ease).Key(style.duration, to);
    }
}

void AddSlide(AnimationClip& clip, const ShowHideStyle& style, glm::vec2 from, glm::vec2 to,
              Ease ease) {
    // Without a slide there is no position track at all, so the clip leaves the position to
    // whatever else sets it.
    if (style.slide == glm::vec2(0.0f))
        return;
    AnimTrack& t = clip.Track(style.slidePath, AnimProperty::AnchoredPosition);
    // The keys are offsets from the widget's place, not positions. With a slide of (0, -50) a show
    // runs from 50 below up to 0, and a hide from 0 down to 50 below.
    t.relative = true;
    t.fromCurrent = true;
    t.Key(0.0f, glm::vec4(from, 0, 0), ease);
    t.Key(style.duration, glm::vec4(to, 0, 0));
}

}  // namespace

std::shared_ptr<AnimationClip> AnimPresets::ShowClip(const std::string& name,
                                                     const ShowHideStyle& style) {
    auto clip = std::make_shared<AnimationClip>(name, style.duration);
    AddFade(*clip, style, 1.0f, Ease::Out);
    AddSlide(*clip, style, style.slide, glm::vec2(0.0f), Ease::Out);
    // Switched at the very start, so the widget takes input while it is still fading in.
    if (style.switchInteractable)
        clip->Track(style.slidePath, AnimProperty::Interactable).Key(0.0f, 1.0f, Ease::Step);
    return clip;
}

std::shared_ptr<AnimationClip> AnimPresets::HideClip(const std::string& name,
                                                     const ShowHideStyle& style) {
    auto clip = std::make_shared<AnimationClip>(name, style.duration);
    AddFade(*clip, style, 0.0f, Ease::In);
    AddSlide(*clip, style, glm::vec2(0.0f), style.slide, Ease::In);
    // Also at time 0, not at the end: a widget on its way out stops taking input at once, and a
    // second tap during the fade finds it disabled.
    if (style.switchInteractable)
        clip->Track(style.slidePath, AnimProperty::Interactable).Key(0.0f, 0.0f, Ease::Step);
    return clip;
}

std::shared_ptr<AnimatorController> AnimPresets::ShowHideByInt(const std::string& parameter,
                                                               int showValue, int hideValue,
                                                               const ShowHideStyle& style) {
    auto c = std::make_shared<AnimatorController>("ShowHide:" + parameter);
    // The parameter starts at 0, so "Idle" lasts only if neither showValue nor hideValue is 0;
    // otherwise that clip would play straight away.
    c->AddInt(parameter, 0);
    c->AddState("Idle");
    c->AddState("Show", ShowClip("Show", style));
    c->AddState("Hide", HideClip("Hide", style));
    // Reachable from any state, so a change of the number turns a running hide into a show without
    // passing through "Idle". Other numbers match no condition and leave the state as it is.
    c->AddAnyStateTransition("Show",
                             {AnimCondition::Equals(parameter, static_cast<float>(showValue))});
    c->AddAnyStateTransition("Hide",
                             {AnimCondition::Equals(parameter, static_cast<float>(hideValue))});
    return c;
}

std::shared_ptr<AnimatorController> AnimPresets::ShowHideByBool(const std::string& parameter,
                                                                bool startsShown,
                                                                const ShowHideStyle& style) {
    auto c = std::make_shared<AnimatorController>("ShowHide:" + parameter);
    c->AddBool(parameter, startsShown);
    c->AddState("Idle");
    c->AddState("Show", ShowClip("Show", style));
    c->AddState("Hide", HideClip("Hide", style));
    // Idle leaves only when the flag changes: the authored look stays until it is used.
    if (startsShown)
        c->AddTransition("Idle", "Hide", {AnimCondition::IfNot(parameter)});
    else
        c->AddTransition("Idle", "Show", {AnimCondition::If(parameter)});
    // After the first change the controller moves between these two states only and does not come
    // back to "Idle".
    c->AddTransition("Show", "Hide", {AnimCondition::IfNot(parameter)});
    c->AddTransition("Hide", "Show", {AnimCondition::If(parameter)});
    return c;
}

std::shared_ptr<AnimatorController> AnimPresets::Pulse(const std::string& parameter,
                                                       glm::vec4 normalColor, glm::vec4 alertColor,
                                                       float period, float swell) {
    auto calm = std::make_shared<AnimationClip>("Normal", 0.2f);
    {
        AnimTrack& col = calm->Track("", AnimProperty::Color);
        // Calming down starts from whatever colour and size the pulse had reached, and takes 0.2
        // seconds to settle.
        col.fromCurrent = true;
        col.Key(0.0f, normalColor, Ease::Out).Key(0.2f, normalColor);
    }
    {
        AnimTrack& sc = calm->Track("", AnimProperty::LocalScale);
        sc.fromCurrent = true;
        sc.Key(0.0f, glm::vec4(1, 1, 1, 0), Ease::Out).Key(0.2f, glm::vec4(1, 1, 1, 0));
    }
    // The clip loops, and its first and last keys are equal so that the loop has no visible seam.
    // With a period of 1 the peak is at 0.5, where x and y reach swell while z stays 1.
    auto alert = std::make_shared<AnimationClip>("Alert", period, true);
    float half = period * 0.5f;
    alert->Track("", AnimProperty::Color)
        .Key(0.0f, normalColor, Ease::InOut)
        .Key(half, alertColor, Ease::InOut)
        .Key(period, normalColor);
    alert->Track("", AnimProperty::LocalScale)
        .Key(0.0f, glm::vec4(1, 1, 1, 0), Ease::InOut)
        .Key(half, glm::vec4(swell, swell, 1, 0), Ease::InOut)
        .Key(period, glm::vec4(1, 1, 1, 0));

    auto c = std::make_shared<AnimatorController>("Pulse:" + parameter);
    c->AddBool(parameter, false);
    c->AddState("Normal", calm);
    c->AddState("Alert", alert);
    c->AddAnyStateTransition("Alert", {AnimCondition::If(parameter)});
    c->AddAnyStateTransition("Normal", {AnimCondition::IfNot(parameter)});
    return c;
}

std::shared_ptr<AnimatorController> AnimPresets::Message(const std::string& parameter,
                                                         const std::string& endEvent,
                                                         const ShowHideStyle& style) {
    // Works on a copy because the caller's style is const. Without the interactable switch, the
    // clips hold nothing but fade and slide tracks.
    ShowHideStyle s = style;
    s.switchInteractable = false;
    auto appear = ShowClip("Appear", s);
    // A message starts invisible and below its place, whatever its authored alpha.
    for (AnimTrack& t : appear->tracks)
        t.fromCurrent = false;
    // This clip keeps fromCurrent, so closing a message that is still appearing starts from the
    // alpha and place it has reached.
    auto close = HideClip("Close", s);
    // Fires endEvent when the fade is over, so a listener can remove the message without cutting
    // it short.
    close->Event(close->duration, endEvent);

    auto c = std::make_shared<AnimatorController>("Message:" + parameter);
    c->AddBool(parameter, false);
    // There is no "Idle" here: the message starts appearing as soon as the controller runs, and
    // the parameter is only needed to close it.
    c->AddState("Appear", appear);
    c->AddState("Close", close);
    c->AddAnyStateTransition("Close", {AnimCondition::If(parameter)});
    return c;
}

std::shared_ptr<AnimatorController> AnimPresets::PopIn(const std::string& trigger,
                                                       const std::vector<std::string>& paths,
                                                       float stagger, float pop,
                                                       const std::string& eventPrefix) {
    // The last item starts at stagger * (count - 1) and needs pop more: three paths with stagger
    // 0.1 and pop 0.3 start at 0, 0.1 and 0.2 and end at 0.5. The check for an empty list matters
    // because size() - 1 is unsigned and would wrap to a huge number.
    float total = stagger * static_cast<float>(paths.empty() ? 0 : paths.size() - 1) + pop;
    auto clip = std::make_shared<AnimationClip>("Pop", total);
    for (size_t i = 0; i < paths.size(); ++i) {
        float start = stagger * static_cast<float>(i);
        AnimTrack& t = clip->Track(paths[i], AnimProperty::LocalScale);
        // Two keys of the same value hold the item at scale 0 until its turn; without the first,
        // later items would have no defined size while they wait. For the first item both fall at
        // time 0.
        t.Key(0.0f, glm::vec4(0, 0, 1, 0));
        t.Key(start, glm::vec4(0, 0, 1, 0), Ease::BackOut);
        t.Key(start + pop, glm::vec4(1, 1, 1, 0));
        // The event fires as the item starts to grow and carries its index from 0, so the prefix
        // "Pop" gives Pop0, Pop1 and so on. An empty prefix means no events.
        if (!eventPrefix.empty())
            clip->Event(start, eventPrefix + std::to_string(i));
    }
    auto c = std::make_shared<AnimatorController>("PopIn:" + trigger);
    c->AddTrigger(trigger);
    c->AddState("Idle");
    c->AddState("Pop", clip);
    // Allowing a transition to itself lets the trigger restart the pop while the state is already
    // "Pop".
    c->AddAnyStateTransition("Pop", {AnimCondition::If(trigger)}).canTransitionToSelf = true;
    return c;
}

std::shared_ptr<AnimatorController> AnimPresets::ShiftByBool(const std::string& parameter,
                                                             glm::vec2 offset, float duration) {
    auto clip = [&](const char* name, glm::vec2 to) {
        auto c = std::make_shared<AnimationClip>(name, duration);
        AnimTrack& t = c->Track("", AnimProperty::AnchoredPosition);
        // Both clips give offsets from the widget's own place, so "Back" aims at 0 whatever the
        // offset was. Starting from the current position lets a shift be reversed halfway.
        t.relative = true;
        t.fromCurrent = true;
        t.Key(0.0f, glm::vec4(0.0f), Ease::InOut).Key(duration, glm::vec4(to, 0, 0));
        return c;
    };
    auto c = std::make_shared<AnimatorController>("Shift:" + parameter);
    c->AddBool(parameter, false);
    c->AddState("Idle");
    c->AddState("Moved", clip("Moved", offset));
    c->AddState("Back", clip("Back", glm::vec2(0.0f)));
    c->AddTransition("Idle", "Moved", {AnimCondition::If(parameter)});
    c->AddTransition("Moved", "Back", {AnimCondition::IfNot(parameter)});
    c->AddTransition("Back", "Moved", {AnimCondition::If(parameter)});
    return c;
}

std::shared_ptr<AnimatorController> AnimPresets::RevealOnToggle(
    const std::string& parameter, std::shared_ptr<const AnimationClip> reveal) {
    auto c = std::make_shared<AnimatorController>("Reveal:" + parameter);
    c->AddBool(parameter, false);
    c->AddState("Shown");
    c->AddState("RevealOn", reveal);
    // The same clip sits in two states so that each flip of the bool, in either direction, enters
    // a state anew and replays the reveal. With a single state, only one of the two directions
    // could start it.
    c->AddState("RevealOff", reveal);
    c->AddTransition("Shown", "RevealOn", {AnimCondition::If(parameter)});
    c->AddTransition("RevealOn", "RevealOff", {AnimCondition::IfNot(parameter)});
    c->AddTransition("RevealOff", "RevealOn", {AnimCondition::If(parameter)});
    return c;
}

std::shared_ptr<AnimationClip> AnimPresets::RevealClip(const std::string& name,
                                                       const std::vector<std::string>& alphaPaths,
                                                       const std::vector<std::string>& fillPaths,
                                                       float duration) {
    auto clip = std::make_shared<AnimationClip>(name, duration);
    // These keys do not start from the current value: each replay begins at 0, so new content is
    // hidden first even if the old was fully visible.
    for (const std::string& p : alphaPaths)
        clip->Track(p, AnimProperty::Alpha).Key(0.0f, 0.0f, Ease::Out).Key(duration, 1.0f);
    for (const std::string& p : fillPaths)
        clip->Track(p, AnimProperty::Fill).Key(0.0f, 0.0f, Ease::InOut).Key(duration, 1.0f);
    return clip;
}

std::shared_ptr<AnimatorController> AnimPresets::Chest(const std::string& lidPath,
                                                       glm::vec3 closedEuler, glm::vec3 openEuler,
                                                       float openDuration, float closeDuration) {
    // The clip name is part of the contract: ShopBlockContr::CanSwap compares the current clip
    // with "OpenChest" and refuses to swap under any other name.
    auto open = std::make_shared<AnimationClip>("OpenChest", openDuration);
    {
        AnimTrack& t = open->Track(lidPath, AnimProperty::LocalEuler);
        t.Key(0.0f, glm::vec4(closedEuler, 0), Ease::BackOut);
        t.Key(openDuration, glm::vec4(openEuler, 0));
    }
    open->Event(0.0f, "OpenChestAudio");
    auto close = std::make_shared<AnimationClip>("CloseChest", closeDuration);
    {
        AnimTrack& t = close->Track(lidPath, AnimProperty::LocalEuler);
        // The lid closes from the angle it has, so a close that comes before the opening is
        // finished does not snap it fully open first.
        t.fromCurrent = true;
        t.Key(0.0f, glm::vec4(openEuler, 0), Ease::In);
        t.Key(closeDuration, glm::vec4(closedEuler, 0));
    }
    close->Event(0.0f, "CloseChestAudio");
    // Placed at the last moment of the clip, when the lid is down, so a listener can exchange the
    // contents out of sight.
    close->Event(closeDuration, "AnimationEnd");

    auto c = std::make_shared<AnimatorController>("Chest");
    // Starts true with "OpenChest" as the first state, so the chest opens by itself when the
    // screen appears.
    c->AddBool("IsOpen", true);
    c->AddState("OpenChest", open);
    c->AddState("CloseChest", close);
    c->AddTransition("OpenChest", "CloseChest", {AnimCondition::IfNot("IsOpen")});
    c->AddTransition("CloseChest", "OpenChest", {AnimCondition::If("IsOpen")});
    return c;
}

void AnimPresets::PrepareFade(Node* node) {
    // An existing group is kept with its settings, so calling this twice is harmless; a null node
    // is ignored.
    if (node && !node->GetComponent<CanvasGroup>())
        node->AddComponent<CanvasGroup>();
}

void AnimPresets::PrepareHidden(Node* node) {
    PrepareFade(node);
    if (auto* group = node ? node->GetComponent<CanvasGroup>() : nullptr) {
        group->alpha = 0.0f;
        group->interactable = false;
        // An invisible group would otherwise still catch taps meant for the widgets behind it.
        group->blocksRaycasts = false;
    }
}

}  // namespace game
