#pragma once
// Whether this run is a development build, which carries the developer overlay (the debugging
// tools and the frame-time line). A build configured with CUBEWELL_DEV_BUILD (on by default in
// Debug builds, off in Release) is one from the start; `--dev` on the command line makes any
// build one for that run. Players' builds are neither, so they never see the overlay.

namespace game {

class DevelopmentBuild {
  public:
    // True when the binary was configured as a development build.
    static bool compiledIn();
    static bool enabled() { return enabled_; }
    // Set from the command line before the first scene loads.
    static void SetEnabled(bool enabled) { enabled_ = enabled; }
    // Back to what the build was configured as.
    static void Reset() { enabled_ = compiledIn(); }

  private:
    static bool enabled_;
};

}  // namespace game
