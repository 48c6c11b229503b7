// The event bus: lookup of the scene's bus, listeners identified by receiver and operation, and
// the quiet cases.

#include "core/EventManager.h"

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace game {
namespace {

// A receiver whose two operations leave separate traces, so a test can tell which one the bus
// called. The tests register it through EventListener::Of, raise events by name, and read the
// fields back.
class Listener : public engine::Component {
  public:
    void OnMove(engine::Object*, const EventArgs&) { ++moves; }
    void OnOther(engine::Object*, const EventArgs& a) {
        // The pointer form of any_cast gives null instead of throwing when the argument is empty
        // or not an int, so an event raised without a value leaves the last one in place.
        if (const int* v = std::any_cast<int>(&a))
            last = *v;
    }
    int moves = 0;
    int last = 0;
};

void BuildWithBus(engine::Scene& s) {
    s.CreateNode("EventManager")->AddComponent<EventManager>();
    s.CreateNode("Listener")->AddComponent<Listener>();
}
void BuildWithoutBus(engine::Scene& s) {
    s.CreateNode("Listener")->AddComponent<Listener>();
}

class EventBus : public ::testing::Test {
  protected:
    // Loads the scene without running a frame. The listener pointer is not owning: once a test
    // destroys the listener's node and runs a frame, it must not be followed.
    void Open(const char* name, engine::Application::SceneBuilder b) {
        engine::Application::RegisterScene(name, std::move(b));
        app.LoadSceneNow(name);
        listener = app.scene()->FindObjectOfType<Listener>();
    }
    engine::Application app;
    engine::LogCapture log;
    Listener* listener = nullptr;
};

// Each Of call builds a new object, so removal can work only by comparing receiver and operation.
// With OnMove removed, the second raise carries 5 to OnOther alone: moves stays 1 and last becomes
// 5. The double registration under "Custom" then takes moves to 2, not 3.
TEST_F(EventBus, ListenerMadeAnewFromTheSameObjectAndOperationRemovesTheFirst) {
    Open("Bus", BuildWithBus);
    EventManager::StartListening(EventConstants::MoveBlock,
                                 EventListener::Of(listener, &Listener::OnMove));
    EventManager::StartListening(EventConstants::MoveBlock,
                                 EventListener::Of(listener, &Listener::OnOther));
    EventManager::TriggerEvent(EventConstants::MoveBlock, nullptr);
    EXPECT_EQ(listener->moves, 1);
    EventManager::StopListening(EventConstants::MoveBlock,
                                EventListener::Of(listener, &Listener::OnMove));
    EventManager::TriggerEvent(EventConstants::MoveBlock, nullptr, 5);
    EXPECT_EQ(listener->moves, 1);  // removed
    EXPECT_EQ(listener->last, 5);   // the other operation of the same object stays
    // Removing what is not there does nothing; adding an equal listener twice calls it once.
    EventManager::StopListening(EventConstants::MoveBlock,
                                EventListener::Of(listener, &Listener::OnMove));
    EventManager::StartListening("Custom", EventListener::Of(listener, &Listener::OnMove));
    EventManager::StartListening("Custom", EventListener::Of(listener, &Listener::OnMove));
    EventManager::TriggerEvent("Custom", nullptr);
    EXPECT_EQ(listener->moves, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

TEST_F(EventBus, RaisingAnEventNobodyListensToCreatesNothing) {
    Open("Bus", BuildWithBus);
    EventManager::TriggerEvent(EventConstants::LayerFill, nullptr);
    // Checked after the raise, since a lookup that inserts missing names would leave an empty
    // entry behind.
    EXPECT_FALSE(EventManager::instance()->HasEvent(EventConstants::LayerFill));
}

TEST_F(EventBus, AListenerMayRemoveAnotherWhileTheEventRuns) {
    Open("Bus", BuildWithBus);
    int calls = 0;
    // The address of the counter serves as the receiver here, and the text tells the two listeners
    // apart.
    const EventListener second =
        EventListener::Make(&calls, "second", [&](engine::Object*, const EventArgs&) { ++calls; });
    // Registered before the other listener, so it runs first and removes one that is still due in
    // the same raise. The count staying at 0 shows that the removal holds at once, not from the
    // next raise on.
    EventManager::StartListening(
        "E", EventListener::Make(&calls, "first", [&](engine::Object*, const EventArgs&) {
            EventManager::StopListening("E", second);
        }));
    EventManager::StartListening("E", second);
    EventManager::TriggerEvent("E", nullptr);
    EXPECT_EQ(calls, 0);
}

TEST_F(EventBus, ListenersOfDestroyedObjectsAreDropped) {
    Open("Bus", BuildWithBus);
    engine::Object* other = app.scene()->CreateNode("Other");
    int calls = 0;
    // Touches nothing of its receiver, so a wrong call for a destroyed one would show up as a
    // count instead of a crash.
    auto count = [&](engine::Object*, const EventArgs&) { ++calls; };
    EventManager::StartListening("E", EventListener::Of(listener, &Listener::OnMove));
    EventManager::StartListening("E", EventListener::Make(listener, "made", count));
    EventManager::StartListening("E", EventListener::Make(other, "other", count));
    EventManager::TriggerEvent("E", nullptr);
    // One call each from "made" and "other"; OnMove counts in its own field. After the destroy
    // only "other" adds one, giving 3.
    ASSERT_EQ(calls, 2);
    ASSERT_EQ(listener->moves, 1);

    engine::Destroy(listener->node());
    app.RunFrame();  // destroys take effect at the end of the frame
    ASSERT_EQ(app.scene()->FindObjectOfType<Listener>(), nullptr);
    EventManager::TriggerEvent("E", nullptr);
    // Only the listener of the living object is called, and the dead ones are gone.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ((*EventManager::instance()->eventDictionary)["E"].listenerCount(), 1);
}

TEST_F(EventBus, WithoutABusListeningAndRaisingLogAnErrorAndStoppingIsSilent) {
    Open("NoBus", BuildWithoutBus);
    EventManager::StartListening("E", EventListener::Of(listener, &Listener::OnMove));
    EventManager::TriggerEvent("E", nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "EventManager"), 2);
    EXPECT_EQ(EventManager::instance(), nullptr);
    // Drops the two errors above, so the check below sees only what StopListening logs.
    log.Clear();
    EventManager::StopListening("E", EventListener::Of(listener, &Listener::OnMove));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(EventBus, StoppingAfterTheBusWasDestroyedNeitherSearchesNorComplains) {
    Open("Bus", BuildWithBus);
    // Fetched before the destroy and later used only as an address to compare, never followed.
    EventManager* bus = EventManager::instance();
    ASSERT_NE(bus, nullptr);
    engine::Destroy(bus->node());
    // A new bus in the scene would be found by a search; StopListening must not search.
    app.scene()->CreateNode("Late")->AddComponent<EventManager>();
    log.Clear();
    EventManager::StopListening("E", EventListener::Of(listener, &Listener::OnMove));
    EXPECT_TRUE(log.entries().empty());
    // This must come after the log check, because instance() may itself look for a bus.
    EXPECT_NE(EventManager::instance(), bus);
}

}  // namespace
}  // namespace game
