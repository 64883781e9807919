/*
 * Pushes synthetic events into SDL's own queue, or moves a virtual joystick, then runs one engine
 * frame and checks what came out the other end. Results are read from three places: a component
 * that logs application notices, the input system, and the platform's own getters. Each test
 * builds a fresh Fixture first, because its constructor empties the SDL queue, which belongs to
 * the whole process and would discard events pushed earlier. Key and button edges last one frame,
 * so each check belongs to the Frame() call just before it.
 */
#include "engine/platform/sdl_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "engine/input/input.h"

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;

namespace {

using Log = std::vector<std::string>;

// Writes down every application notice it gets.
class NoticeLog : public engine::Component {
  CS_COMPONENT(NoticeLog)
 public:
  // The handlers write through this pointer unchecked, so it must be set before any notice
  // arrives.
  explicit NoticeLog(Log* log = nullptr) : log_(log) {}
  void OnApplicationFocus(bool f) override { log_->push_back(f ? "focus true" : "focus false"); }
  void OnApplicationPause(bool p) override { log_->push_back(p ? "pause true" : "pause false"); }
  void OnApplicationQuit() override { log_->push_back("quit"); }

 private:
  Log* log_;
};

struct Fixture {
  // Declared before the engine, so it is destroyed after it and the component's pointer stays
  // valid while the engine shuts down.
  Log log;
  engine::Engine engine;
  engine::SdlPlatform* platform;
  engine::Input* input;

  Fixture() {
    // The callback captures this, so a Fixture must stay where it was built.
    engine.RegisterScene(0, "s", [this](engine::Scene& s) { s.CreateObject("o")->AddComponent<NoticeLog>(&log); });
    engine.Boot();
    platform = engine.AddSystem<engine::SdlPlatform>(engine);
    input = engine.AddSystem<engine::Input>();
    // Drops whatever SDL queued during set-up, so the first frame sees just what the test pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void Frame() { engine.Frame(0.02); }
};

// SDL numbers its windows from 1, so the default id 0 names no real window; the focus and pause
// steps rely on such events still being acted on.
void PushWindowEvent(SDL_WindowEventID what, Uint32 windowId = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.windowID = windowId;
  SDL_PushEvent(&e);
}

void PushType(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

// The key symbol stays zero, which leaves the platform just the scancode to identify the key by.
void PushKey(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  SDL_PushEvent(&e);
}

TEST(SdlPlatform, NoNoticesAtStartUpEvenWithARealWindow) {
  Fixture f;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("t", 0, 0, 320, 200, 0);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  // Creating a window makes SDL queue events of its own; several frames give them time to arrive
  // and show up in the log.
  for (int i = 0; i < 5; ++i) f.Frame();
  EXPECT_TRUE(f.log.empty()) << f.log.front();
  EXPECT_EQ(f.platform->screenWidth(), 320);
  EXPECT_EQ(f.platform->screenHeight(), 200);
  // A null argument queries the locale without changing it. Staying on "C" keeps number
  // formatting, such as the decimal point, as the program started.
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SdlPlatform, FocusAndPauseNoticesOnlyOnRealChanges) {
  struct Step {
    std::vector<Uint32> windowEvents;  // SDL_WindowEventID, or an SDL_APP_* event type
    Log expected;
  };
  // One fixture runs through all the steps, so each starts in the focus and pause state the
  // previous one left; reordering them changes what is expected.
  const Step steps[] = {
      {{SDL_WINDOWEVENT_FOCUS_GAINED}, {}},  // already focused
      {{SDL_WINDOWEVENT_FOCUS_LOST}, {"focus false"}},
      {{SDL_WINDOWEVENT_FOCUS_LOST}, {}},
      {{SDL_WINDOWEVENT_FOCUS_GAINED}, {"focus true"}},
      {{SDL_WINDOWEVENT_RESTORED}, {}},  // never minimised
      {{SDL_WINDOWEVENT_MINIMIZED}, {"pause true"}},
      {{SDL_WINDOWEVENT_MINIMIZED}, {}},
      {{SDL_WINDOWEVENT_RESTORED}, {"pause false"}},
      {{SDL_APP_WILLENTERBACKGROUND}, {"pause true"}},
      {{SDL_APP_DIDENTERFOREGROUND}, {"pause false"}},
      // Minimised and sent to the background: the pause lasts until both are over.
      {{SDL_WINDOWEVENT_MINIMIZED, SDL_APP_WILLENTERBACKGROUND}, {"pause true"}},
      {{SDL_APP_DIDENTERFOREGROUND}, {}},
      {{SDL_WINDOWEVENT_RESTORED}, {"pause false"}},
  };
  Fixture f;
  for (const Step& s : steps) {
    f.log.clear();
    for (Uint32 ev : s.windowEvents) {
      // Both kinds fit in one list because window event ids are small numbers, while the SDL_APP_*
      // types start above 0x100.
      if (ev == SDL_APP_WILLENTERBACKGROUND || ev == SDL_APP_DIDENTERFOREGROUND) PushType(ev);
      else PushWindowEvent(static_cast<SDL_WindowEventID>(ev));
    }
    f.Frame();
    EXPECT_EQ(f.log, s.expected) << "after event " << s.windowEvents.front();
  }
}

TEST(SdlPlatform, QuitEventEndsTheRunOnce) {
  Fixture f;
  f.Frame();
  EXPECT_FALSE(f.engine.quitRequested());
  PushType(SDL_QUIT);
  f.Frame();
  EXPECT_TRUE(f.engine.quitRequested());
  EXPECT_TRUE(f.engine.hasQuit());
  // Comparing the whole log also rules out a second quit notice and any focus or pause notice on
  // the way out.
  EXPECT_EQ(f.log, Log{"quit"});
}

TEST(SdlPlatform, KeysArriveWithTheirEdgesAndRepeatsAreIgnored) {
  Fixture f;
  PushKey(SDL_SCANCODE_ESCAPE, true);
  PushKey(SDL_SCANCODE_KP_ENTER, true);
  f.Frame();
  EXPECT_TRUE(f.input->GetKeyDown(Key::Escape));
  EXPECT_TRUE(f.input->GetKeyDown(Key::KeypadEnter));
  // The key is still held, so a repeat that counted as a new press would raise GetKeyDown again in
  // this frame.
  PushKey(SDL_SCANCODE_ESCAPE, true, /*repeat=*/true);
  f.Frame();
  EXPECT_FALSE(f.input->GetKeyDown(Key::Escape));
  EXPECT_TRUE(f.input->GetKey(Key::Escape));
  PushKey(SDL_SCANCODE_ESCAPE, false);
  f.Frame();
  EXPECT_TRUE(f.input->GetKeyUp(Key::Escape));
  EXPECT_FALSE(f.input->GetKey(Key::Escape));
}

TEST(SdlPlatform, MouseAndTouchArriveInPixelsWithYUp) {
  Fixture f;
  f.platform->NotifyResize(800, 600);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 100;
  e.motion.y = 0;  // SDL's top row
  SDL_PushEvent(&e);
  // Resetting the event clears the union, so no field of the previous event leaks into the next
  // one.
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 100;
  e.button.y = 0;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 1;
  // The same notch is given in both the whole and the precise field; the expected delta of 1 shows
  // it is counted once.
  e.wheel.preciseY = 1.0f;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 77;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 1.0f;  // SDL's bottom edge
  SDL_PushEvent(&e);
  f.Frame();
  // Rows are flipped within 0 to 599: SDL row 0 becomes 600 - 1 - 0 = 599.
  EXPECT_EQ(f.input->mousePosition(), engine::Vector2(100, 599));
  // SDL numbers the right button 3; the input system calls it 1.
  EXPECT_TRUE(f.input->GetMouseButtonDown(1));
  EXPECT_EQ(f.input->mouseScrollDelta(), engine::Vector2(0, 1));
  ASSERT_EQ(f.input->touchCount(), 1);
  // SDL's finger id 77 is replaced by a small index that starts at 0.
  EXPECT_EQ(f.input->touch(0).fingerId, 0);
  EXPECT_EQ(f.input->touch(0).phase, engine::TouchPhase::Began);
  // Touches arrive as fractions of the window: 0.5 * (800 - 1) = 399.5, and the bottom edge 1.0
  // flips to 0.
  EXPECT_NEAR(f.input->touch(0).position.x, 399.5f, 1e-3f);
  EXPECT_NEAR(f.input->touch(0).position.y, 0.0f, 1e-3f);
}

// A virtual SDL joystick goes the whole way a real controller does.
class VirtualPad {
 public:
  explicit VirtualPad(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    // A negative index means the attach failed; joystick_ then stays null and ok() reports it.
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
  }
  ~VirtualPad() { Detach(); }
  bool ok() const { return joystick_ != nullptr; }
  // SDL applies virtual values at its next joystick update, so a frame must run before they can be
  // read.
  void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, a, v); }
  void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
  void Detach() {
    if (!joystick_) return;
    // The instance id is read before the close invalidates the handle. It is then used to find the
    // device again, because device indices shift as joysticks come and go.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

TEST(SdlPlatform, VirtualJoystickAppearsAsAControllerAndDrivesInput) {
  Fixture f;
  ASSERT_TRUE(f.platform->initialised());
  // Declared after the fixture, so it detaches before the platform is torn down.
  VirtualPad pad("Countersteer Test Pad");
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  f.Frame();
  ASSERT_EQ(f.input->joystickNames().size(), 1u);
  EXPECT_EQ(f.input->joystickNames()[0], "Countersteer Test Pad");

  // The raw range is lopsided, yet both ends must give exactly 1 and -1; dividing -32768 by 32767
  // alone would overshoot.
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  f.Frame();
  EXPECT_EQ(f.input->GetGamepadAxis(0, GamepadAxis::LeftX), 1.0f);
  EXPECT_EQ(f.input->GetGamepadAxis(0, GamepadAxis::LeftY), -1.0f);
  EXPECT_TRUE(f.input->GetGamepadButtonDown(0, GamepadButton::A));
  f.Frame();
  EXPECT_TRUE(f.input->GetGamepadButton(0, GamepadButton::A));
  EXPECT_FALSE(f.input->GetGamepadButtonDown(0, GamepadButton::A));

  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
  f.Frame();
  EXPECT_EQ(f.input->GetGamepadAxis(0, GamepadAxis::LeftX), 0.0f);

  pad.Detach();
  f.Frame();
  // The slot stays in the list with an empty name, and the A button, still held at the detach, is
  // reported as released.
  EXPECT_EQ(f.input->joystickNames(), std::vector<std::string>{""});
  EXPECT_TRUE(f.input->GetGamepadButtonUp(0, GamepadButton::A));
  EXPECT_FALSE(f.input->IsGamepadConnected(0));
}

}  // namespace
