/*
 * Turns one table of (constant name, group, id) rows into two compile-time forms of the same data:
 * a named LangKey constant for each row, and an array that holds all the pairs for code that must
 * walk them. The table is a macro that takes another macro and applies it to each row, so LangKeys
 * expands it twice with a different row macro each time. Adding or removing a row therefore
 * changes the constants, the array and the count together, and none of them can drift from the
 * others. Nothing here looks up a text or holds state that changes at run time.
 */
#pragma once
// Every (group, id) that the game's code and scenes ask the language file for. Use these
// constants instead of literals so that the key list stays complete: a test checks that each
// key here has an English and a Russian text.

#include <cstddef>
#include <iterator>

namespace game {

// A key is a plain pair of pointers that owns nothing. The rows below fill it from string
// literals, which live as long as the program, so a key can be copied and stored freely; one built
// from a temporary std::string would dangle. It has no constructor, so brace initialisation fills
// the members in declaration order, group first and then id. Swapping the two members would still
// compile and would silently exchange them in every key. Take care next to LangLabel::ReUpdate,
// which takes the id first.
struct LangKey {
    // The group is part of the key's identity, because an id may occur in more than one group:
    // "Buy" is in both "PlanetShop" and "Boosts", and "QuickDrop" is in both "Keys" and
    // "Tutorial". The rows spell the group as a literal and do not refer to LangGroupConstants, so
    // renaming a group means changing the rows and that struct alike. "Keys" and "Notices" have no
    // constant there either. Compare groups by content, for example through std::string_view,
    // since == on these pointers compares addresses.
    const char* group;
    // The id within the group, with the same lifetime and comparison rules as the group. In the
    // rows below the constant's name is the group followed by the id, as in "Menu" and "Back" for
    // MenuBack. Keeping to that pattern gives protection against duplicates: a pair entered twice
    // defines the same constant twice and does not compile. The same pair entered under a second
    // name would compile, and would then appear twice in kAll and be counted twice in kCount.
    const char* id;
};

// X(constant name, group, id)
#define CUBEWELL_LANG_KEYS(X)                                                  \
    /* Settings panel: titles and options of the dropdowns, other controls */  \
    X(MenuControlM, "Menu", "ControlM")                                        \
    X(MenuSimple, "Menu", "Simple")                                            \
    X(MenuAdvanced, "Menu", "Advanced")                                        \
    X(MenuDrag, "Menu", "Drag")                                                \
    X(MenuGraphics, "Menu", "Graphics")                                        \
    X(MenuLow, "Menu", "Low")                                                  \
    X(MenuNormal, "Menu", "Normal")                                            \
    X(MenuHigh, "Menu", "High")                                                \
    X(MenuHand, "Menu", "Hand")                                                \
    X(MenuRight, "Menu", "Right")                                              \
    X(MenuLeft, "Menu", "Left")                                                \
    X(MenuCameraShake, "Menu", "CameraShake")                                  \
    X(MenuSound, "Menu", "Sound")                                              \
    X(MenuMusic, "Menu", "Music")                                              \
    X(MenuSettings, "Menu", "Settings")                                        \
    X(MenuBack, "Menu", "Back")                                                \
    X(MenuRotateHere, "Menu", "RotateHere")                                    \
    /* Settings: the key list; {0}, {1}, {2} are filled in */                  \
    X(KeysTitle, "Keys", "Title")                                              \
    X(KeysMove, "Keys", "Move")                                                \
    X(KeysRoll, "Keys", "Roll")                                                \
    X(KeysCamera, "Keys", "Camera")                                            \
    X(KeysPadMove, "Keys", "PadMove")                                          \
    X(KeysPadRoll, "Keys", "PadRoll")                                          \
    X(KeysMoveRight, "Keys", "MoveRight")                                      \
    X(KeysMoveLeft, "Keys", "MoveLeft")                                        \
    X(KeysMoveUp, "Keys", "MoveUp")                                            \
    X(KeysMoveDown, "Keys", "MoveDown")                                        \
    X(KeysRollUp, "Keys", "RollUp")                                            \
    X(KeysRollDown, "Keys", "RollDown")                                        \
    X(KeysRollRight, "Keys", "RollRight")                                      \
    X(KeysRollLeft, "Keys", "RollLeft")                                        \
    X(KeysCameraLeft, "Keys", "CameraLeft")                                    \
    X(KeysCameraRight, "Keys", "CameraRight")                                  \
    X(KeysQuickDrop, "Keys", "QuickDrop")                                      \
    X(KeysPauseBack, "Keys", "PauseBack")                                      \
    X(KeysEscape, "Keys", "Escape")                                            \
    X(KeysSpace, "Keys", "Space")                                              \
    X(KeysHint, "Keys", "Hint")                                                \
    X(KeysPadNote, "Keys", "PadNote")                                          \
    X(KeysPressKey, "Keys", "PressKey")                                        \
    X(KeysAssigned, "Keys", "Assigned")                                        \
    X(KeysSwapped, "Keys", "Swapped")                                          \
    X(KeysReserved, "Keys", "Reserved")                                        \
    X(KeysResetDone, "Keys", "ResetDone")                                      \
    X(KeysReset, "Keys", "Reset")                                              \
    /* Stored keys that could not be used: {0} the actions with their keys */  \
    X(KeysStoredReset, "Keys", "StoredReset")                                  \
    X(KeysStoredFixed, "Keys", "StoredFixed")                                  \
    /* Share text: {0} record, {1} planet name, {2} store page address */      \
    X(MenuMyRecordIs, "Menu", "MyRecordIs")                                    \
    /* Play screen and pause menu bar */                                       \
    X(MenuTouchToPlay, "Menu", "TouchToPlay")                                  \
    X(MenuNext, "Menu", "Next")                                                \
    X(MenuRestart, "Menu", "Restart")                                          \
    X(MenuRecords, "Menu", "Records")                                          \
    X(MenuShop, "Menu", "Shop")                                                \
    X(MenuPlanets, "Menu", "Planets")                                          \
    X(MenuBlocks, "Menu", "Blocks")                                            \
    X(MenuBoosts, "Menu", "Boosts")                                            \
    X(MenuShare, "Menu", "Share")                                              \
    X(MenuRate, "Menu", "Rate")                                                \
    /* Restart confirmation of the pause menu */                               \
    X(MenuRestartAsk, "Menu", "RestartAsk")                                    \
    X(MenuRestartLoss, "Menu", "RestartLoss")                                  \
    X(MenuCancel, "Menu", "Cancel")                                            \
    /* Game-over panel */                                                      \
    X(MenuScore, "Menu", "Score")                                              \
    X(MenuBest, "Menu", "Best")                                                \
    X(MenuLayersCleared, "Menu", "LayersCleared")                              \
    X(MenuCoinsEarned, "Menu", "CoinsEarned")                                  \
    X(MenuPlayAgain, "Menu", "PlayAgain")                                      \
    X(MenuVideoBonus, "Menu", "VideoBonus")                                    \
    /* The video offer once used: {0} the bonus paid */                        \
    X(MenuBonusPaid, "Menu", "BonusPaid")                                      \
    X(MenuVideoSkipped, "Menu", "VideoSkipped")                                \
    X(MenuVideoFailed, "Menu", "VideoFailed")                                  \
    /* Rating prompt */                                                        \
    X(MenuDoYouLike, "Menu", "DoYouLike")                                      \
    X(MenuDoYouLikeText, "Menu", "DoYouLikeText")                              \
    X(MenuRateNow, "Menu", "RateNow")                                          \
    X(MenuNoThanks, "Menu", "NoThanks")                                        \
    /* Rewarded-video screen */                                                \
    X(MenuVideoTitle, "Menu", "VideoTitle")                                    \
    X(MenuVideoHint, "Menu", "VideoHint")                                      \
    X(MenuVideoSkip, "Menu", "VideoSkip")                                      \
    X(MenuVideoSlogan, "Menu", "VideoSlogan")                                  \
    /* Planet shop: star scores panel */                                       \
    X(MenuStarScores, "Menu", "StarScores")                                    \
    /* The daily well: its button, titles, status and shop entry */            \
    X(MenuDaily, "Menu", "Daily")                                              \
    X(MenuDailyTitle, "Menu", "DailyTitle")                                    \
    X(MenuDailyAttempt, "Menu", "DailyAttempt")                                \
    X(MenuDailyPractice, "Menu", "DailyPractice")                              \
    X(MenuDailyNotPlayed, "Menu", "DailyNotPlayed")                            \
    X(MenuDailyPlayed, "Menu", "DailyPlayed")                                  \
    X(MenuDailyStreak, "Menu", "DailyStreak")                                  \
    X(MenuDailyShare, "Menu", "DailyShare")                                    \
    /* Leaderboard screen */                                                   \
    X(MenuLeaderboard, "Menu", "Leaderboard")                                  \
    X(MenuYourBest, "Menu", "YourBest")                                        \
    X(MenuNoRecordYet, "Menu", "NoRecordYet")                                  \
    /* {0} a day, written as DateFormat says ({0} day, {1} month, {2} year) */ \
    X(MenuReachedOn, "Menu", "ReachedOn")                                      \
    X(MenuEarlierBests, "Menu", "EarlierBests")                                \
    X(MenuDateFormat, "Menu", "DateFormat")                                    \
    X(MenuKeptOnDevice, "Menu", "KeptOnDevice")                                \
    X(MenuClose, "Menu", "Close")                                              \
    /* Status texts */                                                         \
    X(GamePause, "Game", "Pause")                                              \
    X(GameGameOver, "Game", "GameOver")                                        \
    X(GameComplete, "Game", "Complete")                                        \
    X(GameNewRecord, "Game", "NewRecord")                                      \
    X(GameBestTime, "Game", "BestTime")                                        \
    X(GameDistance, "Game", "Distance")                                        \
    X(GameTime, "Game", "Time")                                                \
    /* Why the game ended */                                                   \
    X(GameTimeUp, "Game", "TimeUp")                                            \
    X(GameWellFull, "Game", "WellFull")                                        \
    /* Planet shop and block-skin shop buttons */                              \
    X(PlanetShopOpen, "PlanetShop", "Open")                                    \
    X(PlanetShopInNextUpdate, "PlanetShop", "InNextUpdate")                    \
    X(PlanetShopGo, "PlanetShop", "Go")                                        \
    X(PlanetShopBuy, "PlanetShop", "Buy")                                      \
    X(PlanetShopSet, "PlanetShop", "Set")                                      \
    X(PlanetShopSelected, "PlanetShop", "Selected")                            \
    /* Locked planets: {0} record, {1} planet, {2} price; {0} planet */        \
    X(PlanetShopOpensWith, "PlanetShop", "OpensWith")                          \
    X(PlanetShopOpenFirst, "PlanetShop", "OpenFirst")                          \
    /* Boost shop: buttons, then boost names (by uniqName) and descriptions */ \
    X(BoostsBuy, "Boosts", "Buy")                                              \
    X(BoostsMaxlvl, "Boosts", "Maxlvl")                                        \
    X(BoostsNotAvailable, "Boosts", "NotAvailable")                            \
    X(BoostsTapToSelect, "Boosts", "TapToSelect")                              \
    X(BoostsInPlay, "Boosts", "InPlay")                                        \
    /* {0} the next level; {0} a boost taken out of play */                    \
    X(BoostsLevel, "Boosts", "Level")                                          \
    X(BoostsLeftPlay, "Boosts", "LeftPlay")                                    \
    X(BoostsBomb, "Boosts", "Bomb")                                            \
    X(BoostsBombDesc, "Boosts", "BombDesc")                                    \
    X(BoostsBombUpdate, "Boosts", "BombUpdate")                                \
    X(BoostsBombUpdateDesc, "Boosts", "BombUpdateDesc")                        \
    X(BoostsBoostCountInGame, "Boosts", "BoostCountInGame")                    \
    X(BoostsBoostCountInGameDesc, "Boosts", "BoostCountInGameDesc")            \
    X(BoostsBoostsTypeInGame, "Boosts", "BoostsTypeInGame")                    \
    X(BoostsBoostsTypeInGameDesc, "Boosts", "BoostsTypeInGameDesc")            \
    X(BoostsMagnet, "Boosts", "Magnet")                                        \
    X(BoostsMagnetDesc, "Boosts", "MagnetDesc")                                \
    X(BoostsMagnetUpdate, "Boosts", "MagnetUpdate")                            \
    X(BoostsMagnetUpdateDesc, "Boosts", "MagnetUpdateDesc")                    \
    X(BoostsMoneyMultiplier, "Boosts", "MoneyMultiplier")                      \
    X(BoostsMoneyMultiplierDesc, "Boosts", "MoneyMultiplierDesc")              \
    X(BoostsPhantom, "Boosts", "Phantom")                                      \
    /* Tooltips */                                                             \
    X(TooltipsMaximumBoosts, "Tooltips", "MaximumBoosts")                      \
    X(TooltipsNoRecords, "Tooltips", "NoRecords")                              \
    X(TooltipsDailyNotOver, "Tooltips", "DailyNotOver")                        \
    X(TooltipsNotEnoughMoney, "Tooltips", "NotEnoughMoney")                    \
    X(TooltipsCopied, "Tooltips", "Copied")                                    \
    X(TooltipsScreenshotSaved, "Tooltips", "ScreenshotSaved")                  \
    X(TooltipsNotSignedIn, "Tooltips", "NotSignedIn")                          \
    X(TooltipsStorePageFailed, "Tooltips", "StorePageFailed")                  \
    X(TooltipsStoreOpened, "Tooltips", "StoreOpened")                          \
    X(TooltipsScreenshotFailed, "Tooltips", "ScreenshotFailed")                \
    X(TooltipsShareFailed, "Tooltips", "ShareFailed")                          \
    /* Banner when progress cannot be saved: title, reasons, advice */         \
    X(NoticesSaveFailed, "Notices", "SaveFailed")                              \
    X(NoticesDiskFull, "Notices", "DiskFull")                                  \
    X(NoticesReadOnly, "Notices", "ReadOnly")                                  \
    X(NoticesLocked, "Notices", "Locked")                                      \
    X(NoticesUnavailable, "Notices", "Unavailable")                            \
    X(NoticesRefused, "Notices", "Refused")                                    \
    X(NoticesDenied, "Notices", "Denied")                                      \
    X(NoticesCleared, "Notices", "Cleared")                                    \
    X(NoticesStorageFull, "Notices", "StorageFull")                            \
    X(NoticesKeepPlaying, "Notices", "KeepPlaying")                            \
    X(NoticesSavedAgain, "Notices", "SavedAgain")                              \
    X(NoticesStoredAgain, "Notices", "StoredAgain")                            \
    X(NoticesNothingLost, "Notices", "NothingLost")                            \
    /* A second game on the same player's data */                              \
    X(NoticesRunning, "Notices", "Running")                                    \
    /* Tutorial pages (text ids of the tutorial presets) and their button */   \
    X(TutorialOk, "Tutorial", "Ok")                                            \
    X(TutorialWelcome, "Tutorial", "Welcome")                                  \
    X(TutorialMovePiece, "Tutorial", "MovePiece")                              \
    X(TutorialRotatePiece, "Tutorial", "RotatePiece")                          \
    X(TutorialTurnCamera, "Tutorial", "TurnCamera")                            \
    X(TutorialQuickDrop, "Tutorial", "QuickDrop")                              \
    X(TutorialFillLayer, "Tutorial", "FillLayer")                              \
    X(TutorialClock, "Tutorial", "Clock")                                      \
    X(TutorialGoodLuck, "Tutorial", "GoodLuck")

namespace LangKeys {
// Makes one definition from one row: X(MenuBack, "Menu", "Back") becomes inline constexpr LangKey
// MenuBack{"Menu", "Back"}; and so on down the list. The semicolon belongs to this macro because
// the rows have no separator of their own. The inline keyword gives the whole program one object
// per constant, however many source files include the header. The name is pasted in as an
// identifier, so the first argument of a row must be a valid C++ name and not a quoted string.
#define CUBEWELL_LANG_KEY_CONSTANT(name, group, id) inline constexpr LangKey name{group, id};
// The expansion stands inside the namespace, so the constants are reached as
// LangKeys::MenuDateFormat, the way LangFormat::Day does it. The table is one logical line joined
// by backslashes, which limits how it can be edited. Notes between rows must be block comments,
// since a // comment would swallow all the rows after it. The last row has no backslash, so a row
// appended after it needs one added to the line that was last; otherwise the new row falls outside
// the macro.
CUBEWELL_LANG_KEYS(CUBEWELL_LANG_KEY_CONSTANT)
#undef CUBEWELL_LANG_KEY_CONSTANT

// The group of the status texts, which has no entry in LangGroupConstants.
inline constexpr const char* kGameGroup = "Game";

// Makes one array element from one row: X(MenuBack, "Menu", "Back") becomes LangKey{"Menu",
// "Back"} with a comma after it. The name is not used here but must stay as a parameter, because
// each row passes three arguments. The comma separates the elements, and the one left after the
// last row is allowed in a braced initialiser. Both row macros are undefined after use, while
// CUBEWELL_LANG_KEYS stays defined, so other code can expand the table with a row macro of its
// own.
#define CUBEWELL_LANG_KEY_ENTRY(name, group, id) LangKey{group, id},
// The pairs stand in the order of the rows, from {"Menu", "ControlM"} at index 0 to {"Tutorial",
// "GoodLuck"} at the end. The elements are objects of their own, equal in content to the named
// constants but not the same objects, so the address of an element does not match that of its
// constant. The constant's name is not kept, so a message about an element has to identify it by
// group and id. A text requested with literals instead of a constant is missing from this array,
// and a walk over it cannot notice that.
inline constexpr LangKey kAll[] = {CUBEWELL_LANG_KEYS(CUBEWELL_LANG_KEY_ENTRY)};
#undef CUBEWELL_LANG_KEY_ENTRY
// Taken from the array at compile time, so it follows the table without a number to maintain, and
// it can serve as an array bound or in a static_assert. Valid indices run from 0 to kCount - 1. An
// index is a position and not a lasting identity: a row inserted in the middle moves all the later
// ones up by one, so anything kept between builds should store the group and id. The type is
// unsigned, so a loop that counts down must not wait for a value below zero.
inline constexpr std::size_t kCount = std::size(kAll);
}  // namespace LangKeys

}  // namespace game
