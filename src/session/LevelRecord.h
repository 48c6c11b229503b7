#pragma once
// The best score of one level: stored as an integer under "Record" + scene + "Score" and
// reported to the level's leaderboard whenever it is stored.

#include <string>

namespace game {

class LevelRecord {
  public:
    explicit LevelRecord(std::string sceneName);

    // Whether a finished game of this level has ever been stored.
    bool Exists() const;
    // The stored record; 0 when there is none.
    int Stored() const;

    // Keeps the integer part of `score` when no record is stored yet or when it beats the
    // stored one, and reports what it stores. True only when a stored record was beaten: the
    // first game of a level sets the record without beating one, and an equal score is none.
    bool Keep(float score);

  private:
    void Save(int score);

    std::string scene_;
    std::string key_;
};

}  // namespace game
