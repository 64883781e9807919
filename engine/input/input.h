#pragma once
// Input: one snapshot of keyboard, mouse, touches, tilt, controllers and typed text per frame.
// Events are queued (by the platform from SDL, or by tests with Push) and applied at the start of
// the frame, so every physics step and update of a frame reads the same state.
#include <array>
#include <bitset>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/axis_table.h"
#include "engine/input/input_events.h"
#include "engine/input/keys.h"
#include "engine/math/types.h"

namespace engine {

// One finger on the screen.
struct Touch {
  int fingerId = -1;            // small and stable while the finger is down; reused after it lifts
  Vector2 position{0.0f};       // pixels, y up
  Vector2 deltaPosition{0.0f};  // movement since the previous frame
  TouchPhase phase = TouchPhase::Stationary;
};

// Where the tilt vector comes from. Auto: a sensor once one has reported, else the mouse.
enum class TiltSource : std::uint8_t { Auto, Sensor, Mouse, Keys, None };

class Input : public EngineSystem {
 public:
  Input() = default;

  // --- Feeding -------------------------------------------------------------
  void Push(InputEvent event);  // takes effect at the next frame start
  void BeginFrame() override;  // new frame: last frame's edges cleared, queued events applied
  void EndFrame() override { frameOpen_ = false; }
  // Applies events queued after this frame began (the platform pumps in the same phase).
  void ApplyQueued();
  void SetScreenSize(int width, int height);  // pixels; used by the mouse tilt stand-in
  Vector2 screenSize() const { return screen_; }

  // --- Keyboard ----------------------------------------------------------
  bool GetKey(Key key) const;      // held
  bool GetKeyDown(Key key) const;  // went down this frame
  bool GetKeyUp(Key key) const;    // came up this frame
  bool anyKey() const { return keysDown_.any(); }
  bool anyKeyDown() const { return keysPressed_.any(); }
  const std::string& inputString() const { return text_; }  // typed this frame, UTF-8

  // --- Mouse ---------------------------------------------------------------
  bool mousePresent() const { return mousePresent_; }
  void SetMousePresent(bool present) { mousePresent_ = present; }
  Vector2 mousePosition() const { return mousePosition_; }  // pixels, y up
  Vector2 mouseDelta() const { return mousePosition_ - mouseAtFrameStart_; }
  Vector2 mouseScrollDelta() const { return wheel_; }  // lines this frame, y up positive
  bool GetMouseButton(int button) const;      // 0 left, 1 right, 2 middle; false out of range
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;

  // --- Touch ----------------------------------------------------------------
  int touchCount() const { return static_cast<int>(touches_.size()); }
  Touch touch(int index) const;  // a default Touch (fingerId -1) out of range
  const std::vector<Touch>& touches() const { return touches_; }

  // --- Tilt -----------------------------------------------------------------
  Vector3 acceleration() const;  // in g
  TiltSource tiltSource() const { return tiltSource_; }
  void SetTiltSource(TiltSource source) { tiltSource_ = source; }
  void SetTiltKeys(Key left, Key right) { tiltLeft_ = left, tiltRight_ = right; }

  // --- Game controllers ------------------------------------------------------
  // One entry per slot ever used, in slot order; a free slot is the empty string.
  std::vector<std::string> joystickNames() const;
  int gamepadSlots() const { return static_cast<int>(pads_.size()); }
  bool IsGamepadConnected(int slot) const;
  float GetGamepadAxis(int slot, GamepadAxis axis) const;  // after the dead zone; 0 for a free slot
  bool GetGamepadButton(int slot, GamepadButton button) const;
  bool GetGamepadButtonDown(int slot, GamepadButton button) const;
  bool GetGamepadButtonUp(int slot, GamepadButton button) const;
  // Below the dead zone an axis reads 0; above, the rest is stretched so full deflection reads 1.
  void SetDeadZones(float stick, float trigger);

  // --- Named inputs --------------------------------------------------------------
  bool LoadAxisTable(std::string_view json);  // false (and logged) leaves the old table
  void SetAxisTable(std::vector<AxisBinding> axes) { axes_ = std::move(axes); }
  const std::vector<AxisBinding>& axisTable() const { return axes_; }
  float GetAxisRaw(std::string_view name) const;  // 0 for an unknown name (logged once)
  float GetAxis(std::string_view name) const { return GetAxisRaw(name); }  // no smoothing
  bool GetButton(std::string_view name) const;      // a bound key or button is held
  bool GetButtonDown(std::string_view name) const;  // a bound key or button went down (never a stick)
  bool GetButtonUp(std::string_view name) const;
  bool HasAxis(std::string_view name) const;

 private:
  struct Pad {
    bool connected = false;
    std::int64_t device = 0;
    std::string name;
    std::array<float, kGamepadAxisCount> axes{};  // raw
    std::bitset<kGamepadButtonCount> down, pressed, released;
  };
  struct TouchState {
    std::int64_t id = 0;
    Touch touch;
    Vector2 positionAtFrameStart{0.0f};
    bool pendingEnd = false;  // lifted in the frame it began: reported ended one frame later
    TouchPhase endPhase = TouchPhase::Ended;
  };

  void NewFrame();
  void Apply(const InputEvent& event);
  void ApplyKey(const KeyEvent& e);
  void ApplyTouch(const TouchEvent& e);
  void ApplyText(const std::string& text);
  Pad* PadFor(std::int64_t device);
  void RebuildTouchList();
  const Pad* PadAt(int slot) const;
  float Shape(GamepadAxis axis, float raw) const;
  float PadAxis(const AxisBinding& b, GamepadAxis axis) const;
  template <class F>
  bool AnyPad(const AxisBinding& b, F&& test) const;
  bool Known(std::string_view name) const;
  using KeyQuery = bool (Input::*)(Key) const;
  using MouseQuery = bool (Input::*)(int) const;
  using PadQuery = bool (Input::*)(int, GamepadButton) const;
  bool AnyBound(std::string_view name, KeyQuery key, MouseQuery mouse, PadQuery pad) const;

  std::vector<InputEvent> queue_;
  bool frameOpen_ = false;
  Vector2 screen_{0.0f};

  std::bitset<kKeyCount> keysDown_, keysPressed_, keysReleased_;
  std::string text_;

  bool mousePresent_ = true;
  Vector2 mousePosition_{0.0f}, mouseAtFrameStart_{0.0f}, wheel_{0.0f};
  std::bitset<kMouseButtonCount> mouseDown_, mousePressed_, mouseReleased_;

  std::vector<TouchState> touchStates_;
  std::vector<Touch> touches_;

  TiltSource tiltSource_ = TiltSource::Auto;
  Key tiltLeft_ = Key::Left, tiltRight_ = Key::Right;
  bool sensorSeen_ = false;
  Vector3 sensorAcceleration_{0.0f};

  std::vector<Pad> pads_;
  float stickDeadZone_ = 0.2f, triggerDeadZone_ = 0.05f;

  std::vector<AxisBinding> axes_;
  mutable std::set<std::string, std::less<>> unknownLogged_;
};

}  // namespace engine
