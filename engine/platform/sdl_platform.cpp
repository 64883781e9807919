/*
 * Drains SDL's event queue in BeginFrame and turns what it finds into calls on the Platform base
 * or into InputEvents for Input. The constructor decides which SDL subsystems run and opens the
 * accelerometers; game controllers are opened and closed later, as their device events come
 * through the pump. Pointer and touch positions change on the way from SDL's top-left origin to a
 * bottom-left one. BeginFrame pumps first, then runs the base step, then has Input apply what was
 * queued, so the events count in the same frame.
 */
#include "engine/platform/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {
namespace {

// Maps physical key positions, not the characters of a keyboard layout. The four ranges rely on
// Key listing its letters, digits 1 to 9, F1 to F12 and keypad 1 to 9 without gaps in SDL's order:
// SDL_SCANCODE_C is two past SDL_SCANCODE_A, so it gives Key::A + 2.
Key KeyFromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
  if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Keypad1) + (s - SDL_SCANCODE_KP_1));
  // SDL places both zeros after their nines, so they fall outside the ranges above and need cases
  // of their own.
  switch (s) {
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_KP_0: return Key::Keypad0;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_RETURN2: return Key::Return;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_LGUI: return Key::LeftSuper;
    case SDL_SCANCODE_RGUI: return Key::RightSuper;
    case SDL_SCANCODE_CAPSLOCK: return Key::CapsLock;
    case SDL_SCANCODE_PRINTSCREEN: return Key::PrintScreen;
    case SDL_SCANCODE_SCROLLLOCK: return Key::ScrollLock;
    case SDL_SCANCODE_PAUSE: return Key::Pause;
    case SDL_SCANCODE_APPLICATION: return Key::Menu;
    case SDL_SCANCODE_MENU: return Key::Menu;
    case SDL_SCANCODE_KP_ENTER: return Key::KeypadEnter;
    case SDL_SCANCODE_KP_PLUS: return Key::KeypadPlus;
    case SDL_SCANCODE_KP_MINUS: return Key::KeypadMinus;
    case SDL_SCANCODE_KP_MULTIPLY: return Key::KeypadMultiply;
    case SDL_SCANCODE_KP_DIVIDE: return Key::KeypadDivide;
    case SDL_SCANCODE_KP_PERIOD: return Key::KeypadPeriod;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
    case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
    case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return Key::Apostrophe;
    case SDL_SCANCODE_GRAVE: return Key::Grave;
    case SDL_SCANCODE_COMMA: return Key::Comma;
    case SDL_SCANCODE_PERIOD: return Key::Period;
    case SDL_SCANCODE_SLASH: return Key::Slash;
    default: return Key::Unknown;
  }
}

// SDL orders the buttons left, middle, right; here right is 1 and middle is 2. A button without a
// case gives -1.
int MouseButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
  }
}

// Sint16 is lopsided: -32768 / 32767 is about -1.00003, which the clamp brings back to -1.
float AxisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

// SDL reports m/s^2 with gravity pushing up; the game wants g with a flat device at (0, 0, -1).
Vector3 TiltFromSensor(const float* data) {
  // Dividing by standard gravity turns m/s^2 into g, and the minus sign turns the upward push into
  // a downward pull: (0, 0, 9.80665) becomes (0, 0, -1).
  return Vector3(data[0], data[1], data[2]) * (-1.0f / SDL_STANDARD_GRAVITY);
}

}  // namespace

struct SdlPlatform::Devices {
  std::vector<SDL_GameController*> controllers;
  std::vector<SDL_Sensor*> sensors;

  // Searches by joystick instance id, which stays with a controller while it is connected. Null
  // when that controller is not open here.
  SDL_GameController* Find(SDL_JoystickID id) const {
    for (SDL_GameController* gc : controllers)
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc)) == id) return gc;
    return nullptr;
  }
};

SdlPlatform::SdlPlatform(Engine& engine, PlatformConfig config)
    : Platform(engine, config), devices_(std::make_unique<Devices>()) {
  // Controllers keep reporting while another window (or no window) has the focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  std::uint32_t wanted = SDL_INIT_EVENTS;
  if (config.gamepads) wanted |= SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK | SDL_INIT_SENSOR;
  // The first attempt asks for everything wanted. If that fails, the second asks for events alone,
  // so a machine without working controller support still gets keyboard, mouse and window events.
  if (SDL_InitSubSystem(wanted) == 0) {
    // Holds exactly what was started: the destructor passes the same flags to SDL_QuitSubSystem,
    // and SDL counts starts against quits.
    subsystems_ = wanted;
  } else if (wanted != SDL_INIT_EVENTS && SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
    LogWarning(std::string("game controllers are not available: ") + SDL_GetError());
    subsystems_ = SDL_INIT_EVENTS;
  } else {
    LogError(std::string("SDL events could not start: ") + SDL_GetError());
    // initialised_ stays false and subsystems_ stays 0, so BeginFrame returns at once and the
    // destructor quits nothing.
    return;
  }
  initialised_ = true;
  if (subsystems_ & SDL_INIT_SENSOR) {
    for (int i = 0; i < SDL_NumSensors(); ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
        if (SDL_Sensor* s = SDL_SensorOpen(i)) devices_->sensors.push_back(s);
  }
  // Controllers already plugged in arrive as device-added events at the first pump.
}

SdlPlatform::~SdlPlatform() {
  // Handles are closed while their subsystems still run; quitting first would leave them dangling.
  for (SDL_GameController* gc : devices_->controllers) SDL_GameControllerClose(gc);
  for (SDL_Sensor* s : devices_->sensors) SDL_SensorClose(s);
  if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

void SdlPlatform::BeginFrame() {
  if (!initialised_) return;
  PumpEvents();
  // No event has reported a size yet, so the window is asked directly. The video check is there
  // because this class starts SDL's events without its video.
  if (screenWidth() == 0 && SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) window = SDL_GetKeyboardFocus();
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    if (w > 0 && h > 0) NotifyResize(w, h);
  }
  // Runs after the pump, so a size learnt above is already stored when the base brings Input up to
  // date.
  Platform::BeginFrame();
  // The input may have opened its frame before us; then the events join this frame.
  if (Input* input = engine().GetSystem<Input>()) input->ApplyQueued();
}

void SdlPlatform::PumpEvents() {
  Input* input = engine().GetSystem<Input>();
  // Without an Input the queue is still drained for the window and quit notices, and input events
  // are dropped.
  auto push = [input](InputEvent e) {
    if (input) input->Push(std::move(e));
  };
  // Falls back to the last reported screen height when the id matches no window or the window
  // gives no height.
  auto windowHeight = [this](Uint32 windowId) {
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
    return h > 0 ? h : screenHeight();
  };
  auto windowWidth = [this](Uint32 windowId) {
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
    return w > 0 ? w : screenWidth();
  };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        engine().RequestQuit();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetInBackground(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetInBackground(false);
        break;
      case SDL_WINDOWEVENT:
        // Until a size is known, any window event prompts a direct query. SIZE_CHANGED is left out
        // because it brings its own size in data1 and data2.
        if (screenWidth() == 0 && e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) {
          int w = 0, h = 0;
          if (SDL_Window* window = SDL_GetWindowFromID(e.window.windowID)) SDL_GetWindowSize(window, &w, &h);
          if (w > 0 && h > 0) NotifyResize(w, h);
        }
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocused(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: SetFocused(false); break;
          case SDL_WINDOWEVENT_MINIMIZED: SetMinimised(true); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED: SetMinimised(false); break;
          // SDL sends SIZE_CHANGED for changes made by the program as well as by the user, while
          // RESIZED covers only the latter, so handling this one is enough.
          case SDL_WINDOWEVENT_SIZE_CHANGED: NotifyResize(e.window.data1, e.window.data2); break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Auto-repeat is skipped; otherwise a held key would look like a series of new presses.
        if (!e.key.repeat) push(KeyEvent{KeyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN});
        break;
      case SDL_TEXTINPUT:
        push(TextEvent{std::string(e.text.text)});
        break;
      case SDL_MOUSEMOTION: {
        const int h = windowHeight(e.motion.windowID);
        // SDL counts y down from the top edge. In a window 720 high, y = 0 becomes 719 and y = 719
        // becomes 0.
        push(MouseMoveEvent{Vector2(static_cast<float>(e.motion.x), static_cast<float>(h - 1 - e.motion.y))});
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int h = windowHeight(e.button.windowID);
        // The move goes first, so the press or release that follows takes effect at the place
        // where it happened.
        push(MouseMoveEvent{Vector2(static_cast<float>(e.button.x), static_cast<float>(h - 1 - e.button.y))});
        push(MouseButtonEvent{MouseButtonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN});
        break;
      }
      case SDL_MOUSEWHEEL: {
        // With reversed ("natural") scrolling SDL reports flipped signs; multiplying by -1
        // restores the usual direction.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        push(MouseWheelEvent{Vector2(e.wheel.preciseX, e.wheel.preciseY) * flip});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions are fractions from 0 to 1, so they scale by the size minus one: x = 1.0
        // in a window 1280 wide gives 1279. The max keeps an unknown size of 0 from becoming -1.
        const float w = static_cast<float>(std::max(windowWidth(e.tfinger.windowID) - 1, 0));
        const float h = static_cast<float>(std::max(windowHeight(e.tfinger.windowID) - 1, 0));
        const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                 : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                          : TouchPhase::Moved;
        push(TouchEvent{static_cast<std::int64_t>(e.tfinger.fingerId), phase,
                        Vector2(e.tfinger.x * w, (1.0f - e.tfinger.y) * h)});
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: {
        // In this event "which" is a device index, while in the removed, axis and button events it
        // is the instance id. Mixing the two would find the wrong controller.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
        SDL_GameController* gc = devices_->Find(id);
        // A repeated added event finds the open handle, so the list never holds the same
        // controller twice; the connected notice is still sent.
        if (!gc) {
          gc = SDL_GameControllerOpen(e.cdevice.which);
          if (!gc) {
            LogWarning(std::string("a game controller could not be opened: ") + SDL_GetError());
            break;
          }
          devices_->controllers.push_back(gc);
          // SDL leaves a controller's sensors off until they are enabled, and sends no sensor
          // updates before that.
          if (SDL_GameControllerHasSensor(gc, SDL_SENSOR_ACCEL))
            SDL_GameControllerSetSensorEnabled(gc, SDL_SENSOR_ACCEL, SDL_TRUE);
        }
        const char* name = SDL_GameControllerName(gc);
        push(GamepadConnectedEvent{SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc)),
                                   name ? name : "game controller"});
        break;
      }
      case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* gc = devices_->Find(e.cdevice.which)) {
          // The handle leaves the list before it is closed, because Find reads through the stored
          // handles.
          std::erase(devices_->controllers, gc);
          SDL_GameControllerClose(gc);
        }
        push(GamepadDisconnectedEvent{e.cdevice.which});
        break;
      case SDL_CONTROLLERAXISMOTION:
        // The cast relies on GamepadAxis being numbered like SDL's axes; the bound drops values
        // past the enum's count.
        if (e.caxis.axis < kGamepadAxisCount)
          push(GamepadAxisEvent{e.caxis.which, static_cast<GamepadAxis>(e.caxis.axis), AxisValue(e.caxis.value)});
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button < kGamepadButtonCount)
          push(GamepadButtonEvent{e.cbutton.which, static_cast<GamepadButton>(e.cbutton.button),
                                  e.type == SDL_CONTROLLERBUTTONDOWN});
        break;
      case SDL_CONTROLLERSENSORUPDATE:
        if (e.csensor.sensor == SDL_SENSOR_ACCEL) push(TiltEvent{TiltFromSensor(e.csensor.data)});
        break;
      case SDL_SENSORUPDATE:
        // No type check is needed, since the constructor opens accelerometers only.
        push(TiltEvent{TiltFromSensor(e.sensor.data)});
        break;
      default:
        break;
    }
  }
}

}  // namespace engine
