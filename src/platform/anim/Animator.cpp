/*
 * Runs a state machine over animation clips and writes the current clip's values to nodes. Each
 * Step first takes at most one transition, then captures the values a new state starts from,
 * advances the clock, fires the events passed, and writes the pose. Parameters set from outside
 * are kept in values_ and only read when transitions are tried, so a change acts on the next Step.
 * Enter is the one way into a state; the flags it sets tell the following Step to capture and to
 * include events at the very start. Problems with names or targets are logged once and the part
 * concerned is skipped.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {
// Bounds the work FireEvents does when a step is very long compared with a looping clip.
constexpr int kMaxLoopsPerStep = 16;

// The name getters return references, so with no state or clip they need a string that outlives
// the call.
const std::string& Empty() {
    static const std::string s;
    return s;
}

// Identifies a target and property across clips, as in "Lid|LocalEuler". bases_ and eulers_ use
// it, so two clips that move the same property share one base.
std::string TrackKey(const AnimTrack& t) {
    return t.path + "|" + AnimPropertyName(t.property);
}

// A relative track on the anchored position moves the widget's slide, an offset whose zero is
// the laid-out place: it needs no base, and the layout may change under it.
bool MovesSlide(const AnimTrack& t) {
    return t.relative && t.property == AnimProperty::AnchoredPosition;
}

// Multiplies the alphas of enabled groups from the node itself up to the root: two nested groups
// at 0.5 give 0.25.
float GroupAlphaAbove(const Node* n) {
    float a = 1.0f;
    for (; n; n = n->parent())
        for (CanvasGroup* g : n->GetComponents<CanvasGroup>())
            if (g->enabled())
                a *= g->alpha;
    return a;
}
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    // The state came from the previous controller, so it must not be used once that one is let go.
    state_ = nullptr;
    if (!controller_)
        return;
    // Triggers start unset whatever their default says; the other types start at their default.
    for (const AnimParameter& p : controller_->parameters())
        values_[p.name] = {p.type, p.type == AnimParamType::Trigger ? 0.0f : p.defaultValue};
    // Problems are only logged. The controller is still used, and transitions with an unknown
    // target are passed over later.
    for (const std::string& problem : controller_->Validate())
        Log::Warning("Animator controller \"{}\": {}", controller_->name(), problem);
    Enter(controller_->defaultState(), 0.0f);
}

// --- Parameters --------------------------------------------------------------------------

void Animator::WarnOnce(const std::string& key, const std::string& message) {
    // insert reports true only for a new key, so a fault met on each frame logs one line. The
    // prefixes in the keys keep, say, a parameter and a state of the same name apart.
    if (warned_.insert(key).second)
        Log::Warning("Animator on \"{}\": {}", node() ? node()->name() : std::string("?"), message);
}

// The setters go through here: an unknown name or a wrong type logs a warning and gives null, and
// the setter then changes nothing.
Animator::Value* Animator::FindValue(const std::string& name, AnimParamType type, const char* op) {
    auto it = values_.find(name);
    if (it == values_.end()) {
        WarnOnce("param:" + name, fmt::format("{}: no parameter \"{}\"", op, name));
        return nullptr;
    }
    if (it->second.type != type) {
        WarnOnce("type:" + name, fmt::format("{}: parameter \"{}\" has another type", op, name));
        return nullptr;
    }
    return &it->second;
}

// The silent lookup for getters and conditions. It doesn't check the type, so GetBool on a float
// parameter of 0.3 is true, and an unknown name reads as false or 0.
const Animator::Value* Animator::FindValueConst(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Value* v = FindValue(name, AnimParamType::Bool, "SetBool"))
        v->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    const Value* v = FindValueConst(name);
    return v && v->value != 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    // Values of all types are held as floats, which are exact for whole numbers up to 16777216;
    // larger ones may be rounded.
    if (Value* v = FindValue(name, AnimParamType::Int, "SetInteger"))
        v->value = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    const Value* v = FindValueConst(name);
    return v ? static_cast<int>(std::lround(v->value)) : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (Value* v = FindValue(name, AnimParamType::Float, "SetFloat"))
        v->value = std::isfinite(value) ? value : 0.0f;
}
float Animator::GetFloat(const std::string& name) const {
    const Value* v = FindValueConst(name);
    return v ? v->value : 0.0f;
}
void Animator::SetTrigger(const std::string& name) {
    // The trigger stays set until a transition that lists it is taken or ResetTrigger clears it.
    // Setting it twice before that counts once.
    if (Value* v = FindValue(name, AnimParamType::Trigger, "SetTrigger"))
        v->value = 1.0f;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Value* v = FindValue(name, AnimParamType::Trigger, "ResetTrigger"))
        v->value = 0.0f;
}
bool Animator::HasParameter(const std::string& name) const {
    return values_.count(name) != 0;
}

// --- States ------------------------------------------------------------------------------

void Animator::Enter(const AnimState* state, float normalizedTime) {
    // Starts a state, or restarts the same one. A normalizedTime of 0.5 in a 2 s clip sets time_
    // to 1; negative values start at 0. Nothing is written to nodes here: capture and pose wait
    // for a Step. Raising generation_ lets FireEvents notice the change even when the state
    // re-entered is the same.
    state_ = state;
    float d = (state && state->clip) ? state->clip->duration : 0.0f;
    time_ = std::max(0.0f, normalizedTime) * d;
    fresh_ = true;
    needsCapture_ = true;
    poseDone_ = false;
    ++generation_;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    const AnimState* s = controller_ ? controller_->FindState(stateName) : nullptr;
    if (!s) {
        WarnOnce("state:" + stateName, fmt::format("Play: no state \"{}\"", stateName));
        return;
    }
    // A negative time leaves a state that is already current running on; 0 or more restarts it.
    if (s == state_ && normalizedTime < 0.0f)
        return;
    Enter(s, normalizedTime);
}

bool Animator::IsPlaying(const std::string& name) const {
    if (!state_)
        return false;
    return state_->name == name || (state_->clip && state_->clip->name == name);
}

const std::string& Animator::currentStateName() const {
    return state_ ? state_->name : Empty();
}

const std::string& Animator::currentClipName() const {
    return (state_ && state_->clip) ? state_->clip->name : Empty();
}

// time_ is neither wrapped nor clamped, so 3 s into a 2 s clip gives 1.5, looping or not. A state
// without a clip, or with one of length 0, counts as finished at 1.
float Animator::normalizedTime() const {
    float d = (state_ && state_->clip) ? state_->clip->duration : 0.0f;
    return d > 0.0f ? time_ / d : 1.0f;
}

bool Animator::Holds(const AnimCondition& c) const {
    const Value* v = FindValueConst(c.parameter);
    // An unknown parameter fails the condition in any mode, IfNot included.
    if (!v)
        return false;
    // Integers are compared for equality after rounding both sides, so a threshold of 2.4 matches
    // 2. Greater and Less use the values as they are.
    bool integer = v->type == AnimParamType::Int;
    switch (c.mode) {
        case AnimCondition::Mode::If:
            return v->value != 0.0f;
        case AnimCondition::Mode::IfNot:
            return v->value == 0.0f;
        case AnimCondition::Mode::Equals:
            return integer ? std::lround(v->value) == std::lround(c.threshold)
                           : v->value == c.threshold;
        case AnimCondition::Mode::NotEqual:
            return integer ? std::lround(v->value) != std::lround(c.threshold)
                           : v->value != c.threshold;
        case AnimCondition::Mode::Greater:
            return v->value > c.threshold;
        case AnimCondition::Mode::Less:
            return v->value < c.threshold;
    }
    return false;
}

bool Animator::TryTransitions() {
    if (!controller_ || !state_)
        return false;
    // Transitions from any state (empty from) are tried before those of the current state. Within
    // a pass the controller's order decides, and the first that qualifies ends the search.
    for (int pass = 0; pass < 2; ++pass) {
        bool any = pass == 0;
        for (const AnimTransition& t : controller_->transitions()) {
            if (any ? !t.from.empty() : t.from != state_->name)
                continue;
            const AnimState* target = controller_->FindState(t.to);
            if (!target)
                continue;
            if (any && target == state_ && !t.canTransitionToSelf)
                continue;
            // An any-state transition without conditions would fire on every frame.
            if (any && t.conditions.empty() && !t.hasExitTime)
                continue;
            // Without conditions a transition waits for its exit time even when hasExitTime is
            // off. An exitTime of 0.9 on a 2 s clip is reached at 1.8 s and stays reached, since
            // normalizedTime doesn't wrap in a loop.
            bool waitsForExit = t.hasExitTime || t.conditions.empty();
            if (waitsForExit && normalizedTime() < t.exitTime)
                continue;
            if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                             [&](const AnimCondition& c) { return Holds(c); }))
                continue;
            // Triggers are used up only here, once the whole transition has qualified; one whose
            // other conditions fail leaves them set for a later try.
            for (const AnimCondition& c : t.conditions) {
                auto it = values_.find(c.parameter);
                if (it != values_.end() && it->second.type == AnimParamType::Trigger)
                    it->second.value = 0.0f;
            }
            Enter(target, 0.0f);
            return true;
        }
    }
    return false;
}

// --- Stepping ----------------------------------------------------------------------------

void Animator::Update() {
    Step(Time::deltaTime());
}

void Animator::Step(float dt) {
    if (!controller_ || !state_)
        return;
    // While nothing is visible the whole machine stands still: no transitions, no clock, no
    // events. Triggers set meanwhile wait for the next visible step.
    if (updateMode == AnimatorUpdateMode::OnlyWhileVisible && !IsVisible())
        return;
    // Exit times are judged by the clock as the last Step left it. A state entered here also gets
    // this step's dt.
    TryTransitions();
    // Capture must precede ApplyPose: it reads the values the former state left, which the first
    // write would replace.
    if (needsCapture_)
        CaptureEntry();
    float from = time_;
    float speed = std::max(0.0f, state_->speed);
    // A negative or non-finite dt counts as 0, and speed can't run a clip backwards.
    time_ += std::max(0.0f, std::isfinite(dt) ? dt : 0.0f) * speed;
    bool inclusive = fresh_;
    fresh_ = false;
    // After false the animator may be destroyed, so no member may be touched. If only the state
    // changed, its pose waits for the next Step, which captures first.
    if (!FireEvents(from, time_, inclusive))
        return;
    ApplyPose();
}

// Fires events in (from, to], so one lying exactly on the border of two steps fires once. On the
// first step after Enter the start counts too, or an event at time 0 would be lost. Returns false
// when a listener ended the run.
bool Animator::FireEvents(float from, float to, bool inclusiveStart) {
    const AnimationClip* clip = state_ ? state_->clip.get() : nullptr;
    if (!clip || clip->events.empty())
        return true;
    // Copy the clip's events: a listener may change the state (and with it the clip).
    std::shared_ptr<const AnimationClip> keep = state_->clip;
    // Compared after each callback. A state pointer would not do, since a listener may re-enter
    // the same state.
    const long generation = generation_;
    Ref<Animator> self(this);
    auto fire = [&](const AnimEvent& e) {
        auto it = listeners_.find(e.name);
        if (it == listeners_.end() || it->second.empty()) {
            WarnOnce("event:" + e.name, fmt::format("event \"{}\" of clip \"{}\" has no listener",
                                                    e.name, clip->name));
            return true;
        }
        // Copied because a callback may add or remove listeners, which would upset the list being
        // walked.
        auto callbacks = it->second;
        for (auto& cb : callbacks) {
            cb();
            // A listener may destroy the node or switch the state; stop firing then.
            if (!self || generation_ != generation)
                return false;
        }
        return true;
    };
    const float d = clip->duration;
    if (!clip->loop) {
        for (const AnimEvent& e : keep->events) {
            bool after = inclusiveStart ? e.time >= from : e.time > from;
            if (after && e.time <= to && !fire(e))
                return false;
        }
        return true;
    }
    // Events repeat at k * d + e.time. With d = 2, a step from 1.5 to 4.5 covers loops 0 to 2, so
    // an event at 0.5 fires for 2.5 and 4.5.
    long k0 = static_cast<long>(std::floor(from / d));
    // With a clip of 0.01 s and a step of 1 s from 0, loops 0 to 16 are walked and the events of
    // later ones are dropped; the clock still moves the full second.
    long k1 = std::min(static_cast<long>(std::floor(to / d)), k0 + kMaxLoopsPerStep);
    for (long k = k0; k <= k1; ++k) {
        for (const AnimEvent& e : keep->events) {
            float at = static_cast<float>(k) * d + e.time;
            bool after = inclusiveStart ? at >= from : at > from;
            if (after && at <= to && !fire(e))
                return false;
        }
    }
    return true;
}

void Animator::CaptureEntry() {
    needsCapture_ = false;
    const AnimationClip* clip = state_ ? state_->clip.get() : nullptr;
    // Runs parallel to the clip's tracks by index; only the entries of fromCurrent tracks are
    // filled and used.
    entryValues_.assign(clip ? clip->tracks.size() : 0, glm::vec4(0.0f));
    if (!clip)
        return;
    for (size_t i = 0; i < clip->tracks.size(); ++i) {
        const AnimTrack& t = clip->tracks[i];
        if (!t.fromCurrent)
            continue;
        Node* n = Resolve(t);
        glm::vec4 v{0.0f};
        // With no node or component to read, the track's own first key stands in, as if
        // fromCurrent were off.
        if (!n || !Read(n, t, v)) {
            entryValues_[i] = t.keys.empty() ? glm::vec4(0.0f) : t.keys.front().value;
            continue;
        }
        // Relative keys are offsets, so the captured value must be one too: with a base of 100 and
        // the property now at 130, 30 is stored and ApplyPose adds the 100 again. On first touch
        // the current value becomes the base and the offset is 0.
        if (t.relative && !MovesSlide(t)) {
            auto base = bases_.find(TrackKey(t));
            if (base != bases_.end()) {
                v -= base->second;
            } else {
                bases_[TrackKey(t)] = v;
                v = glm::vec4(0.0f);
            }
        }
        if (t.property == AnimProperty::LocalEuler && !t.keys.empty()) {
            // Angles read back in [0, 360): take the turn nearest the first key so a lid at
            // -100 degrees closes through -50, not around through 180.
            for (int k = 0; k < 3; ++k) {
                float ref = t.keys.front().value[k];
                // The remainder lies within 180 degrees either way. With a first key of -100 and
                // 310 read back, the difference 410 leaves 50, giving -50.
                v[k] = ref + std::remainder(v[k] - ref, 360.0f);
            }
        }
        entryValues_[i] = v;
    }
}

void Animator::ApplyPose() {
    const AnimationClip* clip = state_ ? state_->clip.get() : nullptr;
    if (!clip || clip->tracks.empty())
        return;
    const float d = clip->duration;
    bool finished = !clip->loop && time_ >= d;
    // The last keys have been written once; from here on other code owns the properties unless
    // holdPose is set.
    if (finished && poseDone_ && !clip->holdPose)
        return;
    // A looping clip has d above 0, as its constructor sees to, so fmod is defined. At exactly d
    // it gives 0 and shows the start; a clip that doesn't loop stays at d.
    float t = clip->loop ? std::fmod(time_, d) : std::min(time_, d);
    for (size_t i = 0; i < clip->tracks.size(); ++i) {
        const AnimTrack& track = clip->tracks[i];
        Node* n = Resolve(track);
        if (!n)
            continue;
        const glm::vec4* first =
            (track.fromCurrent && i < entryValues_.size()) ? &entryValues_[i] : nullptr;
        glm::vec4 v = track.Evaluate(t, first);
        if (track.relative && !MovesSlide(track)) {
            std::string key = TrackKey(track);
            auto base = bases_.find(key);
            // The base is read once and then kept. Reading it again on each step would add the
            // offset to a value that already includes it, and the node would drift away.
            if (base == bases_.end()) {
                glm::vec4 b{0.0f};
                Read(n, track, b);
                base = bases_.emplace(key, b).first;
            }
            v += base->second;
        }
        Write(n, track, v);
    }
    if (finished)
        poseDone_ = true;
}

// --- Targets -----------------------------------------------------------------------------

Node* Animator::Resolve(const AnimTrack& track) {
    if (!node())
        return nullptr;
    if (track.path.empty())
        return node();
    // A cached node is used as long as it lives, even if renamed or moved since; once it is gone
    // the path is walked again.
    auto it = targets_.find(track.path);
    if (it != targets_.end() && it->second)
        return it->second.get();
    Node* n = node();
    size_t start = 0;
    // Goes down one child name per turn: "Panel/Lid" looks for "Panel" below the node, then "Lid"
    // below that. Among children of the same name the first wins.
    while (n && start <= track.path.size()) {
        size_t slash = track.path.find('/', start);
        std::string part = track.path.substr(
            start, slash == std::string::npos ? std::string::npos : slash - start);
        Node* next = nullptr;
        for (Node* c : n->children())
            if (c->name() == part) {
                next = c;
                break;
            }
        n = next;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    // A failure isn't cached, so a node created later is found on a later step, though the warning
    // appears only once.
    if (!n) {
        WarnOnce("path:" + track.path, fmt::format("no node \"{}\" below it", track.path));
        return nullptr;
    }
    targets_[track.path] = n;
    return n;
}

// Packs the property into a vec4, single numbers in x. It must choose the same component as Write,
// or a captured value would belong to something else. On failure out keeps its value.
bool Animator::Read(Node* n, const AnimTrack& track, glm::vec4& out) {
    switch (track.property) {
        case AnimProperty::Alpha:
            if (auto* g = n->GetComponent<Graphic>()) {
                out = glm::vec4(g->color.a, 0, 0, 0);
                return true;
            }
            if (auto* cg = n->GetComponent<CanvasGroup>()) {
                out = glm::vec4(cg->alpha, 0, 0, 0);
                return true;
            }
            break;
        case AnimProperty::Color:
            if (auto* g = n->GetComponent<Graphic>()) {
                out = g->color;
                return true;
            }
            break;
        case AnimProperty::GroupAlpha:
            if (auto* cg = n->GetComponent<CanvasGroup>()) {
                out = glm::vec4(cg->alpha, 0, 0, 0);
                return true;
            }
            break;
        case AnimProperty::Fill:
            if (auto* im = n->GetComponent<Image>()) {
                out = glm::vec4(im->fillAmount(), 0, 0, 0);
                return true;
            }
            break;
        case AnimProperty::AnchoredPosition:
            if (auto* rt = n->GetComponent<RectTransform>()) {
                out = glm::vec4(MovesSlide(track) ? rt->slide : rt->anchoredPosition, 0, 0);
                return true;
            }
            break;
        case AnimProperty::SizeDelta:
            if (auto* rt = n->GetComponent<RectTransform>()) {
                out = glm::vec4(rt->sizeDelta, 0, 0);
                return true;
            }
            break;
        case AnimProperty::LocalPosition:
            out = glm::vec4(n->localPosition(), 0);
            return true;
        case AnimProperty::LocalScale:
            out = glm::vec4(n->localScale(), 0);
            return true;
        case AnimProperty::LocalEuler: {
            // One rotation has many sets of angles. If the node still has the rotation written
            // last, the angles written are returned, so -100 doesn't come back as 260. The
            // absolute value is needed because q and -q are the same rotation; the limit allows
            // about half a degree of difference.
            auto w = eulers_.find(TrackKey(track));
            if (w != eulers_.end() &&
                std::abs(glm::dot(w->second.rotation, n->localRotation())) > 0.99999f)
                out = glm::vec4(w->second.euler, 0);
            else
                out = glm::vec4(n->localEulerAngles(), 0);
            return true;
        }
        case AnimProperty::Active:
            out = glm::vec4(n->activeSelf() ? 1.0f : 0.0f, 0, 0, 0);
            return true;
        case AnimProperty::Interactable:
            if (auto* cg = n->GetComponent<CanvasGroup>()) {
                out = glm::vec4(cg->interactable ? 1.0f : 0.0f, 0, 0, 0);
                return true;
            }
            if (auto* s = n->GetComponent<Selectable>()) {
                out = glm::vec4(s->interactable ? 1.0f : 0.0f, 0, 0, 0);
                return true;
            }
            break;
    }
    WarnOnce("prop:" + TrackKey(track), fmt::format("\"{}\" has nothing to animate for {}",
                                                    track.path.empty() ? n->name() : track.path,
                                                    AnimPropertyName(track.property)));
    return false;
}

void Animator::Write(Node* n, const AnimTrack& track, const glm::vec4& v) {
    bool done = true;
    switch (track.property) {
        case AnimProperty::Alpha:
            // A graphic takes precedence over a canvas group, as in Read.
            if (auto* g = n->GetComponent<Graphic>())
                g->SetAlpha(v.x);
            else if (auto* cg = n->GetComponent<CanvasGroup>())
                cg->alpha = v.x;
            else
                done = false;
            break;
        case AnimProperty::Color:
            if (auto* g = n->GetComponent<Graphic>())
                g->color = v;
            else
                done = false;
            break;
        case AnimProperty::GroupAlpha:
            if (auto* cg = n->GetComponent<CanvasGroup>())
                cg->alpha = v.x;
            else
                done = false;
            break;
        case AnimProperty::Fill:
            if (auto* im = n->GetComponent<Image>())
                im->SetFillAmount(v.x);
            else
                done = false;
            break;
        case AnimProperty::AnchoredPosition:
            if (auto* rt = n->GetComponent<RectTransform>())
                (MovesSlide(track) ? rt->slide : rt->anchoredPosition) = {v.x, v.y};
            else
                done = false;
            break;
        case AnimProperty::SizeDelta:
            if (auto* rt = n->GetComponent<RectTransform>())
                rt->sizeDelta = {v.x, v.y};
            else
                done = false;
            break;
        case AnimProperty::LocalPosition:
            n->SetLocalPosition({v.x, v.y, v.z});
            break;
        case AnimProperty::LocalScale:
            n->SetLocalScale({v.x, v.y, v.z});
            break;
        case AnimProperty::LocalEuler:
            n->SetLocalEulerAngles({v.x, v.y, v.z});
            // Keeps the angles with the rotation the node made of them, so Read can tell whether
            // other code has turned it since.
            eulers_[TrackKey(track)] = {glm::vec3(v), n->localRotation()};
            break;
        case AnimProperty::Active:
            // Tracks are written on each step, so SetActive is called only when the state really
            // changes.
            if (n->activeSelf() != (v.x >= 0.5f))
                n->SetActive(v.x >= 0.5f);
            break;
        case AnimProperty::Interactable: {
            bool on = v.x >= 0.5f;
            // A canvas group has both its flags switched together; a Selectable is used only when
            // there is no group.
            if (auto* cg = n->GetComponent<CanvasGroup>()) {
                cg->interactable = on;
                cg->blocksRaycasts = on;
            } else if (auto* s = n->GetComponent<Selectable>()) {
                s->SetInteractable(on);
            } else {
                done = false;
            }
            break;
        }
    }
    // Uses the same warning key as Read, so a track without a target is reported once between the
    // two.
    if (!done)
        WarnOnce("prop:" + TrackKey(track), fmt::format("\"{}\" has nothing to animate for {}",
                                                        track.path.empty() ? n->name() : track.path,
                                                        AnimPropertyName(track.property)));
}

bool Animator::IsVisible() const {
    if (!node() || !node()->activeInHierarchy())
        return false;
    std::vector<Graphic*> graphics;
    node()->GetComponentsInChildren<Graphic>(graphics);
    // With no graphics found there is nothing to judge by, so the animator counts as visible and
    // keeps running.
    if (graphics.empty())
        return true;
    for (Graphic* g : graphics) {
        if (!g->isActiveAndEnabled())
            continue;
        // Enabled graphics that would draw nothing don't count: a filled image at 0 here, an empty
        // text below.
        if (auto* im = dynamic_cast<Image*>(g);
            im && im->fillMethod != Image::FillMethod::None && im->fillAmount() <= 0.0f)
            continue;
        if (auto* t = dynamic_cast<Text*>(g); t && t->text().empty())
            continue;
        // One graphic above the limit is enough: colour 0.5, tint 1 and groups 0.5 give 0.25.
        // Under OnlyWhileVisible, a clip that fades everything to 0 thus halts its animator until
        // other code makes something visible.
        if (g->color.a * g->tint().a * GroupAlphaAbove(g->node()) > 0.001f)
            return true;
    }
    return false;
}

// --- Events ------------------------------------------------------------------------------

void Animator::AddEventListener(const std::string& eventName, std::function<void()> listener) {
    // Listeners of one name are called in the order added. They belong to the animator, so they
    // stay through changes of state and controller.
    listeners_[eventName].push_back(std::move(listener));
}

void Animator::RemoveEventListeners(const std::string& eventName) {
    // Called from a listener, this takes effect from the next event on; the callbacks already
    // copied for the current one still run.
    listeners_.erase(eventName);
}

}  // namespace engine
