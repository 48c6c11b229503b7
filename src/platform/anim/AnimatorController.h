#pragma once
// A state machine shared by animators: named parameters (bool, integer, float, trigger) with
// defaults, states that each play a clip, and transitions between states on parameter
// conditions, optionally only after the source clip has reached an exit time. The first state
// added is the default one.

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace engine {

enum class AnimParamType { Bool, Int, Float, Trigger };

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    float defaultValue = 0.0f;
};

struct AnimCondition {
    enum class Mode { If, IfNot, Equals, NotEqual, Greater, Less };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.0f;

    // A bool is true / a trigger is set.
    static AnimCondition If(std::string p) { return {std::move(p), Mode::If, 0.0f}; }
    static AnimCondition IfNot(std::string p) { return {std::move(p), Mode::IfNot, 0.0f}; }
    static AnimCondition Equals(std::string p, float v) { return {std::move(p), Mode::Equals, v}; }
    static AnimCondition NotEqual(std::string p, float v) {
        return {std::move(p), Mode::NotEqual, v};
    }
    static AnimCondition Greater(std::string p, float v) {
        return {std::move(p), Mode::Greater, v};
    }
    static AnimCondition Less(std::string p, float v) { return {std::move(p), Mode::Less, v}; }
};

struct AnimTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimCondition> conditions;
    // Taken only once the source state's normalized time reaches exitTime. A transition
    // without conditions always waits for its exit time.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Whether an any-state transition may restart the state it leads to.
    bool canTransitionToSelf = false;
};

struct AnimState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: the state drives nothing
    float speed = 1.0f;
};

class AnimatorController {
  public:
    explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}

    AnimatorController& AddBool(const std::string& name, bool value = false);
    AnimatorController& AddInt(const std::string& name, int value = 0);
    AnimatorController& AddFloat(const std::string& name, float value = 0.0f);
    AnimatorController& AddTrigger(const std::string& name);

    AnimState& AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip = {});
    void SetDefaultState(const std::string& name);

    AnimTransition& AddTransition(const std::string& from, const std::string& to,
                                  std::vector<AnimCondition> conditions = {});
    AnimTransition& AddAnyStateTransition(const std::string& to,
                                          std::vector<AnimCondition> conditions);

    const std::string& name() const { return name_; }
    const std::vector<AnimParameter>& parameters() const { return parameters_; }
    const std::vector<AnimState>& states() const { return states_; }
    const std::vector<AnimTransition>& transitions() const { return transitions_; }
    const AnimState* defaultState() const;
    const AnimState* FindState(const std::string& name) const;
    const AnimParameter* FindParameter(const std::string& name) const;

    // Problems a designer should fix: transitions to unknown states, conditions on unknown
    // parameters. Empty when the machine is sound.
    std::vector<std::string> Validate() const;

  private:
    AnimatorController& AddParameter(const std::string& name, AnimParamType type, float value);
    std::string name_;
    std::vector<AnimParameter> parameters_;
    std::vector<AnimState> states_;
    std::vector<AnimTransition> transitions_;
    size_t defaultState_ = 0;
};

}  // namespace engine
