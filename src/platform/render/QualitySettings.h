#pragma once
// The graphics quality preset the game asks for (0 low, 1 normal, 2 high). The scene presenter
// hands a change to the renderer before the next frame is drawn; headless runs just keep it.

#include <algorithm>

namespace engine {

class QualitySettings {
  public:
    static int GetQualityLevel() { return level_; }
    // Values outside 0..2 are clamped.
    static void SetQualityLevel(int level) {
        level_ = std::clamp(level, 0, 2);
        ++version_;
    }
    static unsigned version() { return version_; }
    static int levelCount() { return 3; }

  private:
    static inline int level_ = 2;
    static inline unsigned version_ = 0;
};

}  // namespace engine
