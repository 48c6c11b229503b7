#pragma once
// The frame loop and scene loading. One Application per process (tests make their own).
//
// RunFrame, in this order:
//   1. input for the frame is read (touches with phases, keys down / held / up);
//   2. start steps of components not yet started whose node is active, in creation order;
//   3. fixed steps, as many as the accumulated time asks for (each runs physics, then every
//      FixedUpdate); the frame time is clamped after a stall so a stall cannot fire a burst;
//   4. per-frame steps (Update), in creation order;
//   5. timed sequences waiting for the next frame or for (real) seconds resume;
//   6. the scene is rendered, then the overlay pass (OnGui) draws over it;
//   7. sequences waiting for the end of the frame resume (the frame is fully drawn);
//   8. destroyed objects are freed; then a requested scene load replaces the scene: the old
//      scene closes (destroy steps run) and the new one is built with all its load steps,
//      whose start steps come in step 2 of the next frame.
// App pause / resume and quit notifications arrive between frames.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"

namespace engine {

// Draws a frame. The null presenter draws nothing (headless runs).
class FramePresenter {
  public:
    virtual ~FramePresenter() = default;
    virtual void RenderScenes(Scene& loaded, Scene& persistent) {
        (void)loaded;
        (void)persistent;
    }
    virtual void BeginOverlay() {}
    virtual void EndOverlay() {}
    virtual void Present() {}
};

// Frame time source: fixed steps for tests and headless runs, the wall clock in play.
class FrameClock {
  public:
    virtual ~FrameClock() = default;
    // Seconds since the previous call (the first call returns the nominal step).
    virtual float NextDelta() = 0;
    // Real seconds since start.
    virtual double Now() = 0;
};

class FixedClock : public FrameClock {
  public:
    explicit FixedClock(float dt) : dt_(dt) {}
    float NextDelta() override {
        now_ += dt_;
        return dt_;
    }
    double Now() override { return now_; }

  private:
    float dt_;
    double now_ = 0.0;
};

class WallClock : public FrameClock {
  public:
    WallClock();
    float NextDelta() override;
    double Now() override;

  private:
    double start_, last_;
    bool first_ = true;
};

// How many frames the game needs: Full while something is in play, Idle on screens where only
// small animations run (waiting to play, paused, menus). A window draws Idle screens at a lower
// frame rate to spare the processor; runs that step a fixed time ignore it.
enum class FramePace { Full, Idle };

class Application {
  public:
    // Frames per second of a window on Idle screens (never more than its cap).
    static constexpr int kIdleFrameRate = 24;

    using SceneBuilder = std::function<void(Scene&)>;

    // A new run: resets the process-wide state a run builds up (Globals, run scope) and keeps
    // what the host set up.
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running application, or nullptr.
    static Application* instance() { return instance_; }

    // Scene builders by name, shared by every Application of the process.
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(const std::string& name);
    static std::vector<std::string> SceneNames();

    // Requests a load at the end of the current frame (or at once between frames if `now`).
    // An unknown name logs an error and returns false.
    bool LoadScene(const std::string& name);
    bool LoadSceneNow(const std::string& name);
    Scene* scene() { return scene_.get(); }
    const Scene* scene() const { return scene_.get(); }
    Scene& persistent() { return *persistent_; }
    const std::string& sceneName() const;

    // The pace the running application's screens need; every scene load starts at Full.
    static void SetFramePace(FramePace pace) {
        if (instance_)
            instance_->pace_ = pace;
    }
    FramePace framePace() const { return pace_; }

    // Keeps a top-level node (and its subtree) alive across scene loads.
    void DontDestroyOnLoad(Node* node);

    void SetPresenter(FramePresenter* presenter) { presenter_ = presenter; }
    // Whether this run draws its frames (a presenter is set): what is only look (a blast's
    // debris, a fuse's flicker) is left out of runs that never draw.
    bool drawsFrames() const { return presenter_ != &nullPresenter_; }
    // The same of the running application; false without one.
    static bool FramesDrawn() { return instance_ && instance_->drawsFrames(); }
    // Without an overlay pass no OnGui step runs (runs that never draw: nothing would show it).
    void SetOverlayEnabled(bool enabled) { overlayEnabled_ = enabled; }
    void SetInputSource(InputSource* source) { input_ = source; }
    void AddInputSource(InputSource* source) { extraInputs_.push_back(source); }
    void SetClock(std::unique_ptr<FrameClock> clock) { clock_ = std::move(clock); }
    void SetPhysicsStep(std::function<void(float)> step) { physicsStep_ = std::move(step); }
    // Called after each frame (benchmarks, screenshots at a frame, the bot).
    void SetFrameHook(std::function<void(long frame)> hook) { frameHook_ = std::move(hook); }
    // Called at the end of each frame, after the end-of-frame sequences and before the frame
    // is shown: the whole frame is drawn (command-line screenshots).
    void SetEndOfFrameHook(std::function<void(long frame)> hook) {
        endOfFrameHook_ = std::move(hook);
    }

    // One frame. Returns false once the app has quit.
    bool RunFrame();
    // Runs frames until quit or until `maxFrames` frames have run (< 0: no limit); an app quit
    // notification is sent at the end. Returns the number of frames run.
    long Run(long maxFrames = -1);

    // App lifecycle notifications to every component of the loaded and surviving scenes.
    void SendPause(bool paused);
    void SendQuit();
    // Asks the loop to end after this frame (the quit notification is sent once).
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool quitSent() const { return quitSent_; }
    long frame() const { return frame_; }

    // Runs `callback` on the main thread at the start of a later frame (after input is read):
    // how outside services deliver their results.
    static void Post(std::function<void()> callback);

  private:
    void ApplySceneLoad();
    template <typename F>
    void ForScenes(F f) {
        f(*persistent_);
        if (scene_)
            f(*scene_);
    }

    static inline Application* instance_ = nullptr;
    static std::map<std::string, SceneBuilder>& Builders();

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pendingLoad_;
    FramePresenter nullPresenter_;
    FramePresenter* presenter_ = &nullPresenter_;
    InputSource* input_ = nullptr;
    std::vector<InputSource*> extraInputs_;
    std::unique_ptr<FrameClock> clock_;
    std::function<void(float)> physicsStep_;
    std::function<void(long)> frameHook_;
    std::function<void(long)> endOfFrameHook_;
    std::vector<InputEvent> events_;
    float fixedAccumulator_ = 0.0f;
    long frame_ = 0;
    bool paused_ = false;
    FramePace pace_ = FramePace::Full;
    bool overlayEnabled_ = true;
    bool quitRequested_ = false;
    bool quitSent_ = false;
};

// Shorthands over the running Application and the object's own scene.
void Destroy(Object* object);
void Destroy(Object* object, float seconds);
void DontDestroyOnLoad(Node* node);
// Makes a copy of a template under `parent` (or at the top of the loaded scene) at a world
// position and rotation; all its components exist before any of them loads.
Node* Instantiate(const Prefab& prefab, Node* parent = nullptr,
                  const glm::vec3& position = glm::vec3(0.0f),
                  const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
Scene* ActiveScene();

template <typename T>
T* FindObjectOfType() {
    Application* app = Application::instance();
    if (!app)
        return nullptr;
    if (Scene* s = app->scene())
        if (T* t = s->FindObjectOfType<T>())
            return t;
    return app->persistent().FindObjectOfType<T>();
}

}  // namespace engine
