#pragma once
// Plays an AnimatorController on its node. Once per frame (Update), unless it only runs while
// visible and nothing of it is visible:
//   1. the first transition whose conditions hold is taken (any-state transitions first, then
//      those of the current state); the triggers it tested are used up;
//   2. the state's time advances by the frame time times the state's speed, and the clip's
//      events between the old and new time fire, in time order (a looping clip fires them on
//      every loop);
//   3. the clip's tracks write their values at the new time.
// Transitions are immediate: a track made with fromCurrent continues from the value it finds.
// Parameters and the current state survive the node being hidden and shown again.

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {

enum class AnimatorUpdateMode {
    Always,
    // Only while the node is active and some graphic below it (with the canvas groups above
    // it) is visible: alpha above zero and, for a filled image, some fill. A node with no
    // graphic below it counts as visible while active.
    OnlyWhileVisible,
};

class Animator : public Component {
  public:
    explicit Animator(std::shared_ptr<const AnimatorController> controller = {});

    // Sets the machine: parameters take their defaults and the default state starts.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const;

    // Switches to a state at once. With normalizedTime < 0 a state that is already playing
    // keeps its time; otherwise the state starts at that point of its clip.
    void Play(const std::string& stateName, float normalizedTime = -1.0f);
    // Whether the current state, or the clip it plays, has this name.
    bool IsPlaying(const std::string& name) const;
    const std::string& currentStateName() const;
    const std::string& currentClipName() const;
    // State time over clip duration: keeps growing past 1 (a looping clip's whole part counts
    // its loops); 1 for a clip of no duration.
    float normalizedTime() const;
    float stateTime() const { return time_; }

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Always;
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode = mode; }
    bool IsVisible() const;

    // Callbacks of the clip events with this name; an event nobody listens to is logged once.
    void AddEventListener(const std::string& eventName, std::function<void()> listener);
    void RemoveEventListeners(const std::string& eventName);

    void Update() override;
    // Advances by `dt` seconds (what Update does with the frame time).
    void Step(float dt);

  private:
    struct Value {
        AnimParamType type;
        float value;
    };
    Value* FindValue(const std::string& name, AnimParamType type, const char* op);
    const Value* FindValueConst(const std::string& name) const;
    void Enter(const AnimState* state, float normalizedTime);
    void CaptureEntry();
    bool TryTransitions();
    bool Holds(const AnimCondition& c) const;
    bool FireEvents(float from, float to, bool inclusiveStart);
    void ApplyPose();
    Node* Resolve(const AnimTrack& track);
    bool Read(Node* target, const AnimTrack& track, glm::vec4& out);
    void Write(Node* target, const AnimTrack& track, const glm::vec4& v);
    void WarnOnce(const std::string& key, const std::string& message);

    std::shared_ptr<const AnimatorController> controller_;
    std::map<std::string, Value> values_;
    const AnimState* state_ = nullptr;
    float time_ = 0.0f;
    bool fresh_ = true;         // entered and not yet stepped: events at time 0 are due
    bool needsCapture_ = true;  // fromCurrent values are read at the first step of a state
    bool poseDone_ = false;     // a finished clip wrote its last pose
    long generation_ = 0;       // bumps on every state change
    std::vector<glm::vec4> entryValues_;
    std::map<std::string, glm::vec4> bases_;  // relative tracks: path|property → base value
    // Angles last written per track: a rotation read back as Euler angles is ambiguous (a lid
    // at -100 degrees reads as 280 with a half turn about the other axes).
    struct WrittenEuler {
        glm::vec3 euler;
        glm::quat rotation;
    };
    std::map<std::string, WrittenEuler> eulers_;
    std::map<std::string, Ref<Node>> targets_;
    std::map<std::string, std::vector<std::function<void()>>> listeners_;
    std::set<std::string> warned_;
};

}  // namespace engine
