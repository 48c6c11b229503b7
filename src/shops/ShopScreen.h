#pragma once
// What the three shop screens share: the frame of widgets around each shop (the balance at the
// top, the bar of buttons to the other screens at the bottom), the money rules every purchase
// follows, the balance display that counts towards the real balance, and the ways out.
//
// A purchase is stored before anything shows it: the caller stores what was bought together
// with the new balance (StorePurchase), and only then plays the sound and changes the screen.
// The two are one transaction: an app killed or a disk failing at any moment keeps both or
// neither, never the purchase with the money it cost, nor a lower balance without it.

#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "lang/LangKeys.h"
#include "ui/IconPainter.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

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
    // A purchase: coins fly out of the balance's coin.
    static void SpendCoins();

    // The balance a shop starts with: "Money", written with 0 when absent. A stored balance that
    // is negative, not a number or infinite counts as 0 (logged), so nothing can be bought with it.
    static float ReadBalance();
    // Whether `balance` pays `price`: both finite and the balance at least the price.
    static bool CanPay(float balance, float price);
    // Stores `value` under `key` (what was bought) and `balance` as "Money" as one transaction.
    static void StorePurchase(std::string_view key, std::string value, float balance);
    // One fixed step of the displayed balance towards the real one: 5 % of the gap.
    static void ChaseBalance(float& shown, float target);
    // The displayed balance as text: the whole part of the value + 0.7.
    static std::string BalanceText(float shown);

    // The level to go back to: "LastLoadedLevel" when it names a level, else the first level.
    static std::string LevelToGoBack();
    // Loads `scene` at the end of this frame, without a fade.
    static void LoadNow(const std::string& scene);
    // True while the device's back key (Escape) is held.
    static bool BackKeyHeld();
};

}  // namespace game
