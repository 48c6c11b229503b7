/*
 * Builds the data of an animation state machine and looks it up: parameters, states and
 * transitions sit in vectors and are matched by name. Adding a parameter or state under a known
 * name updates the entry in place, while transitions pile up in the order they are added.
 * Transitions hold only the names of states and parameters, so they may be added before what they
 * refer to; Validate reports the names that match nothing.
 */
#include "platform/anim/AnimatorController.h"

#include <fmt/format.h>

namespace engine {

// The last call for a name wins, type included: AddBool("x", true) followed by AddInt("x", 3)
// leaves one Int parameter with default 3.
AnimatorController& AnimatorController::AddParameter(const std::string& name, AnimParamType type,
                                                     float value) {
    for (AnimParameter& p : parameters_) {
        if (p.name == name) {
            p.type = type;
            p.defaultValue = value;
            return *this;
        }
    }
    parameters_.push_back({name, type, value});
    return *this;
}

AnimatorController& AnimatorController::AddBool(const std::string& name, bool value) {
    return AddParameter(name, AnimParamType::Bool, value ? 1.0f : 0.0f);
}
AnimatorController& AnimatorController::AddInt(const std::string& name, int value) {
    return AddParameter(name, AnimParamType::Int, static_cast<float>(value));
}
AnimatorController& AnimatorController::AddFloat(const std::string& name, float value) {
    return AddParameter(name, AnimParamType::Float, value);
}
AnimatorController& AnimatorController::AddTrigger(const std::string& name) {
    return AddParameter(name, AnimParamType::Trigger, 0.0f);
}

AnimState& AnimatorController::AddState(const std::string& name,
                                        std::shared_ptr<const AnimationClip> clip) {
    for (AnimState& s : states_) {
        if (s.name == name) {
            // Only the clip is replaced; a speed set earlier on this state stays.
            s.clip = std::move(clip);
            return s;
        }
    }
    // Growing the vector can move the states, so a reference from an earlier AddState, or a
    // pointer from FindState or defaultState, must not be used after a new state is added.
    states_.push_back({name, std::move(clip), 1.0f});
    return states_.back();
}

// An unknown name leaves the default as it was, so the state has to be added first.
void AnimatorController::SetDefaultState(const std::string& name) {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name)
            defaultState_ = i;
}

AnimTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to,
                                                  std::vector<AnimCondition> conditions) {
    AnimTransition t;
    t.from = from;
    t.to = to;
    t.conditions = std::move(conditions);
    transitions_.push_back(std::move(t));
    return transitions_.back();
}

AnimTransition& AnimatorController::AddAnyStateTransition(const std::string& to,
                                                          std::vector<AnimCondition> conditions) {
    // The empty source name is the mark for "any state", which is why Validate does not look it
    // up.
    return AddTransition("", to, std::move(conditions));
}

const AnimState* AnimatorController::defaultState() const {
    // An index, unlike a pointer, stays right when the vector moves its states.
    return states_.empty() ? nullptr : &states_[defaultState_];
}

const AnimState* AnimatorController::FindState(const std::string& name) const {
    for (const AnimState& s : states_)
        if (s.name == name)
            return &s;
    return nullptr;
}

const AnimParameter* AnimatorController::FindParameter(const std::string& name) const {
    for (const AnimParameter& p : parameters_)
        if (p.name == name)
            return &p;
    return nullptr;
}

std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> problems;
    for (const AnimTransition& t : transitions_) {
        if (!t.from.empty() && !FindState(t.from))
            problems.push_back(fmt::format("transition from unknown state \"{}\"", t.from));
        if (!FindState(t.to))
            problems.push_back(fmt::format("transition to unknown state \"{}\"", t.to));
        for (const AnimCondition& c : t.conditions)
            if (!FindParameter(c.parameter))
                problems.push_back(
                    fmt::format("condition on unknown parameter \"{}\"", c.parameter));
    }
    return problems;
}

}  // namespace engine
