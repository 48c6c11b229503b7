#pragma once
// Base of the three touch control schemes (SimpleController, AdvancedController,
// DragController). Once per rendered frame a scheme reads the touches and turns each finger's
// gesture into calls of the session's command relay: MoveBlock with a move code (0 right, 1 left,
// 2 up, 3 down on the screen) or RotateBlock with a rotation code (0 swipe up, 1 swipe down,
// 2 swipe right, 3 swipe left). The relay drops both while the game is paused and the falling
// piece maps them onto the well by the camera's quarter turn; a scheme knows nothing of the well.
//
// A scheme works while its node is active (GameControllers shows the node of the chosen
// scheme). Its start step, at the first activation, takes the screen-dependent thresholds once;
// later activations and screen changes keep them. The gesture state (startPos and the schemes'
// flags) is one for all fingers together and survives hiding: the next touch-down resets it.
//
// A touch that begins on a button of the play screen (quick drop, a rotation or camera button,
// a boost) belongs to that button, and the schemes leave it alone for as long as it lasts.

#include <glm/vec2.hpp>
#include <vector>

#include "platform/device/Input.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class UIController;

class TouchController : public engine::Component {
  public:
    // The four-way rules, for a difference d from the gesture's start: the larger of |d.x| and
    // |d.y| decides, a tie counts as vertical. Move: 0 right, 1 left, 2 up, 3 down; rotation:
    // 2 right, 3 left, 0 up, 1 down. A zero difference is a move 3 and a rotation 1.
    static int FourWayMoveCode(glm::vec2 d);
    static int FourWayRotateCode(glm::vec2 d);
    // The eight-way move rule: d within 30 degrees of an axis is one step; between 30 and 60
    // degrees from the horizontal it is a vertical step followed by a horizontal one.
    struct MoveSteps {
        int count = 0;
        int codes[2] = {-1, -1};
    };
    static MoveSteps EightWayMoveCodes(glm::vec2 d);

    // Takes the session controller from the scene registry unless the scene set it, and the
    // bottom quarter of the screen.
    void Start() override;
    // Fetches the touches and applies the scheme's Began, Moved and Ended rules to each in turn.
    void Update() override;

    // The four-way move from startPos to the touch's position (the base rule; Simple and Drag
    // move by the eight-way rule instead).
    virtual void MoveBlock(const engine::Touch& touch);
    // The four-way rotation from startPos to the touch's position.
    void RotateBlock(const engine::Touch& touch);

    engine::Ref<UIController> uIController;
    // Where the current gesture began, or where its last step fired (pixels, origin bottom left).
    glm::vec2 startPos{0.0f};
    // The movement within one frame, pixels, that a swipe must exceed: the Advanced scheme's
    // swipes and the Drag scheme's rotating one (the Simple scheme does not read it).
    float TouchDeltaPosition = 10.0f;
    // The top of the bottom quarter, pixels, taken as the scheme starts.
    int screenSplitter = 0;
    // The touch's one action (Advanced) or one rotation (Drag) has been used.
    bool moved = false;

  protected:
    virtual void Began(const engine::Touch& touch) { (void)touch; }
    virtual void Moved(const engine::Touch& touch) { (void)touch; }
    virtual void Ended(const engine::Touch& touch) { (void)touch; }

    // Touches that begin this close to the bottom edge never rotate: the hand resting on the
    // screen.
    static constexpr float kBottomEdge = 3.0f;

    // The eight-way move from startPos to the touch's position.
    void EightWayMove(const engine::Touch& touch);
    // A step (MoveBlock) once the finger is `stepLength` or more from startPos, which then
    // moves to the finger: a long drag steps once per step length of travel.
    void StepWhenFarEnough(const engine::Touch& touch, int stepLength);
    // One code to the session controller's command relay.
    virtual void SendMove(int code);
    virtual void SendRotate(int code);

    // The thresholds of the screen as the scheme starts: a quarter of its height, and a step
    // length of the width divided by `part` (never below one pixel).
    static int QuarterOfScreenHeight();
    static int StepLength(int part);

  private:
    // Whether the finger's touch began on a button (and so is not a gesture).
    bool OnButton(const engine::Touch& touch);
    std::vector<int> buttonFingers_;
};

}  // namespace game
