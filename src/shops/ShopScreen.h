#pragma once
// What the three shop screens share: the frame of widgets around each shop (the balance at the
// top, the bar of buttons to the other screens at the bottom), the money rules every purchase
// follows, the balance display that counts towards the real balance, and the ways out.
//
// A purchase is stored before anything shows it: the caller stores what was bought together
// with the new balance (StorePurchase), and only then plays the sound and changes the screen.
// The two are one transaction: an app killed or a disk failing at any moment keeps both or
// neither, never the purchase with the money it cost, nor a lower balance without it.

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "lang/LangKeys.h"
#include "platform/engine/EngineFwd.h"
#include "platform/ui/UiFocus.h"
#include "ui/IconPainter.h"

namespace game {

class ScreenFader;

class ShopScreen {
  public:
    struct Frame {
        engine::Node* root = nullptr;  // carries the canvas
        engine::Text* money = nullptr;
        engine::Node* navBar = nullptr;
    };
    // The canvas on `root`, the balance box at the top and an empty button bar at the bottom.
    static Frame Build(engine::Node* root);
    // Button `slot` of `slots` in the bottom bar: an icon above a localized title.
    static engine::Node* NavButton(const Frame& frame, const char* name, const LangKey& title,
                                   Icon icon, int slot, int slots, std::function<void()> onClick);

    // A refused purchase: the refusal tells the player the money is short.
    static void SayNotEnoughMoney();
    // A price the balance does not pay, shown before any tap.
    static inline const glm::vec4 kShortColor{1.0f, 0.55f, 0.5f, 1.0f};
    // A purchase: coins fly out of the balance's coin.
    static void SpendCoins();

    // The balance a shop starts with: "Money", written with 0 when absent. A stored balance that
    // is negative, not a number or infinite counts as 0 (logged), so nothing can be bought with it.
    static float ReadBalance();
    // Whether `balance` pays `price`, the one money check of every shop and of the bot: the
    // whole part of the balance (truncated towards zero) minus the price is at least 0, exactly
    // (in double), so a balance of 149.9 does not pay 150. A balance that is not finite pays
    // nothing.
    static bool CanPay(float balance, std::int32_t price);
    // Stores `value` under `key` (what was bought) and `balance` as "Money" as one transaction.
    static void StorePurchase(std::string_view key, std::string value, float balance);
    // The start of a shop: the shown and the real balance are ReadBalance, and `text` shows it.
    static void StartBalance(float& shown, float& target, engine::Text* text);
    // One fixed step of the displayed balance towards the real one, 5 % of the gap, shown in
    // `text` (when given).
    static void ChaseBalance(float& shown, float target, engine::Text* text = nullptr);
    // The displayed balance as text: the whole part of the value + 0.7.
    static std::string BalanceText(float shown);
    // A carousel leaving its item: the buy button's underline emptied, the button and its label
    // made transparent (the next item's arrival brings them back). Each may be absent.
    static void HideBuyButton(engine::Image* underline, engine::Image* button, engine::Text* label);

    // The level to go back to: "LastLoadedLevel" when it names a level, else the first level.
    static std::string LevelToGoBack();
    // Loads `scene` at the end of this frame, without a fade.
    static void LoadNow(const std::string& scene);
    // While the device's back key (Escape) is held, the level to go back to loads at once:
    // true when it does.
    static bool BackKeyGoesBack();
    // Each touch that moves sideways more than `threshold` pixels in a frame: `move(true)` for a
    // swipe to the left (the next item), `move(false)` for one to the right.
    static void FollowSwipes(float threshold, const std::function<void(bool next)>& move);
    // What left and right do on a carousel's focused button (the keyboard, a controller): the
    // previous and the next item; up and down move the focus on.
    static std::function<bool(engine::UiFocus::Direction)> CarouselKeys(
        std::function<void()> previous, std::function<void()> next);

    // The ways out, once per shop visit (`leaving` says one was taken; later presses do nothing):
    // back to the level through `fader`, or to another shop at once; with the click when
    // `click`.
    static void BackToGame(bool& leaving, ScreenFader* fader, bool click);
    static void ToShop(bool& leaving, const char* shop, bool click);
};

}  // namespace game
