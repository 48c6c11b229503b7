#pragma once
// Ready-made clips and state machines for the game's recurring motions: panels that slide and
// fade in and out, a pulsing alert, a closing message, stars popping in one by one, an info
// block revealed each time a flag flips, and a chest whose lid opens and closes with events.
// Each builder returns a fresh controller; share it between animators freely.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/engine/EngineFwd.h"

namespace game {

struct FadeTarget {
    std::string path;                                                  // "" for the animator's node
    engine::AnimProperty property = engine::AnimProperty::GroupAlpha;  // GroupAlpha or Alpha
};

struct ShowHideStyle {
    float duration = 0.25f;
    // The hidden position relative to the shown one (canvas units); zero for a pure fade.
    glm::vec2 slide{0.0f, -60.0f};
    std::string slidePath;  // "" for the animator's node
    std::vector<FadeTarget> fades{FadeTarget{}};
    // Hidden panels stop taking touches (needs a canvas group or a selectable on the node).
    bool switchInteractable = true;
};

class AnimPresets {
  public:
    // Clips named `name` that bring a panel in (fade up, slide from the offset) or out. Both
    // continue from the current values, so an interrupted show turns smoothly into a hide.
    static std::shared_ptr<engine::AnimationClip> ShowClip(const std::string& name,
                                                           const ShowHideStyle& style = {});
    static std::shared_ptr<engine::AnimationClip> HideClip(const std::string& name,
                                                           const ShowHideStyle& style = {});

    // States "Idle" (default, drives nothing), "Show" and "Hide"; an integer parameter at
    // `showValue` plays Show, at `hideValue` plays Hide.
    static std::shared_ptr<engine::AnimatorController> ShowHideByInt(
        const std::string& parameter, int showValue, int hideValue,
        const ShowHideStyle& style = {});
    // States "Idle" (default), "Show" and "Hide"; the bool parameter true plays Show, false
    // plays Hide. The bool starts as `startsShown` and the panel keeps its authored look until
    // the bool changes.
    static std::shared_ptr<engine::AnimatorController> ShowHideByBool(
        const std::string& parameter, bool startsShown, const ShowHideStyle& style = {});

    // States "Normal" (default: colour and scale ease back to normal) and "Alert" (looping:
    // colour swings to `alertColor` and the node swells by `swell`, `period` seconds a beat),
    // switched by the bool parameter.
    static std::shared_ptr<engine::AnimatorController> Pulse(const std::string& parameter,
                                                             glm::vec4 normalColor,
                                                             glm::vec4 alertColor,
                                                             float period = 0.8f,
                                                             float swell = 1.15f);

    // A short-lived message: "Appear" (default: fades and slides in), then, when the bool
    // parameter becomes true, "Close" (fades out) ending with the event `endEvent`.
    static std::shared_ptr<engine::AnimatorController> Message(const std::string& parameter,
                                                               const std::string& endEvent,
                                                               const ShowHideStyle& style = {});

    // "Idle" (default) and "Pop": on the trigger the nodes at `paths` scale from 0 to 1 with an
    // overshoot, one after another, `stagger` seconds apart. Firing again replays it. With an
    // `eventPrefix` the clip fires the event prefix + i as node i starts to pop (a sound each).
    static std::shared_ptr<engine::AnimatorController> PopIn(const std::string& trigger,
                                                             const std::vector<std::string>& paths,
                                                             float stagger = 0.3f, float pop = 0.3f,
                                                             const std::string& eventPrefix = {});

    // "Idle" (default, drives nothing), "Moved" and "Back": the bool parameter true slides the
    // node by `offset` (canvas units) from its authored place, false slides it back.
    static std::shared_ptr<engine::AnimatorController> ShiftByBool(const std::string& parameter,
                                                                   glm::vec2 offset,
                                                                   float duration = 0.25f);

    // "Shown" (default, drives nothing), then every flip of the bool parameter plays `reveal`
    // again (states "RevealOn" / "RevealOff" share the clip).
    static std::shared_ptr<engine::AnimatorController> RevealOnToggle(
        const std::string& parameter, std::shared_ptr<const engine::AnimationClip> reveal);
    // A reveal: the alpha of `alphaPaths` and the fill of `fillPaths` go from 0 to 1.
    static std::shared_ptr<engine::AnimationClip> RevealClip(
        const std::string& name, const std::vector<std::string>& alphaPaths,
        const std::vector<std::string>& fillPaths, float duration = 0.35f);

    // A chest: bool "IsOpen" (starts true). State "OpenChest" (default) plays clip "OpenChest":
    // the lid turns from `closedEuler` to `openEuler`, event "OpenChestAudio" at its start.
    // IsOpen false plays "CloseChest": the lid closes, "CloseChestAudio" at its start and
    // "AnimationEnd" at its end. IsOpen true again opens it.
    static std::shared_ptr<engine::AnimatorController> Chest(const std::string& lidPath,
                                                             glm::vec3 closedEuler,
                                                             glm::vec3 openEuler,
                                                             float openDuration = 0.45f,
                                                             float closeDuration = 0.35f);

    // Adds a canvas group to the node when it has none (fades of GroupAlpha need one).
    static void PrepareFade(engine::Node* node);
    // The same, with the node faded out and taking no touches until a show brings it in (a
    // panel built closed).
    static void PrepareHidden(engine::Node* node);
};

}  // namespace game
