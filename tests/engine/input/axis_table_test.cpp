/*
 * Checks the named axes and buttons that Input maps from a JSON table. The fixture loads kTable
 * and connects one pad; tests then push raw device events, open a frame with the Frame helper and
 * read the mapped values. The last tests cover tables that must be refused, and the names of keys,
 * pad buttons and pad axes, which must read back to the same value.
 */
#include "engine/input/axis_table.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input.h"

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::Key;

namespace {

// Covers the kinds of binding the tests need. Some fields appear both as a single string and as a
// list, such as "padPositive": "a" and ["dpright"], so loading this table also checks that both
// forms parse.
constexpr const char* kTable = R"({"axes": [
  {"name": "Horizontal", "positive": ["right", "d"], "negative": ["left", "a"],
   "padAxis": "leftx", "padPositive": ["dpright"], "padNegative": ["dpleft"]},
  {"name": "Vertical", "positive": ["up"], "negative": ["down"], "padAxis": "lefty", "invert": true},
  {"name": "Submit", "positive": ["return", "keypad enter", "space"], "padPositive": "a"},
  {"name": "Mouse X", "mouse": "x", "sensitivity": 0.1},
  {"name": "Mouse ScrollWheel", "mouse": "wheel", "sensitivity": 0.5},
  {"name": "Fire", "mouseButtons": [0]},
  {"name": "Throttle", "padAxis": ["righttrigger"], "pad": 1}
]})";

template <class... E>
void Frame(Input& in, E... events) {
  // Closes the previous frame first, so that BeginFrame takes all the events into the new one. The
  // fold pushes them in argument order, which matters when one event depends on an earlier one.
  in.EndFrame();
  (in.Push(events), ...);
  in.BeginFrame();
}

struct Fixture {
  Input in;
  Fixture() {
    // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(in.LoadAxisTable(kTable));
    // 1 is the device id that events carry. The pad takes slot 0, and reads go by slot.
    Frame(in, engine::GamepadConnectedEvent{1, "Pad"});
  }
};

TEST(AxisTable, KeysReadExactlyPlusOrMinusOneAndCancel) {
  struct Case {
    std::vector<Key> held;
    float horizontal;
  };
  // Keys on opposite sides cancel, as Left and D give 0, but two keys on the same side do not add
  // up: Right and D stay at 1.
  const Case cases[] = {
      {{}, 0.0f}, {{Key::Right}, 1.0f}, {{Key::A}, -1.0f}, {{Key::Left, Key::D}, 0.0f}, {{Key::Right, Key::D}, 1.0f}};
  for (const Case& c : cases) {
    Fixture f;
    // The fixture's frame is still open here, so the presses wait in the queue until Frame begins
    // the next one.
    for (Key k : c.held) f.in.Push(engine::KeyEvent{k, true});
    Frame(f.in);
    EXPECT_EQ(f.in.GetAxisRaw("Horizontal"), c.horizontal) << c.held.size() << " keys";
    // GetAxis gives the full value in the very first frame, with no easing towards it.
    EXPECT_EQ(f.in.GetAxis("Horizontal"), c.horizontal);
  }
}

TEST(AxisTable, StickAfterDeadZoneAndTheLargestSourceWins) {
  Fixture f;
  Frame(f.in, engine::GamepadAxisEvent{1, GamepadAxis::LeftX, 0.6f});
  // The first 0.2 of the stick is dead and the rest is stretched to the full range: (0.6 - 0.2) /
  // 0.8 = 0.5.
  EXPECT_FLOAT_EQ(f.in.GetAxisRaw("Horizontal"), 0.5f);
  Frame(f.in, engine::KeyEvent{Key::Left, true});
  // The stick still gives 0.5, but the key's -1 is larger in size and wins outright; a sum would
  // read -0.5.
  EXPECT_EQ(f.in.GetAxisRaw("Horizontal"), -1.0f);
  Frame(f.in, engine::GamepadAxisEvent{1, GamepadAxis::LeftY, 1.0f});
  EXPECT_EQ(f.in.GetAxisRaw("Vertical"), -1.0f);  // inverted: SDL's y runs down
}

TEST(AxisTable, ButtonDownComesFromKeysAndButtonsButNeverFromAStick) {
  Fixture f;
  Frame(f.in, engine::GamepadAxisEvent{1, GamepadAxis::LeftX, 1.0f});
  EXPECT_FALSE(f.in.GetButtonDown("Horizontal"));
  EXPECT_FALSE(f.in.GetButton("Horizontal"));
  // The stick stays at full deflection, so the edge below comes from the d-pad alone. DpadLeft is
  // a negative binding: button queries take both sides of an axis.
  Frame(f.in, engine::GamepadButtonEvent{1, GamepadButton::DpadLeft, true});
  EXPECT_TRUE(f.in.GetButtonDown("Horizontal"));
  Frame(f.in);
  EXPECT_FALSE(f.in.GetButtonDown("Horizontal"));
  EXPECT_TRUE(f.in.GetButton("Horizontal"));

  Frame(f.in, engine::KeyEvent{Key::KeypadEnter, true});
  EXPECT_TRUE(f.in.GetButtonDown("Submit"));
  Frame(f.in, engine::KeyEvent{Key::KeypadEnter, false});
  EXPECT_TRUE(f.in.GetButtonUp("Submit"));
  Frame(f.in, engine::GamepadButtonEvent{1, GamepadButton::A, true}, engine::MouseButtonEvent{0, true});
  // Under padPositive, "a" in the table means the pad's A button, not the A key.
  EXPECT_TRUE(f.in.GetButtonDown("Submit"));
  EXPECT_TRUE(f.in.GetButtonDown("Fire"));
  EXPECT_EQ(f.in.GetAxisRaw("Fire"), 1.0f);
}

TEST(AxisTable, MouseAxesGiveMovementTimesSensitivityPerFrame) {
  Fixture f;
  Frame(f.in, engine::MouseMoveEvent{{100, 100}});
  Frame(f.in, engine::MouseMoveEvent{{130, 100}}, engine::MouseWheelEvent{{0, -2}});
  // The mouse moved from 100 to 130, and 30 * 0.1 = 3. The wheel gives -2 * 0.5 = -1 in the same
  // way.
  EXPECT_FLOAT_EQ(f.in.GetAxisRaw("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(f.in.GetAxisRaw("Mouse ScrollWheel"), -1.0f);
  Frame(f.in);
  EXPECT_EQ(f.in.GetAxisRaw("Mouse X"), 0.0f);
  EXPECT_EQ(f.in.GetAxisRaw("Mouse ScrollWheel"), 0.0f);
}

TEST(AxisTable, AnAxisBoundToOneSlotIgnoresTheOthers) {
  Fixture f;
  Frame(f.in, engine::GamepadAxisEvent{1, GamepadAxis::RightTrigger, 1.0f});
  EXPECT_EQ(f.in.GetAxisRaw("Throttle"), 0.0f);  // slot 0 pressed, the table reads slot 1
  // The connect event has to come first, so that id 2 already holds slot 1 when its trigger value
  // arrives.
  Frame(f.in, engine::GamepadConnectedEvent{2, "Second"}, engine::GamepadAxisEvent{2, GamepadAxis::RightTrigger, 1.0f});
  EXPECT_EQ(f.in.GetAxisRaw("Throttle"), 1.0f);
}

TEST(AxisTable, UnknownNamesReadZeroAndAreLoggedOnce) {
  int warnings = 0;
  // Installed before the fixture, so a warning raised while the table loads would be counted as
  // well.
  engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view) {
    if (level == engine::LogLevel::Warning) ++warnings;
  });
  Fixture f;
  EXPECT_EQ(f.in.GetAxisRaw("Nope"), 0.0f);
  EXPECT_FALSE(f.in.GetButton("Nope"));
  EXPECT_FALSE(f.in.GetButtonDown("Nope"));
  EXPECT_EQ(warnings, 1);
}

TEST(AxisTable, MalformedTablesAreRefusedWithAReason) {
  // Each entry breaks one rule, such as a wrong type, a missing name, an unknown key or a number
  // out of range. A refused table must also come back with no axes, so that no half-read result
  // can be used.
  const char* bad[] = {
      "not json",
      "[]",
      R"({"axes": {}})",
      R"({"axes": [{"positive": ["a"]}]})",
      R"({"axes": [{"name": "X", "positive": ["no such key"]}]})",
      R"({"axes": [{"name": "X", "padAxis": 3}]})",
      R"({"axes": [{"name": "X", "mouse": "z"}]})",
      R"({"axes": [{"name": "X", "mouseButtons": [9]}]})",
      R"({"axes": [{"name": "X", "pad": 99}]})",
      R"({"axes": [{"name": "X", "invert": "yes"}]})",
  };
  for (const char* json : bad) {
    const engine::AxisTableResult r = engine::ParseAxisTable(json);
    EXPECT_FALSE(r.ok()) << json;
    EXPECT_TRUE(r.axes.empty()) << json;
  }
  engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
  Fixture f;
  EXPECT_FALSE(f.in.LoadAxisTable("{}"));
  EXPECT_TRUE(f.in.HasAxis("Horizontal"));  // the old table stays
}

TEST(Keys, EveryKeyHasADistinctNameThatReadsBack) {
  // Reading each name back also proves the names distinct: if two keys shared one, the lookup
  // could return just one of them and the other would fail.
  for (int i = 1; i < engine::kKeyCount; ++i) {
    const auto key = static_cast<Key>(i);
    const std::string_view name = engine::KeyName(key);
    ASSERT_FALSE(name.empty()) << i;
    EXPECT_EQ(engine::KeyFromName(name), key) << name;
  }
  // Lookup ignores case, and "enter" is a second name for the same key.
  EXPECT_EQ(engine::KeyFromName("Return"), Key::Return);
  EXPECT_EQ(engine::KeyFromName("enter"), Key::Return);
  EXPECT_FALSE(engine::KeyFromName(""));
  EXPECT_EQ(engine::KeyName(static_cast<Key>(9999)), "");
  for (int i = 0; i < engine::kGamepadButtonCount; ++i) {
    const auto b = static_cast<GamepadButton>(i);
    EXPECT_EQ(engine::GamepadButtonFromName(engine::GamepadButtonName(b)), b);
  }
  for (int i = 0; i < engine::kGamepadAxisCount; ++i) {
    const auto a = static_cast<GamepadAxis>(i);
    EXPECT_EQ(engine::GamepadAxisFromName(engine::GamepadAxisName(a)), a);
  }
}

}  // namespace
