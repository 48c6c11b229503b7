/*
 * Passes three named animation events on to the methods below, which have the shop swap the model
 * or play a clip on the chest's own audio source.
 */
#include "shops/ChestAnim.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Node.h"
#include "platform/sound/AudioSource.h"
#include "shops/ShopBlockContr.h"

namespace game {

void ChestAnim::Start() {
    audio_ = GetComponent<engine::AudioSource>();
    if (auto* animator = GetComponent<engine::Animator>()) {
        // Each listener captures this Ref and tests it before the call, instead of relying on a
        // bare pointer to the component.
        const engine::Ref<ChestAnim> self(this);
        animator->AddEventListener("AnimationEnd", [self] {
            if (self)
                self->AnimationEnd();
        });
        animator->AddEventListener("OpenChestAudio", [self] {
            if (self)
                self->OpenChestAudio();
        });
        animator->AddEventListener("CloseChestAudio", [self] {
            if (self)
                self->CloseChestAudio();
        });
    }
}

void ChestAnim::AnimationEnd() {
    if (blockContr)
        blockContr->startAnimOpenChest();
}

void ChestAnim::OpenChestAudio() {
    Play(openChest);
}

void ChestAnim::CloseChestAudio() {
    Play(closeChest);
}

void ChestAnim::Play(const std::shared_ptr<const engine::AudioClip>& clip) {
    // A missing audio source or clip only makes the chest silent.
    if (!audio_ || !clip)
        return;
    audio_->SetClip(clip);
    audio_->Play();
}

}  // namespace game
