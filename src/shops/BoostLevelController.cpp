/*
 * Grows a row of level pips from its first child and paints it for a given level. Init sizes the
 * row and ends in SetItemLevel, which can later repaint the same row without rebuilding it. Both
 * take the row's direct children as the pips, in level order.
 */
#include "shops/BoostLevelController.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shops/BoostWithLevels.h"
#include "ui/WidgetKit.h"

namespace game {

void BoostLevelController::Init(engine::Node* levelPanel, const BoostWithLevels& boost) {
    if (!levelPanel || levelPanel->childCount() == 0)
        return;
    engine::Node* first = levelPanel->child(0);
    // A row built before (the screen rebuilt): back to the template alone.
    for (int i = levelPanel->childCount() - 1; i > 0; --i)
        engine::Destroy(levelPanel->child(i));
    auto* firstRt = engine::RectTransform::Of(first);
    // A boost without levels still keeps the template pip.
    const int pips = std::max(1, boost.MaxLevel());
    // With four levels, i runs from 1 to 3 and the copies sit 58, 116 and 174 units right of the
    // template.
    for (int i = 1; i < pips; ++i) {
        auto* pip = WidgetKit::Box(levelPanel, "Pip", WidgetKit::kLeft,
                                   firstRt->anchoredPosition + glm::vec2(kPipStep * i, 0.0f),
                                   firstRt->sizeDelta);
        auto* img = pip->AddComponent<engine::Image>();
        if (auto* model = first->GetComponent<engine::Image>()) {
            img->shape = model->shape;
            img->cornerRadius = model->cornerRadius;
            img->lineWidth = model->lineWidth;
            img->raycastTarget = false;
        }
    }
    SetItemLevel(levelPanel, boost.currentLevel);
}

void BoostLevelController::SetSymbolFillness(engine::Image* pip, bool filled) {
    if (!pip)
        return;
    pip->outline = !filled;
    pip->SetColor(filled ? WidgetKit::kGold : WidgetKit::WithAlpha(WidgetKit::kWhite, 0.55f));
}

void BoostLevelController::SetItemLevel(engine::Node* levelPanel, int level) {
    if (!levelPanel)
        return;
    // At level 2 pips 0 and 1 are filled; a level beyond the row fills them all.
    for (int i = 0; i < levelPanel->childCount(); ++i)
        SetSymbolFillness(levelPanel->child(i)->GetComponent<engine::Image>(), i < level);
}

}  // namespace game
