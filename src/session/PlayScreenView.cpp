/*
 * Lays out, draws and hit-tests the play screen from the controller's current state. Buttons()
 * rebuilds the button list on each call; Update() runs the action of the first button under a
 * released touch, and OnGui() draws that same list, so what is seen and what can be tapped come
 * from one source. The Top, Bottom and Middle helpers turn 1080 x 1920 reference coordinates into
 * screen pixels with y growing downward. shopMenuOpen carries the sub-menu state between calls,
 * and pulse_ drives the animations on unscaled time, so they keep moving when game time is slowed
 * or stopped.
 */
#include "session/PlayScreenView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/device/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "session/DownMenuPanel.h"
#include "session/ElementUI.h"
#include "session/HudText.h"
#include "session/UIController.h"

namespace game {

namespace {
using engine::Gui;
using engine::GuiRect;

const glm::vec4 kPanel{20 / 255.0f, 28 / 255.0f, 48 / 255.0f, 200 / 255.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kGold{1.0f, 0.78f, 0.22f, 1.0f};
const glm::vec4 kGreen{0.3f, 0.8f, 0.4f, 1.0f};

float W() {
    return static_cast<float>(engine::Input::screenWidth());
}
float H() {
    return static_cast<float>(engine::Input::screenHeight());
}
float S() {
    return HudText::Scale();
}
// Left edge of the portrait column.
float X0() {
    // Half of the width the column leaves free: a 1920 px wide window at scale 0.5 gives (1920 -
    // 540) * 0.5 = 690.
    return (W() - 1080.0f * S()) * 0.5f;
}
// A rect of the reference screen anchored to the top or to the bottom edge.
GuiRect Top(float x, float y, float w, float h) {
    const float s = S();
    return {X0() + x * s, y * s, w * s, h * s};
}
GuiRect Bottom(float x, float y, float w, float h) {
    const float s = S();
    // y is still counted from the top of the reference screen; only its distance to 1920 is kept.
    // At scale 0.5 on a 1200 px high window, y = 1720 lands at 1200 - 200 * 0.5 = 1100.
    return {X0() + x * s, H() - (1920.0f - y) * s, w * s, h * s};
}
GuiRect Middle(float x, float y, float w, float h) {
    const float s = S();
    // Reference y = 960 maps to the middle of the window, whatever its height.
    return {X0() + x * s, H() * 0.5f + (y - 960.0f) * s, w * s, h * s};
}
// Three quarters of an ellipse with radii (rx, ry) around `m` with an arrow head at its end;
// `dir` mirrors it left to right. A vertical arc is the same turned a quarter.
void Arc(glm::vec2 m, float rx, float ry, float dir, bool vertical, const glm::vec4& ink, float s) {
    // Unit points of the arc, made once.
    static const std::vector<glm::vec2> unit = [] {
        std::vector<glm::vec2> pts;
        // Eleven points make ten segments, with the angle running from 3.6 to 7.8 radians.
        for (int i = 0; i <= 10; ++i) {
            const float t = 3.6f + 4.2f * static_cast<float>(i) / 10.0f;
            pts.push_back({std::cos(t), std::sin(t)});
        }
        return pts;
    }();
    auto at = [&](glm::vec2 u) {
        // The quarter turn comes before the scaling, so rx stays the horizontal radius and ry the
        // vertical one for both kinds of arc.
        if (vertical)
            u = {-u.y, u.x};
        return glm::vec2{m.x + dir * u.x * rx, m.y + u.y * ry};
    };
    for (size_t i = 0; i + 1 < unit.size(); ++i)
        Gui::DrawLine(at(unit[i]), at(unit[i + 1]), ink, 7 * s);
    // Arrow head along the arc's last step.
    const glm::vec2 tip = at(unit.back());
    glm::vec2 d = tip - at(unit[unit.size() - 2]);
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Radii of zero put all points on one spot; dividing by that length would give an invalid
    // direction.
    if (len <= 0.0f)
        return;
    d /= len;
    const glm::vec2 n{-d.y, d.x};
    const float h = 20 * s;
    // The head reaches h past the end of the arc and 0.8 h to either side: 20 px long and 32 px
    // wide at scale 1.
    Gui::DrawTriangle(tip + d * h, tip + n * (h * 0.8f), tip - n * (h * 0.8f), ink);
}

bool Inside(const GuiRect& r, glm::vec2 p) {
    // All four edges count as inside, so two touching rects share their common edge and list order
    // decides the tap.
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}
glm::vec2 Centre(const GuiRect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}
}  // namespace

void PlayScreenView::Load() {
    // A controller assigned beforehand is kept; otherwise it is looked up on this node.
    if (!ui)
        ui = GetComponent<UIController>();
}

GuiRect PlayScreenView::PreviewRect() const {
    return Top(800, 200, 240, 240);
}

// Not const, because it also closes the shop sub-menu when the bar is hidden. The actions hold
// plain pointers to the controller and this view, so use a list at once and build a new one next
// time instead of storing it.
std::vector<PlayScreenView::Button> PlayScreenView::Buttons() {
    std::vector<Button> out;
    UIController* c = ui.get();
    if (!c)
        return out;
    using Look = Button::Look;

    // Comes first so that it wins a tap where the window's height makes it overlap buttons
    // anchored to the bottom.
    if (c->gameOverMenu && c->gameOverMenu->activeSelf())
        out.push_back(
            {Middle(190, 1230, 700, 150), "Play again", [c] { c->AgainBtn(); }, Look::Wide});

    const bool barShown = c->downMenu && c->downMenu->shown();
    if (barShown) {
        if (shopMenuOpen) {
            out.push_back(
                {Bottom(230, 1540, 260, 130), "Planets", [c] { c->ToPlanetShop(); }, Look::Bar});
            out.push_back(
                {Bottom(510, 1540, 260, 130), "Blocks", [c] { c->ToBlockShop(); }, Look::Bar});
            out.push_back(
                {Bottom(790, 1540, 260, 130), "Boosts", [c] { c->ToBoostShop(); }, Look::Bar});
        }
        const bool gameOver = c->downMenu->menuMode() == MenuMode::GameOver;
        std::vector<std::pair<std::string, std::function<void()>>> items;
        items.emplace_back("Records", [c] { c->RecordsBtn(); });
        items.emplace_back("Shop", [this] { shopMenuOpen = !shopMenuOpen; });
        if (!gameOver)
            items.emplace_back("Settings", [c] { c->SettingsBtn(); });
        items.emplace_back("Share", [c] { c->ShareBtn(); });
        if (gameOver)
            items.emplace_back("Rate", [c] { c->ApplicationPageBtn(); });
        // Settings is swapped for Rate after a game over, so both modes have four items: width is
        // 260 and each button 244 wide, the second starting at 20 + 260 + 8 = 288. Adding an item
        // narrows them all.
        const float width = 1040.0f / static_cast<float>(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            out.push_back({Bottom(20 + width * static_cast<float>(i) + 8, 1720, width - 16, 160),
                           items[i].first, items[i].second, Look::Bar});
    } else {
        // Without this the sub-menu would still be open the next time the bar appears.
        shopMenuOpen = false;
    }
    if (c->reloadStartPlay && !c->isGameOver())
        out.push_back({Top(40, 220, 150, 150), "Restart", [c] { c->ReloadBtn(); }, Look::Wide});

    // Camera, drop and rotation buttons exist only while play runs; a paused game can't be moved
    // through them.
    if (!c->Pause()) {
        if (c->LeftCam && c->LeftCam->activeSelf())
            out.push_back(
                {Bottom(30, 1320, 150, 150), "", [c] { c->RotateCamera(true); }, Look::Round, 1});
        if (c->RightCam && c->RightCam->activeSelf())
            out.push_back(
                {Bottom(900, 1320, 150, 150), "", [c] { c->RotateCamera(false); }, Look::Round, 2});
        out.push_back(
            {Bottom(890, 1720, 160, 160), "", [c] { c->AcceleratedFall(); }, Look::Round, 3});
        // The last two codes are swapped against position: the third button sends 3 and the fourth
        // sends 2. Icons follow position (4 + i), so icon 6 goes with code 3. Change both together
        // or the arrows will no longer match the turns.
        const int codes[4] = {0, 1, 3, 2};
        for (int i = 0; i < 4; ++i) {
            const int code = codes[i];
            out.push_back({Bottom(30 + 165.0f * static_cast<float>(i), 1730, 145, 145), "",
                           [c, code] { c->RotateBlock(code); }, Look::Round, 4 + i});
        }
    }
    return out;
}

void PlayScreenView::Update() {
    pulse_ += engine::Time::unscaledDeltaTime();
    UIController* c = ui.get();
    if (!c)
        return;
    if (previewCamera) {
        const GuiRect r = PreviewRect();
        // The viewport is in fractions of the window measured from the bottom, while the rect is
        // measured from the top. At scale 1 on a 1920 px high window the frame ends at 440, giving
        // 1 - 440 / 1920 = 0.77.
        previewCamera->viewport = {r.x / W(), 1.0f - (r.y + r.height) / H(), r.width / W(),
                                   r.height / H()};
    }
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.phase != engine::TouchPhase::Ended)
            continue;
        // Touches are measured from the bottom edge, the button rects from the top, so y is
        // flipped before the test.
        const glm::vec2 p{t.position.x, H() - t.position.y};
        bool hit = false;
        // The list is rebuilt for each ended touch, so a second finger sees the state left by the
        // first. It lives until the loop ends, which keeps `b` valid while its action changes that
        // state.
        for (const Button& b : Buttons())
            if (Inside(b.rect, p)) {
                b.action();
                // Stops a tap on a menu button from also starting play below.
                hit = true;
                break;
            }
        // A tap anywhere else on the touch-to-play screen starts play.
        if (!hit && c->Pause() && !c->isGameOver() && c->TouchToPlayUIBtn &&
            c->TouchToPlayUIBtn->visible())
            c->TouchToPlayBtn();
    }
}

void PlayScreenView::DrawButton(const Button& b) const {
    const float s = S();
    const glm::vec2 m = Centre(b.rect);
    // Wide and Bar buttons show their label and return; Round ones go on to the disc and icon, and
    // their label is not drawn.
    switch (b.look) {
        case Button::Look::Wide:
            Gui::DrawRect(b.rect, {kGreen.r, kGreen.g, kGreen.b, 0.95f}, 36 * s);
            Gui::DrawText(b.rect, b.label, 56 * s, kWhite, engine::TextAlign::Center, true);
            return;
        case Button::Look::Bar:
            Gui::DrawRect(b.rect, {0.16f, 0.22f, 0.36f, 0.95f}, 28 * s);
            Gui::DrawText(b.rect, b.label, 40 * s, kWhite, engine::TextAlign::Center, true);
            return;
        case Button::Look::Round:
            break;
    }
    const float r = b.rect.width * 0.5f;
    Gui::DrawCircle(m, r, kPanel);
    Gui::DrawCircle(m, r, {1, 1, 1, 0.35f}, false, 3 * s);
    // Icons scale with the button: a 150 px button has r = 75 and a = 33.75.
    const float a = r * 0.45f;
    const glm::vec4 ink = kWhite;
    switch (b.icon) {
        case 1:  // turn the camera left or right: a wide flat arc
        case 2:
            Arc(m, a * 1.1f, a * 0.6f, b.icon == 1 ? -1.0f : 1.0f, false, ink, s);
            break;
        case 3:  // quick drop: a down arrow onto a bar
            // y grows downward, so the third point is the lowest and the triangle points down.
            Gui::DrawTriangle({m.x - a, m.y - a * 0.4f}, {m.x + a, m.y - a * 0.4f},
                              {m.x, m.y + a * 0.6f}, ink);
            Gui::DrawLine({m.x, m.y - a}, {m.x, m.y}, ink, 10 * s);
            Gui::DrawLine({m.x - a, m.y + a * 0.85f}, {m.x + a, m.y + a * 0.85f}, kGold, 8 * s);
            break;
        case 4:  // roll away (swipe up) or toward the viewer (swipe down): a tall arc
        case 5:
            Arc(m, a * 0.55f, a, b.icon == 4 ? -1.0f : 1.0f, true, ink, s);
            break;
        case 6:  // turn left or right about the viewing axis: a round arc
        case 7:
            Arc(m, a, a, b.icon == 6 ? -1.0f : 1.0f, false, ink, s);
            break;
        default:
            break;
    }
}

void PlayScreenView::OnGui() {
    UIController* c = ui.get();
    if (!c)
        return;
    const float s = S();
    // Top bar: money (gold coin) on the left, the clock on the right.
    Gui::DrawRect(Top(20, 20, 1040, 130), kPanel, 40 * s);
    // Top() with a zero size serves here to convert a reference point to pixels.
    Gui::DrawCircle({Top(70, 85, 0, 0).x, Top(0, 85, 0, 0).y}, 30 * s, kGold);
    Gui::DrawCircle({Top(70, 85, 0, 0).x, Top(0, 85, 0, 0).y}, 18 * s, {0.85f, 0.6f, 0.1f, 1});
    const glm::vec2 clock{Top(690, 85, 0, 0).x, Top(0, 85, 0, 0).y};
    const bool alert = c->timeToEndAlert && !c->isGameOver();
    // Swings between 0 and 1 about every 0.79 s (2 pi / 8); the red share of the clock colour then
    // moves between 0.6 and 1.
    const float beat = alert ? 0.5f + 0.5f * std::sin(pulse_ * 8.0f) : 0.0f;
    if (c->timeToEndText && c->timeToEndText->enabled()) {
        // The colour is stored on the controller's text component and read back for the clock
        // icon, so the two match.
        c->timeToEndText->color =
            glm::mix(kWhite, glm::vec4(1.0f, 0.25f, 0.2f, 1.0f), alert ? 0.6f + 0.4f * beat : 0.0f);
        Gui::DrawCircle(clock, 28 * s, c->timeToEndText->color, false, 5 * s);
        Gui::DrawLine(clock, clock + glm::vec2(0, -18 * s), c->timeToEndText->color, 5 * s);
        Gui::DrawLine(clock, clock + glm::vec2(14 * s, 0), c->timeToEndText->color, 5 * s);
    }
    // Next-piece frame; the preview camera draws the piece inside it.
    const GuiRect pr = PreviewRect();
    Gui::DrawRect(pr, {1, 1, 1, 0.5f}, 24 * s, false, 4 * s);
    // The caption sits 6 reference pixels below the frame.
    Gui::DrawText({pr.x, pr.y + pr.height + 6 * s, pr.width, 40 * s}, "NEXT", 32 * s,
                  {1, 1, 1, 0.8f}, engine::TextAlign::Center, true);

    // Dimmer of the waiting, pause and game-over screens.
    if (c->ScreenFaderUI && c->ScreenFaderUI->visible()) {
        // Lower depths lie in front, so the dimmer covers the top bar and the next-piece frame
        // drawn at depth 0.
        Gui::SetDepth(-1);
        Gui::DrawRect({0, 0, W(), H()}, {0.02f, 0.03f, 0.08f, 0.55f});
        Gui::SetDepth(0);
    }
    // The prompt, panel and buttons share the dimmer's depth and are drawn after it.
    Gui::SetDepth(-1);
    // Same condition as the tap test in Update(); keep them equal so the prompt shows just when a
    // tap on empty space starts play.
    if (c->Pause() && !c->isGameOver() && c->TouchToPlayUIBtn && c->TouchToPlayUIBtn->visible()) {
        // The text size breathes by 6 percent, from about 90 to 102 at scale 1.
        const float grow = 1.0f + 0.06f * std::sin(pulse_ * 3.0f);
        Gui::DrawText(Middle(0, 860, 1080, 200), "TOUCH TO PLAY", 96 * s * grow, kWhite,
                      engine::TextAlign::Center, true);
    }
    if (c->gameOverMenu && c->gameOverMenu->activeSelf()) {
        Gui::DrawRect(Middle(90, 420, 900, 1000), {kPanel.r, kPanel.g, kPanel.b, 0.95f}, 48 * s);
        Gui::DrawText(Middle(90, 460, 900, 120), "GameOver", 96 * s, kWhite,
                      engine::TextAlign::Center, true);
        const char* labels[3] = {"BEST", "LAYERS", "COINS"};
        // Rows start at 822, 912 and 1002; only the captions are drawn here, not the figures.
        for (int i = 0; i < 3; ++i)
            Gui::DrawText(Middle(160, 822 + 90.0f * static_cast<float>(i), 400, 70), labels[i],
                          44 * s, {1, 1, 1, 0.7f}, engine::TextAlign::Left, true);
        if (c->newRecord && c->newRecord->activeSelf()) {
            Gui::DrawRect(Middle(340, 730, 400, 70), {1.0f, 0.3f, 0.3f, 0.95f}, 35 * s);
            Gui::DrawText(Middle(340, 730, 400, 70), "NEW RECORD", 44 * s, kWhite,
                          engine::TextAlign::Center, true);
        }
    }
    // Drawn after the panel because "Play again" lies within it.
    for (const Button& b : Buttons())
        DrawButton(b);
    // Restores the default depth for whatever draws next.
    Gui::SetDepth(0);
}

}  // namespace game
