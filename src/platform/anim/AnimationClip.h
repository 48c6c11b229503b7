#pragma once
// A clip: keyed tracks that drive properties of the animator's node or of nodes below it
// (by a path of child names, "" for the node itself), plus named events at clip times.
// A clip has a duration and either loops or ends holding its last keys.

#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace engine {

enum class AnimProperty {
    Alpha,             // alpha of the node's graphic (of its canvas group when it has none)
    Color,             // rgba of the node's graphic
    GroupAlpha,        // alpha of the node's canvas group
    Fill,              // fill amount of the node's image
    AnchoredPosition,  // xy of the node's rect transform
    SizeDelta,         // xy of the node's rect transform
    LocalPosition,     // xyz of the node
    LocalScale,        // xyz of the node
    LocalEuler,        // xyz degrees of the node
    Active,            // node active when x >= 0.5 (stepped)
    Interactable,      // canvas group (or selectable) takes touches when x >= 0.5 (stepped)
};

const char* AnimPropertyName(AnimProperty p);

// How a key's value moves toward the next key.
enum class Ease { Linear, In, Out, InOut, Step, BackOut };

float ApplyEase(Ease e, float t);
// Fast at first, settling into place: 1 - (1 - t)^3 over t in [0, 1], clamped.
float EaseOutCubic(float t);

struct AnimKey {
    float time = 0.0f;
    glm::vec4 value{0.0f};
    Ease ease = Ease::Linear;
};

struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::Alpha;
    std::vector<AnimKey> keys;  // sorted by time
    // The first key takes the property's value at the moment the state is entered, so a fade
    // continues from wherever an interrupted one left off.
    bool fromCurrent = false;
    // Key values are offsets from the property's value when the animator first touched it. On
    // the anchored position they move the widget's slide, an offset from wherever its layout
    // places it (panels sliding in and out, in any arrangement of the screen).
    bool relative = false;

    // Value at clip time `t`; `first` replaces the first key's value when fromCurrent.
    glm::vec4 Evaluate(float t, const glm::vec4* first = nullptr) const;
    AnimTrack& Key(float time, glm::vec4 value, Ease ease = Ease::Linear);
    AnimTrack& Key(float time, float value, Ease ease = Ease::Linear) {
        return Key(time, glm::vec4(value, 0.0f, 0.0f, 0.0f), ease);
    }
};

struct AnimEvent {
    float time = 0.0f;
    std::string name;
};

class AnimationClip {
  public:
    AnimationClip(std::string name, float duration, bool loop = false);

    std::string name;
    float duration;
    bool loop;
    // A finished clip that does not loop writes its last keys once and then leaves the
    // properties alone, so code may change them; with holdPose it keeps writing them.
    bool holdPose = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // sorted by time

    // The track for this path and property, made when missing (the reference lasts until
    // the next track is added).
    AnimTrack& Track(const std::string& path, AnimProperty property);
    // An event at `time` (clamped to the clip).
    AnimationClip& Event(float time, std::string eventName);
};

}  // namespace engine
