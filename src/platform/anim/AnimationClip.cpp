/*
 * Builds keyed clips and computes a track's value at a given time. Key and Event insert in time
 * order and turn a negative or non-finite time into 0; Evaluate relies on that order to find the
 * two keys around t. It passes the fraction between them through ApplyEase and mixes their values.
 * Code that fills the public vectors directly must keep them sorted too.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace engine {

const char* AnimPropertyName(AnimProperty p) {
    switch (p) {
        case AnimProperty::Alpha:
            return "Alpha";
        case AnimProperty::Color:
            return "Color";
        case AnimProperty::GroupAlpha:
            return "GroupAlpha";
        case AnimProperty::Fill:
            return "Fill";
        case AnimProperty::AnchoredPosition:
            return "AnchoredPosition";
        case AnimProperty::SizeDelta:
            return "SizeDelta";
        case AnimProperty::LocalPosition:
            return "LocalPosition";
        case AnimProperty::LocalScale:
            return "LocalScale";
        case AnimProperty::LocalEuler:
            return "LocalEuler";
        case AnimProperty::Active:
            return "Active";
        case AnimProperty::Interactable:
            return "Interactable";
    }
    return "?";
}

float EaseOutCubic(float t) {
    const float u = 1.0f - std::clamp(t, 0.0f, 1.0f);
    return 1.0f - u * u * u;
}

float ApplyEase(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::In:
            return t * t;
        case Ease::Out:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOut:
            return t * t * (3.0f - 2.0f * t);
        case Ease::Step:
            return t >= 1.0f ? 1.0f : 0.0f;
        case Ease::BackOut: {
            // Overshoots by about 10 % and settles: a pop.
            const float c1 = 1.70158f, c3 = c1 + 1.0f;
            // u runs from -1 to 0: at -1 the terms cancel to 0, at 0 they leave exactly 1, and the
            // peak of about 1.1 comes near t = 0.58.
            float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

glm::vec4 AnimTrack::Evaluate(float t, const glm::vec4* first) const {
    if (keys.empty())
        return first ? *first : glm::vec4(0.0f);
    auto value = [&](size_t i) {
        return (i == 0 && fromCurrent && first) ? *first : keys[i].value;
    };
    if (t <= keys.front().time)
        return value(0);
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const AnimKey& a = keys[i];
        const AnimKey& b = keys[i + 1];
        // The ease is that of the key being left. Keys at 0 and 0.4 with t = 0.1 give u = 0.25,
        // which Ease::Out turns into 0.4375.
        if (t < b.time) {
            float span = b.time - a.time;
            float u = span > 0.0f ? (t - a.time) / span : 1.0f;
            return glm::mix(value(i), value(i + 1), ApplyEase(a.ease, u));
        }
    }
    return value(keys.size() - 1);
}

AnimTrack& AnimTrack::Key(float time, glm::vec4 v, Ease ease) {
    if (!std::isfinite(time))
        time = 0.0f;
    AnimKey k{std::max(0.0f, time), v, ease};
    // A key goes after those with an equal time, so two keys at one time past the start make a
    // jump to the one added last.
    auto it = std::upper_bound(keys.begin(), keys.end(), k.time,
                               [](float t, const AnimKey& key) { return t < key.time; });
    keys.insert(it, k);
    return *this;
}

// duration is declared before loop, so it is set when loop reads it. A clip of length 0 can't
// loop, because the Animator divides by the duration of looping clips.
AnimationClip::AnimationClip(std::string clipName, float clipDuration, bool loops)
    : name(std::move(clipName)),
      duration(std::isfinite(clipDuration) ? std::max(0.0f, clipDuration) : 0.0f),
      loop(loops && duration > 0.0f) {}

AnimTrack& AnimationClip::Track(const std::string& path, AnimProperty property) {
    for (AnimTrack& t : tracks)
        if (t.path == path && t.property == property)
            return t;
    tracks.push_back({path, property, {}, false, false});
    return tracks.back();
}

AnimationClip& AnimationClip::Event(float time, std::string eventName) {
    if (!std::isfinite(time))
        time = 0.0f;
    // In a clip of 2 s, an event at 3 moves to 2, so it still fires.
    AnimEvent e{std::clamp(time, 0.0f, duration), std::move(eventName)};
    auto it = std::upper_bound(events.begin(), events.end(), e.time,
                               [](float t, const AnimEvent& ev) { return t < ev.time; });
    events.insert(it, std::move(e));
    return *this;
}

}  // namespace engine
