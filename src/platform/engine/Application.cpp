/*
 * Drives a game frame by frame over two scenes: the loaded one, and a persistent one that outlives
 * loads. RunFrame advances the clock, takes input, then runs starts, fixed steps, updates,
 * sequences, drawing and deferred frees in that order; Run repeats it until a quit or a frame
 * limit. A scene requested with LoadScene waits in `pendingLoad_` for the end of the frame, and
 * callbacks given to Post wait until a frame has taken its input. The free functions at the end
 * find their scene through the object, the parent node or the current Application.
 */
#include "platform/engine/Application.h"

#include <algorithm>
#include <chrono>

#include "platform/engine/Globals.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Callbacks of outside services waiting for the next frame. A callback left over when a run ends
// belongs to it (it may point into a service that is gone): a new run drops it.
std::vector<std::function<void()>>& Posted() {
    static std::vector<std::function<void()>> posted;
    return posted;
}

const GlobalState kPosted(GlobalScope::Run, [] { Posted().clear(); });
// A run's clock starts at zero; the fixed step is the host's setting.
const GlobalState kTime(GlobalScope::Run, &TimeControl::Reset);
const GlobalState kFixedStep(GlobalScope::Process,
                             [] { TimeControl::SetFixedDeltaTime(Time::kDefaultFixedDeltaTime); });
}  // namespace

WallClock::WallClock() : start_(SteadySeconds()), last_(start_) {}

float WallClock::NextDelta() {
    double now = SteadySeconds();
    // The first call has no earlier frame to measure from, so it returns a nominal 1/60 s instead
    // of counting the setup time since construction.
    float dt = first_ ? 1.0f / 60.0f : static_cast<float>(now - last_);
    first_ = false;
    last_ = now;
    return dt;
}

double WallClock::Now() {
    return SteadySeconds() - start_;
}

std::map<std::string, Application::SceneBuilder>& Application::Builders() {
    static std::map<std::string, SceneBuilder> builders;
    return builders;
}

Application::Application()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      clock_(std::make_unique<FixedClock>(1.0f / 60.0f)) {
    instance_ = this;
    // A new run starts from nothing an earlier run left behind.
    Globals::Reset(GlobalScope::Run);
}

Application::~Application() {
    // Closing comes before freeing, and `instance_` is cleared last, so code that runs while a
    // scene closes can still reach the application.
    if (scene_)
        scene_->Close();
    scene_.reset();
    persistent_->Close();
    // A newer Application may have taken over `instance_`; then it must be left alone.
    if (instance_ == this)
        instance_ = nullptr;
}

void Application::RegisterScene(const std::string& name, SceneBuilder builder) {
    Builders()[name] = std::move(builder);
}

bool Application::HasScene(const std::string& name) {
    return Builders().count(name) > 0;
}

std::vector<std::string> Application::SceneNames() {
    std::vector<std::string> out;
    for (auto& [name, builder] : Builders())
        out.push_back(name);
    return out;
}

const std::string& Application::sceneName() const {
    static const std::string none;
    return scene_ ? scene_->name() : none;
}

// Only records the request. A later valid request before the load replaces it, while an unknown
// name leaves an earlier one standing.
bool Application::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '{}' cannot be loaded: no such scene", name);
        return false;
    }
    pendingLoad_ = name;
    return true;
}

// The old scene is closed and freed before this returns, so pointers into it are dead afterwards.
bool Application::LoadSceneNow(const std::string& name) {
    if (!LoadScene(name))
        return false;
    ApplySceneLoad();
    return true;
}

void Application::ApplySceneLoad() {
    if (!pendingLoad_)
        return;
    std::string name = *pendingLoad_;
    // Cleared before the builder runs: if the builder itself calls LoadScene, that request
    // survives and is taken up by the next ApplySceneLoad.
    pendingLoad_.reset();
    if (scene_)
        scene_->Close();
    scene_.reset();
    pace_ = FramePace::Full;
    scene_ = std::make_unique<Scene>(name);
    Time::levelLoadTime_ = Time::time_;
    scene_->loadTime_ = Time::time_;
    scene_->BeginBatch();
    Builders()[name](*scene_);
    scene_->EndBatch();
    Log::Info("Scene loaded: {}", name);
}

void Application::DontDestroyOnLoad(Node* node) {
    if (!node || !node->scene() || node->scene() == persistent_.get())
        return;
    node->scene()->MoveNodeTo(node, *persistent_);
}

void Application::SendPause(bool paused) {
    paused_ = paused;
    ForScenes([&](Scene& s) { s.NotifyPause(paused); });
}

// Both RunFrame and Run end by calling this; the flag makes sure the scenes are notified once.
void Application::SendQuit() {
    if (quitSent_)
        return;
    quitSent_ = true;
    ForScenes([](Scene& s) { s.NotifyQuit(); });
}

bool Application::RunFrame() {
    if (quitSent_)
        return false;
    ++frame_;
    Time::frame_ = frame_;
    float dt = std::max(0.0f, clock_->NextDelta());
    Time::realDelta_ = dt;
    Time::realTime_ = static_cast<float>(clock_->Now());
    // Game time advances by at most kMaxDeltaTime, which also limits how many fixed steps a stall
    // can cause below. `realDelta_` keeps the uncapped value.
    Time::delta_ = std::min(dt, Time::kMaxDeltaTime);
    Time::time_ += Time::delta_;

    // 1. Input. App lifecycle events arrive before the frame's steps.
    events_.clear();
    if (input_)
        input_->Poll(frame_, events_);
    for (InputSource* extra : extraInputs_)
        extra->Poll(frame_, events_);
    // Quit only sets a flag, so the scan finishes and a pause or resume in the same list is
    // delivered before the quit.
    for (const InputEvent& e : events_) {
        if (e.type == InputEvent::Type::Pause)
            SendPause(true);
        if (e.type == InputEvent::Type::Resume)
            SendPause(false);
        if (e.type == InputEvent::Type::Quit)
            quitRequested_ = true;
    }
    if (quitRequested_) {
        SendQuit();
        return false;
    }
    Input::BeginFrame(events_);

    // Callbacks of outside services, posted in earlier frames.
    if (!Posted().empty()) {
        // The list is moved out before the calls, so a callback that posts another adds to the
        // emptied list, not the one being walked, and the new one runs next frame.
        auto callbacks = std::move(Posted());
        Posted().clear();
        for (auto& callback : callbacks)
            callback();
    }

    // 2. Start steps.
    ForScenes([](Scene& s) { s.RunStarts(); });

    // 3. Fixed steps.
    fixedAccumulator_ += Time::delta_;
    const float fixed = Time::fixedDeltaTime();
    // Runs as many whole fixed steps as the saved-up time holds and carries the rest over. With a
    // 20 ms step and a 50 ms frame, two steps run and 10 ms stay for the next frame; a 5 ms frame
    // may run none.
    while (fixedAccumulator_ >= fixed) {
        fixedAccumulator_ -= fixed;
        Time::inFixed_ = true;
        if (physicsStep_)
            physicsStep_(fixed);
        ForScenes([](Scene& s) { s.RunFixedUpdates(); });
        Time::inFixed_ = false;
    }

    // 4. Per-frame steps. 5. Timed sequences.
    ForScenes([](Scene& s) { s.RunUpdates(); });
    ForScenes([](Scene& s) { s.ResumeSequences(); });

    // 6. Rendering and the overlay pass.
    Gui::BeginFrame();
    if (scene_)
        presenter_->RenderScenes(*scene_, *persistent_);
    if (overlayEnabled_) {
        presenter_->BeginOverlay();
        ForScenes([](Scene& s) { s.RunGui(); });
        presenter_->EndOverlay();
    }

    // 7. End of frame: the frame is drawn but not yet shown.
    ForScenes([](Scene& s) { s.ResumeEndOfFrame(); });
    if (endOfFrameHook_)
        endOfFrameHook_(frame_);
    presenter_->Present();

    // 8. Deferred frees, then a requested scene load.
    ForScenes([](Scene& s) { s.FlushDestroyed(); });
    ApplySceneLoad();

    if (frameHook_)
        frameHook_(frame_);
    // Catches a quit requested while the frame was running: the frame is finished and shown first.
    if (quitRequested_) {
        SendQuit();
        return false;
    }
    return true;
}

// A negative limit means no limit. The frame that ends in a quit is not counted in the result, and
// zero runs no frame but still sends the quit.
long Application::Run(long maxFrames) {
    long ran = 0;
    while (maxFrames < 0 || ran < maxFrames) {
        if (!RunFrame())
            break;
        ++ran;
    }
    SendQuit();
    return ran;
}

void Application::Post(std::function<void()> callback) {
    Posted().push_back(std::move(callback));
}

namespace {
// The scene an object lives in, or nullptr.
Scene* SceneOf(Object* object) {
    // Null, dead or sceneless objects give nullptr, which turns both Destroy functions into
    // no-ops.
    if (!object || !object->IsAlive())
        return nullptr;
    if (auto* n = dynamic_cast<Node*>(object))
        return n->scene();
    if (auto* c = dynamic_cast<Component*>(object))
        return c->scene();
    return nullptr;
}
}  // namespace

void Destroy(Object* object) {
    if (Scene* s = SceneOf(object))
        s->Destroy(object);
}

void Destroy(Object* object, float seconds) {
    if (Scene* s = SceneOf(object))
        s->Destroy(object, seconds);
}

void DontDestroyOnLoad(Node* node) {
    if (Application* app = Application::instance())
        app->DontDestroyOnLoad(node);
}

Scene* ActiveScene() {
    Application* app = Application::instance();
    return app ? app->scene() : nullptr;
}

Node* Instantiate(const Prefab& prefab, Node* parent, const glm::vec3& position,
                  const glm::quat& rotation) {
    // A parent decides the scene, so a child of a persistent node is created in the persistent
    // scene even while another is active.
    Scene* s = parent ? parent->scene() : ActiveScene();
    if (!s) {
        Log::Error("Instantiate of '{}' with no scene loaded", prefab.name);
        return nullptr;
    }
    s->BeginBatch();
    Node* node = parent ? parent->AddChild(prefab.name) : s->CreateNode(prefab.name);
    // The transform is set before `build` runs, so the prefab's code already finds the node in
    // place.
    node->SetPosition(position);
    node->SetRotation(rotation);
    if (prefab.build)
        prefab.build(*node);
    s->EndBatch();
    return node;
}

}  // namespace engine
