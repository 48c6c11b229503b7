#include "platform/ui/UiTypes.h"
#include "scenes/ShopSceneParts.h"

namespace game {
void BuildBoostShopScene(engine::Scene& scene) {
    BuildShopStage(scene, ShopStage{engine::Rgba8(10, 14, 38), engine::Rgba8(62, 44, 112)});
}
}  // namespace game
