#pragma once
// The graphics quality preset the game asks for (0 low, 1 normal, 2 high). The scene presenter
// hands a change to the renderer before the next frame is drawn; headless runs just keep it.

namespace engine {

class QualitySettings {
  public:
    static int GetQualityLevel() { return level_; }
    // Values outside 0..2 are clamped.
    static void SetQualityLevel(int level);
    // The preset until the game applies the player's choice.
    static constexpr int kDefaultLevel = 2;
    static unsigned version() { return version_; }
    static int levelCount() { return 3; }

  private:
    static inline int level_ = kDefaultLevel;
    static inline unsigned version_ = 0;
};

}  // namespace engine
