/*
 * Sets up one settings dropdown according to DropDownType and passes later picks on. Start first
 * fills in the references nobody has set, then gives the dropdown its title and options, and
 * selects the current value last. Picks of a graphics level or a hand come in through the change
 * handlers as option indices, which serve unchanged as the level or hand value, so option order
 * and stored numbers must agree.
 */
#include "input/DropDownMan.h"

#include "core/PrefKeys.h"
#include "core/SceneBinder.h"
#include "lang/AutoLang.h"
#include "lang/LangKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/render/Display.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "session/ControlMode.h"
#include "session/SettingsMenu.h"
#include "session/UIController.h"

namespace game {

namespace {

std::vector<std::string> Texts(std::initializer_list<LangKey> keys) {
    std::vector<std::string> out;
    for (const LangKey& key : keys)
        out.push_back(AutoLang::getText(key));
    return out;
}

}  // namespace

void DropDownMan::Start() {
    if (!dropdown)
        dropdown = GetComponent<engine::Dropdown>();
    if (!uiController)
        if (SceneBinder* binder = SceneBinder::instance())
            uiController = dynamic_cast<UIController*>(binder->uIController());
    if (!settingsMenu)
        settingsMenu = node()->GetComponentInParent<SettingsMenu>();
    engine::Dropdown* d = dropdown.get();
    auto setTitle = [this](const LangKey& key) {
        if (Title)
            Title->SetText(AutoLang::getText(key));
    };
    switch (DropDownType) {
        case TypeDrop::ControlMode: {
            setTitle(LangKeys::MenuControlM);
            if (d)
                d->SetOptions(
                    Texts({LangKeys::MenuSimple, LangKeys::MenuAdvanced, LangKeys::MenuDrag}));
            // The optional tells a usable stored value from none, so the fallback is written only
            // when it is needed.
            const std::optional<std::int32_t> usable = PrefKeys::ControlMode.Stored();
            const std::int32_t stored = usable.value_or(PrefKeys::ControlMode.fallback());
            if (!usable)
                PrefKeys::ControlMode.Set(stored);  // missing or unusable
            // Set without notifying, so that showing the stored mode does not act as a pick by the
            // player.
            if (d)
                d->SetValueWithoutNotify(stored);
            break;
        }
        case TypeDrop::GraphisSetting: {
            setTitle(LangKeys::MenuGraphics);
            if (d)
                d->SetOptions(Texts({LangKeys::MenuLow, LangKeys::MenuNormal, LangKeys::MenuHigh}));
            const std::int32_t level = PrefKeys::Quality.Get();
            // Runs even when the dropdown is absent, so the stored level reaches the renderer
            // either way.
            ChangeGraphicsInt(level);
            if (d)
                d->SetValueWithoutNotify(level);
            break;
        }
        case TypeDrop::HandMode: {
            setTitle(LangKeys::MenuHand);
            if (d)
                d->SetOptions(Texts({LangKeys::MenuRight, LangKeys::MenuLeft}));
            if (d && settingsMenu)
                d->SetValueWithoutNotify(settingsMenu->hand);
            break;
        }
    }
}

void DropDownMan::ChangeGraphics() {
    if (dropdown)
        ChangeGraphicsInt(dropdown->value());
}

void DropDownMan::ChangeGraphicsInt(int drop) {
    // Comes before the range check, so even a refused level keeps the display awake.
    engine::Display::KeepAwake();
    if (drop < 0 || drop >= engine::QualitySettings::levelCount())
        return;
    // Only a real change is logged; setting and storing happen for the same level too, as at
    // start.
    if (engine::QualitySettings::GetQualityLevel() != drop)
        engine::Log::Info("Graphics quality {}", drop);
    engine::QualitySettings::SetQualityLevel(drop);
    PrefKeys::Quality.Set(drop);
}

void DropDownMan::ChangeHand() {
    if (dropdown && settingsMenu)
        settingsMenu->SetHand(dropdown->value());
}

}  // namespace game
