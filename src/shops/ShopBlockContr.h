#pragma once
// The block-skin shop: one skin set at a time as a model in a chest. A swipe closes the chest,
// the model is swapped while it is closed, and it opens on the next or the previous set. A set
// is bought with money, then chosen as the set the pieces in play are made of ("CurrentBlocks").
// Purchases are stored as a list of flags in "BuyBlocks": "True" or "False" per set, in set
// order, joined by single commas (three sets, the first bought: True,False,False).

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class BlockSettings;
class ScreenFader;

class ShopBlockContr : public engine::Component {
  public:
    // The skin sets as authored; never changed.
    std::shared_ptr<const BlockSettings> blockSettingsSO;
    // The screen's own copy, in which purchases are marked.
    std::shared_ptr<BlockSettings> blockSettings;
    // Swipe threshold in screen pixels per frame.
    static constexpr float TouchDeltaPosition = 10.0f;
    engine::Ref<engine::Animator> chestAnim;  // bool "IsOpen", opening clip "OpenChest"
    engine::Ref<engine::Node> blockParent;    // the shown model is its first child
    engine::Ref<engine::Node> CreatedBlock;
    engine::Ref<engine::Node> SelectBlock;
    int CurrentBlocks = 0;
    int SelectBlockNum = 0;
    engine::Ref<engine::Text> NameBlock;
    engine::Ref<engine::Animator> AnimBlock;  // bool "PlanetShow"
    engine::Ref<engine::Image> Podcherk;
    engine::Ref<engine::Image> BuyBtnIm;
    engine::Ref<engine::Text> BuyBtnText;
    engine::Ref<ScreenFader> fader;
    float Money = 0.0f;
    float TargetMoney = 0.0f;
    engine::Ref<engine::Text> TextMoney;
    glm::vec4 defaultColor{1.0f, 1.0f, 1.0f, 139.0f / 255.0f};
    glm::vec4 selectedColor{1.0f, 1.0f, 0.0f, 139.0f / 255.0f};
    // A set for sale that the balance does not pay.
    glm::vec4 shortColor{0.3f, 0.33f, 0.4f, 139.0f / 255.0f};

    // The flag-list text of `flags`, and the flags of a text (see the class comment). Reading
    // splits at every comma; a piece is true exactly when it is "True", so "" reads as one false.
    static std::string GetStringFArrayBool(const std::vector<bool>& Array);
    static std::vector<bool> GetArrayBoolFString(const std::string& ArrayStr);

    // Takes the private copy of the skin sets.
    void Load() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void MoveToPrevious();
    void MoveToNext();
    // The swap, when the chest has closed: the new model, then the chest opens.
    void startAnimOpenChest();
    // Dresses the title and the button for the shown set.
    void CreatedToSelect();
    void BuyBtn();
    void BackToGame();
    void PlanetShop();

    int setCount() const;
    // A title for the set: its name in the language file's group "Skins", else the name itself.
    static std::string SetTitle(const std::string& name);

  private:
    bool CanSwap() const;
    void StartSwap(bool next);
    engine::Node* MakeModel(int set);
    bool leaving_ = false;
};

}  // namespace game
