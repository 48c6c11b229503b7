#include "diagnostics/FPSDisplay.h"

#include <fmt/format.h>
#include <cmath>

#include "platform/device/Input.h"
#include "platform/engine/Time.h"

namespace game {
namespace {
bool Sampled(int interval) {
    return interval <= 1 || engine::Time::frameCount() % interval == 0;
}

// Half away from zero, as the line's format rounds (fmt rounds halves to even).
double RoundTo(double value, double step) {
    return std::round(value / step) * step;
}
}  // namespace

void FPSDisplay::Start() {
    w = engine::Input::screenWidth();
    h = engine::Input::screenHeight();
    rect = {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h * 2 / 100)};
    style.align = engine::TextAlign::Left;
    style.valign = engine::TextVAlign::Top;
    style.fontSize = static_cast<float>(h * 4 / 100);
    style.color = glm::vec4(1.0f);
    style.shadow = true;
}

void FPSDisplay::Update() {
    if (Sampled(interval))
        deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

std::string FPSDisplay::Format(float deltaTime) {
    const double ms = RoundTo(static_cast<double>(deltaTime) * 1000.0, 0.1);
    // No frame has been timed yet (or the clock stands still): there is no rate to show.
    const double fps = deltaTime > 0.0f ? RoundTo(1.0 / static_cast<double>(deltaTime), 1.0) : 0.0;
    return fmt::format("{:.1f} ms ({:.0f} fps)", ms, fps);
}

void FPSDisplay::OnGui() {
    if (Sampled(interval))
        text = Format(deltaTime);
    // In front of everything the game draws in the overlay.
    const int depth = engine::Gui::depth();
    engine::Gui::SetDepth(kOverlayDepth);
    engine::ImmediateGui::Label(rect, text, style);
    engine::Gui::SetDepth(depth);
}

}  // namespace game
