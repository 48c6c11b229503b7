#pragma once
// The chest of the block-skin shop turns the events of its animations into sounds and into the
// model swap: the closing animation plays its sound and, at its end, has the shop swap the
// model; the opening animation plays its own sound.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class ShopBlockContr;

class ChestAnim : public engine::Component {
  public:
    engine::Ref<ShopBlockContr> blockContr;
    std::shared_ptr<const engine::AudioClip> openChest;
    std::shared_ptr<const engine::AudioClip> closeChest;

    // Finds the chest's audio player and listens to the events of the chest's animations.
    void Start() override;

    // End of the closing animation: the shop swaps the model.
    void AnimationEnd();
    void OpenChestAudio();
    void CloseChestAudio();

  private:
    void Play(const std::shared_ptr<const engine::AudioClip>& clip);
    engine::Ref<engine::AudioSource> audio_;
};

}  // namespace game
