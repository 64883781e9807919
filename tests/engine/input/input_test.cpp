/*
 * Checks Input as one snapshot per frame: Push queues events, BeginFrame takes them in, and
 * queries read the result until the next frame. Most tests drive an Input by hand through the
 * Frame helper, covering keys, mouse, touch, tilt, gamepads and text. The last one adds it to an
 * engine as a system, to see that the physics steps of a frame all read the same state.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

// Pushes the events, then starts a frame.
template <class... E>
void Frame(Input& in, E... events) {
  // The frame opened below stays open when this returns, so queries read its state; the next call
  // ends it.
  in.EndFrame();
  (in.Push(events), ...);
  in.BeginFrame();
}

TEST(Input, KeyEdgesLastExactlyOneFrame) {
  struct Row {
    bool held, down, up;
  };
  Input in;
  auto state = [&](Key k) { return Row{in.GetKey(k), in.GetKeyDown(k), in.GetKeyUp(k)}; };
  auto expect = [&](Row r, const char* when) {
    const Row got = state(Key::Space);
    EXPECT_EQ(got.held, r.held) << when;
    EXPECT_EQ(got.down, r.down) << when;
    EXPECT_EQ(got.up, r.up) << when;
  };
  Frame(in, engine::KeyEvent{Key::Space, true});
  expect({true, true, false}, "pressed");
  Frame(in, engine::KeyEvent{Key::Space, true});  // auto-repeat
  expect({true, false, false}, "held");
  Frame(in, engine::KeyEvent{Key::Space, false});
  expect({false, false, true}, "released");
  Frame(in);
  expect({false, false, false}, "idle");
  Frame(in, engine::KeyEvent{Key::Space, true}, engine::KeyEvent{Key::Space, false});
  // Held is the state after the last event, while down and up tell whether an edge fell within the
  // frame. A quick tap therefore reads as not held, yet both pressed and released.
  expect({false, true, true}, "tapped within one frame");
  EXPECT_FALSE(in.GetKey(Key::Escape));
  // A value outside the key range reads as not held.
  EXPECT_FALSE(in.GetKey(static_cast<Key>(9999)));
}

TEST(Input, EventsPushedDuringAFrameWaitForTheNextOne) {
  Input in;
  Frame(in);
  in.Push(engine::KeyEvent{Key::Return, true});
  EXPECT_FALSE(in.GetKey(Key::Return));
  Frame(in);
  EXPECT_TRUE(in.GetKeyDown(Key::Return));
}

TEST(Input, LateEventsJoinTheOpenFrameOnlyWhenApplied) {
  Input in;
  // Opens a frame with nothing queued, so the key can only get into it through ApplyQueued.
  in.BeginFrame();
  in.Push(engine::KeyEvent{Key::A, true});
  in.ApplyQueued();  // the platform pumped after the input opened the frame
  EXPECT_TRUE(in.GetKeyDown(Key::A));
  in.EndFrame();
  in.Push(engine::KeyEvent{Key::B, true});
  in.ApplyQueued();  // between frames: kept for the next one, so its edge is not lost
  EXPECT_FALSE(in.GetKey(Key::B));
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown(Key::B));
}

TEST(Input, MousePositionMovementButtonsAndWheel) {
  Input in;
  Frame(in, engine::MouseMoveEvent{{10, 20}});
  Frame(in, engine::MouseMoveEvent{{15, 18}}, engine::MouseMoveEvent{{40, 10}}, engine::MouseButtonEvent{0, true},
        engine::MouseWheelEvent{{0, 1}}, engine::MouseWheelEvent{{0, 2}});
  EXPECT_EQ(in.mousePosition(), Vector2(40, 10));
  // The delta runs from where the last frame ended to the final position: (40, 10) - (10, 20) =
  // (30, -10). The stop at (15, 18) leaves no trace.
  EXPECT_EQ(in.mouseDelta(), Vector2(30, -10));
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButton(0));
  // Wheel events within a frame add up, here 1 + 2.
  EXPECT_EQ(in.mouseScrollDelta(), Vector2(0, 3));
  Frame(in, engine::MouseButtonEvent{0, false}, engine::MouseButtonEvent{7, true});
  EXPECT_EQ(in.mouseDelta(), Vector2(0, 0));
  EXPECT_EQ(in.mouseScrollDelta(), Vector2(0, 0));
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_FALSE(in.GetMouseButton(0));
  // Button numbers outside the supported range read false, even though a press of 7 was pushed in
  // this frame.
  EXPECT_FALSE(in.GetMouseButton(7));
  EXPECT_FALSE(in.GetMouseButton(-1));
}

TEST(Input, TouchPhasesAcrossFrames) {
  Input in;
  // 500 is the id from the platform. Queries list touches by index and give each a small finger id
  // of its own, starting at 0.
  Frame(in, engine::TouchEvent{500, TouchPhase::Began, {100, 100}});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.touch(0).fingerId, 0);

  Frame(in, engine::TouchEvent{500, TouchPhase::Moved, {150, 100}}, engine::TouchEvent{500, TouchPhase::Moved, {200, 90}});
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.touch(0).position, Vector2(200, 90));
  // Both moves count as one: from (100, 100) at the last frame to (200, 90) now.
  EXPECT_EQ(in.touch(0).deltaPosition, Vector2(100, -10));

  Frame(in, engine::TouchEvent{501, TouchPhase::Began, {10, 10}});
  ASSERT_EQ(in.touchCount(), 2);
  // No event came for this finger in the frame, so it stays listed with phase Stationary and no
  // movement.
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(in.touch(0).deltaPosition, Vector2(0, 0));
  EXPECT_EQ(in.touch(1).fingerId, 1);

  Frame(in, engine::TouchEvent{500, TouchPhase::Ended, {210, 90}}, engine::TouchEvent{501, TouchPhase::Cancelled, {10, 10}});
  ASSERT_EQ(in.touchCount(), 2);  // listed in their last frame
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  // The end event's position still counts as movement: (210, 90) - (200, 90) = (10, 0).
  EXPECT_EQ(in.touch(0).deltaPosition, Vector2(10, 0));
  EXPECT_EQ(in.touch(1).phase, TouchPhase::Cancelled);

  Frame(in, engine::TouchEvent{502, TouchPhase::Began, {1, 1}});
  // The two finished touches are gone by now, which frees both of their ids for the new one.
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).fingerId, 0);  // the lowest free id again
  // An index past the end gives a touch with finger id -1, so a caller can tell it from a real
  // one.
  EXPECT_EQ(in.touch(5).fingerId, -1);
}

TEST(Input, ATapWithinOneFrameStillShowsItsBeginning) {
  Input in;
  Frame(in, engine::TouchEvent{9, TouchPhase::Began, {5, 5}}, engine::TouchEvent{9, TouchPhase::Ended, {6, 5}});
  ASSERT_EQ(in.touchCount(), 1);
  // A touch shows one phase per frame, so the end is held back until the next one. Code that waits
  // for Began still sees the tap, at the cost of the touch lasting two frames.
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  Frame(in);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  Frame(in);
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, StrayTouchEventsAreIgnored) {
  Input in;
  // The first two events have no Began before them, and the third begins at a position that is not
  // a number. None of them may create a touch.
  Frame(in, engine::TouchEvent{1, TouchPhase::Moved, {1, 1}}, engine::TouchEvent{2, TouchPhase::Ended, {1, 1}},
        engine::TouchEvent{3, TouchPhase::Began, {NAN, 1}});
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, TiltFromSensorOrStandIns) {
  Input in;
  in.SetScreenSize(1000, 500);
  // On a screen 1000 wide, 750 is halfway from the centre to the right edge: (750 - 500) / 500 =
  // 0.5. The other components make up the rest of a vector of length 1.
  Frame(in, engine::MouseMoveEvent{{750, 100}});
  EXPECT_NEAR(in.acceleration().x, 0.5f, 1e-6f);  // no sensor yet: the mouse stands in
  EXPECT_NEAR(glm::length(in.acceleration()), 1.0f, 1e-6f);

  in.SetTiltSource(engine::TiltSource::Keys);
  Frame(in, engine::KeyEvent{Key::Left, true});
  EXPECT_EQ(in.acceleration(), Vector3(-1, 0, 0));

  in.SetTiltSource(engine::TiltSource::Auto);
  // Once a sensor reading has arrived, Auto uses it in place of the mouse. It is passed on as it
  // came, not brought to length 1.
  Frame(in, engine::TiltEvent{{0.25f, -0.5f, -0.8f}});
  EXPECT_EQ(in.acceleration(), Vector3(0.25f, -0.5f, -0.8f));
  Frame(in);
  EXPECT_EQ(in.acceleration(), Vector3(0.25f, -0.5f, -0.8f));  // the last reading holds

  in.SetTiltSource(engine::TiltSource::None);
  // No frame was run since the change, so a new source takes effect at once.
  EXPECT_EQ(in.acceleration(), Vector3(0, 0, 0));
}

TEST(Input, GamepadAxesAreClampedWithADeadZone) {
  struct Case {
    GamepadAxis axis;
    float raw, read;
  };
  // Sticks keep their sign, ignore small values and stretch the rest: (0.6 - 0.2) / 0.8 = 0.5.
  // Values past 1 are clamped and NaN reads 0. A trigger has no negative side, so -1 reads 0 as
  // well.
  const Case cases[] = {
      {GamepadAxis::LeftX, 0.0f, 0.0f},   {GamepadAxis::LeftX, 0.15f, 0.0f},  {GamepadAxis::LeftX, 0.6f, 0.5f},
      {GamepadAxis::LeftX, 1.0f, 1.0f},   {GamepadAxis::LeftX, -1.0f, -1.0f}, {GamepadAxis::LeftY, 3.0f, 1.0f},
      {GamepadAxis::RightY, NAN, 0.0f},   {GamepadAxis::LeftTrigger, 1.0f, 1.0f},
      {GamepadAxis::RightTrigger, 0.02f, 0.0f}, {GamepadAxis::RightTrigger, -1.0f, 0.0f},
  };
  Input in;
  Frame(in, engine::GamepadConnectedEvent{42, "Pad"});
  // The rows share one Input, so axes set by earlier rows keep their values; each row reads back
  // just the axis it has set.
  for (const Case& c : cases) {
    Frame(in, engine::GamepadAxisEvent{42, c.axis, c.raw});
    EXPECT_FLOAT_EQ(in.GetGamepadAxis(0, c.axis), c.read) << "raw " << c.raw;
  }
  // A slot with no pad reads 0.
  EXPECT_EQ(in.GetGamepadAxis(1, GamepadAxis::LeftX), 0.0f);
}

TEST(Input, GamepadHotPlugKeepsSlotsAndReportsReleases) {
  Input in;
  Frame(in, engine::GamepadConnectedEvent{7, "First"}, engine::GamepadConnectedEvent{8, "Second"});
  EXPECT_EQ(in.joystickNames(), (std::vector<std::string>{"First", "Second"}));
  // No pad with id 99 is connected, so its press reaches no slot.
  Frame(in, engine::GamepadButtonEvent{7, GamepadButton::A, true}, engine::GamepadButtonEvent{99, GamepadButton::B, true});
  EXPECT_TRUE(in.GetGamepadButtonDown(0, GamepadButton::A));
  EXPECT_FALSE(in.GetGamepadButton(1, GamepadButton::B));

  Frame(in, engine::GamepadDisconnectedEvent{7});
  // The emptied slot stays in the list with an empty name, so Second keeps its index 1.
  EXPECT_EQ(in.joystickNames(), (std::vector<std::string>{"", "Second"}));
  // Unplugging releases what was held, so code waiting for the button to come up is not left
  // hanging.
  EXPECT_TRUE(in.GetGamepadButtonUp(0, GamepadButton::A));
  EXPECT_FALSE(in.GetGamepadButton(0, GamepadButton::A));

  Frame(in, engine::GamepadConnectedEvent{9, "Third"});
  // A new pad takes the free slot 0 and is not added at the end.
  EXPECT_EQ(in.joystickNames(), (std::vector<std::string>{"Third", "Second"}));
  EXPECT_FALSE(in.GetGamepadButton(0, GamepadButton::A));  // the new pad starts clean
}

TEST(Input, TextKeepsPrintableUtf8Only) {
  struct Case {
    std::string typed, kept;
  };
  // A bad sequence or control character is left out while the text around it stays: "a\tb\nc\x7F"
  // gives "abc", and the overlong form before "!" leaves just "!".
  const Case cases[] = {
      {"abc", "abc"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},             // été
      {"\xF0\x9F\x9A\x97", "\xF0\x9F\x9A\x97"},               // a four-byte code point
      {"a\tb\nc\x7F", "abc"},                                 // control characters
      {"x\xC3", "x"},                                         // cut-off sequence
      {"\xC0\xAF!", "!"},                                     // overlong form
      {"\xED\xA0\x80z", "z"},                                 // surrogate
      {"\xC2\x85y", "y"},                                     // C1 control
  };
  Input in;
  for (const Case& c : cases) {
    Frame(in, engine::TextEvent{c.typed});
    EXPECT_EQ(in.inputString(), c.kept);
  }
  Frame(in);
  // Typed text lasts one frame; it does not build up over several.
  EXPECT_EQ(in.inputString(), "");
}

// Every physics step of a frame sees the same snapshot.
class StepReader : public engine::Component {
  CS_COMPONENT(StepReader)
 public:
  explicit StepReader(std::vector<bool>* seen = nullptr) : seen_(seen) {}
  void FixedUpdate() override {
    seen_->push_back(engine().GetSystem<Input>()->GetKeyDown(Key::Space));
  }

 private:
  // Belongs to the test. It must be set by the first physics step, which uses it unchecked, and
  // must outlive the last one.
  std::vector<bool>* seen_;
};

TEST(Input, EveryPhysicsStepOfAFrameReadsTheSameSnapshot) {
  std::vector<bool> seen;
  engine::Engine e;
  // The engine opens and closes the input frames here, so the test just pushes events and calls
  // Frame.
  auto* in = e.AddSystem<Input>();
  e.RegisterScene(0, "s", [&](engine::Scene& s) { s.CreateObject("o")->AddComponent<StepReader>(&seen); });
  e.Boot();
  in->Push(engine::KeyEvent{Key::Space, true});
  e.Frame(0.1);  // several steps
  // 0.1 s holds five steps of 0.02. Asking for at least four leaves room for rounding at the
  // frame's edge, and keeps the comparison below from passing on an empty list.
  ASSERT_GE(seen.size(), 4u);
  // The press shows in every step, not just in the first.
  EXPECT_EQ(seen, std::vector<bool>(seen.size(), true));
  seen.clear();
  e.Frame(0.1);
  ASSERT_GE(seen.size(), 4u);
  // The key is still held in this second frame, but its down edge is over, so each step reads
  // false.
  EXPECT_EQ(seen, std::vector<bool>(seen.size(), false));
}

}  // namespace
