#pragma once
// Configuration values of the game's outside services. Build configuration can replace them
// (CUBEWELL_STORE_PAGE, CUBEWELL_VIDEO_GAME_ID); the store page is opened only when it is an
// http or https address.

namespace game {

struct GameConstants {
#ifdef CUBEWELL_STORE_PAGE
    static constexpr const char* ApplicationURL = CUBEWELL_STORE_PAGE;
#else
    // The app's page in the store: the rating prompt and the star button open it, and the share
    // text carries it.
    static constexpr const char* ApplicationURL = "https://cubewell.example/store";
#endif
#ifdef CUBEWELL_VIDEO_GAME_ID
    static constexpr const char* VideoGameId = CUBEWELL_VIDEO_GAME_ID;
#else
    // The game's identifier at the rewarded-video service.
    static constexpr const char* VideoGameId = "cubewell-desktop";
#endif
};

}  // namespace game
