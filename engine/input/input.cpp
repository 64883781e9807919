/*
 * Turns device events into per-frame input state and answers queries on it. Push only queues;
 * BeginFrame clears the last frame's edges and then applies the queue in order, so a query made
 * between frame starts sees settled state. Held state lasts across frames, while pressed and
 * released bits, wheel, text and touch deltas belong to one frame. Controllers live in numbered
 * slots that outlast a disconnect. Named inputs store nothing per frame: they walk the axis table
 * and ask the same key, mouse and controller queries a game can call directly, so range checks and
 * dead zones hold there too.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

#include "engine/core/log.h"

namespace engine {
namespace {

// Limits slots, not connect events: a freed slot is reused, and a controller that finds all 16
// taken is ignored, as are its later events, because PadFor never finds it.
constexpr int kMaxPads = 16;

bool IsTrigger(GamepadAxis axis) { return axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger; }

// std::clamp passes NaN through, so a bad value must be stopped here, before it reaches the wheel
// sum or a stored axis.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// Appends the valid, printable code points of text to out (UTF-8 in, UTF-8 out).
void AppendPrintable(std::string_view text, std::string& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t cp = 0;
    // The lead byte's high bits give the sequence length and its low bits start the code point.
    // For C3 A9 the length is 2 and cp goes from 3 to (3 << 6) | 0x29 = 0xE9. A stray continuation
    // byte matches no case and leaves length 0, which is invalid.
    if (b0 < 0x80) length = 1, cp = b0;
    else if ((b0 & 0xE0) == 0xC0) length = 2, cp = b0 & 0x1Fu;
    else if ((b0 & 0xF0) == 0xE0) length = 3, cp = b0 & 0x0Fu;
    else if ((b0 & 0xF8) == 0xF0) length = 4, cp = b0 & 0x07u;
    // Checked before the loop so that a sequence cut off at the end of text is never read past its
    // last byte.
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      valid = (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80, for example, decodes to 0 in two bytes, below the 0x80 minimum for that length, and
    // is refused.
    valid = valid && cp >= kMinForLength[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (!valid) {
      // Only the lead byte is dropped, so in E2 41 the broken E2 goes and the 41 is still kept as
      // "A".
      ++i;  // skip one byte and look for the next sequence
      continue;
    }
    // Covers tab, newline, backspace and delete too, so inputString() never holds them; read those
    // as keys.
    const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
    if (!control) out.append(text.substr(i, length));
    i += length;
  }
}

}  // namespace

// --- Frame ---------------------------------------------------------------------------------

// Out of line: GCC 12 misreads the variant's string move when this is inlined at the caller.
void Input::Push(InputEvent event) { queue_.push_back(std::move(event)); }

// The order matters: NewFrame after ApplyQueued would wipe the edges just recorded, and
// ApplyQueued returns at once unless frameOpen_ is already set.
void Input::BeginFrame() {
  NewFrame();
  frameOpen_ = true;
  ApplyQueued();
}

// May run several times in one frame. Later calls add to the frame's edges, wheel and text, since
// only NewFrame clears them.
void Input::ApplyQueued() {
  if (!frameOpen_) return;  // the next BeginFrame applies them
  std::vector<InputEvent> events;
  // Taking the whole queue empties queue_, so each event is applied once.
  events.swap(queue_);
  for (const InputEvent& e : events) Apply(e);
  RebuildTouchList();
}

// Held keys, held buttons and raw axes are left alone here; they change only when an event says
// so.
void Input::NewFrame() {
  keysPressed_.reset();
  keysReleased_.reset();
  mousePressed_.reset();
  mouseReleased_.reset();
  wheel_ = Vector2(0.0f);
  // Taken before this frame's events are applied, so mouseDelta() spans all the moves of the
  // frame, however many there were.
  mouseAtFrameStart_ = mousePosition_;
  text_.clear();
  for (Pad& p : pads_) {
    p.pressed.reset();
    p.released.reset();
  }
  // Fingers that lifted last frame are gone; the rest rest until they move.
  std::erase_if(touchStates_, [](const TouchState& t) {
    return !t.pendingEnd && (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Cancelled);
  });
  for (TouchState& t : touchStates_) {
    t.positionAtFrameStart = t.touch.position;
    t.touch.deltaPosition = Vector2(0.0f);
    // A tap that begins and lifts within frame 1 reads Began in frame 1, Ended (or Cancelled) in
    // frame 2 from here, and is erased at the start of frame 3.
    if (t.pendingEnd) {
      t.touch.phase = t.endPhase;
      t.pendingEnd = false;
    } else {
      t.touch.phase = TouchPhase::Stationary;
    }
  }
  RebuildTouchList();
}

// Picks the branch by event type at compile time. There is no final else, so a type added to
// InputEvent compiles but is ignored until it gets a branch.
void Input::Apply(const InputEvent& event) {
  std::visit(
      [this](const auto& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, KeyEvent>) {
          ApplyKey(e);
        } else if constexpr (std::is_same_v<E, MouseMoveEvent>) {
          if (std::isfinite(e.position.x) && std::isfinite(e.position.y)) mousePosition_ = e.position;
        } else if constexpr (std::is_same_v<E, MouseButtonEvent>) {
          if (e.button < 0 || e.button >= kMouseButtonCount) return;
          const auto b = static_cast<std::size_t>(e.button);
          // Edges come only from a change of state. A press and release in the same frame set both
          // the pressed and the released bit, while the button reads as not held.
          if (e.down == mouseDown_[b]) return;
          mouseDown_[b] = e.down;
          (e.down ? mousePressed_ : mouseReleased_)[b] = true;
        } else if constexpr (std::is_same_v<E, MouseWheelEvent>) {
          wheel_ += Vector2(Finite(e.delta.x), Finite(e.delta.y));
        } else if constexpr (std::is_same_v<E, TouchEvent>) {
          ApplyTouch(e);
        } else if constexpr (std::is_same_v<E, TextEvent>) {
          AppendPrintable(e.text, text_);
        } else if constexpr (std::is_same_v<E, TiltEvent>) {
          const Vector3& a = e.acceleration;
          // One bad component drops the whole sample, so the last good vector stays in use.
          if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z)) return;
          // Stays set from the first good sample on, which moves TiltSource::Auto from the mouse
          // to the sensor.
          sensorSeen_ = true;
          sensorAcceleration_ = a;
        } else if constexpr (std::is_same_v<E, GamepadConnectedEvent>) {
          // A connect for a device that already has a slot only updates its name; its buttons and
          // axes keep their state.
          Pad* pad = PadFor(e.device);
          if (!pad) {
            // The lowest free slot is reused and pads_ never shrinks, so other controllers keep
            // their numbers. With slots 0 and 1 in use, unplugging 0 gives the next new controller
            // slot 0.
            auto free = std::find_if(pads_.begin(), pads_.end(), [](const Pad& p) { return !p.connected; });
            if (free == pads_.end()) {
              if (pads_.size() >= kMaxPads) return;
              free = pads_.insert(pads_.end(), Pad{});
            }
            *free = Pad{};
            free->connected = true;
            free->device = e.device;
            // Taken only after the insert, which may move the whole vector.
            pad = &*free;
          }
          pad->name = e.name;
        } else if constexpr (std::is_same_v<E, GamepadDisconnectedEvent>) {
          if (Pad* pad = PadFor(e.device)) {
            // Held buttons turn into releases before down is cleared, so nothing stays stuck. The
            // released bits last until the next NewFrame.
            pad->released |= pad->down;
            pad->down.reset();
            pad->axes.fill(0.0f);
            pad->connected = false;
            pad->name.clear();
          }
        } else if constexpr (std::is_same_v<E, GamepadAxisEvent>) {
          const auto a = static_cast<std::size_t>(e.axis);
          // The raw value is kept and the dead zone applied on reading, so SetDeadZones acts on
          // the current stick position at once.
          if (Pad* pad = PadFor(e.device); pad && a < pad->axes.size()) pad->axes[a] = Finite(e.value);
        } else if constexpr (std::is_same_v<E, GamepadButtonEvent>) {
          const auto b = static_cast<std::size_t>(e.button);
          Pad* pad = PadFor(e.device);
          if (!pad || b >= static_cast<std::size_t>(kGamepadButtonCount) || pad->down[b] == e.down) return;
          pad->down[b] = e.down;
          (e.down ? pad->pressed : pad->released)[b] = true;
        }
      },
      event);
}

void Input::ApplyKey(const KeyEvent& e) {
  const auto k = static_cast<std::size_t>(e.key);
  // Key::Unknown has a bit of its own in the set, and setting it would make anyKey() true. The
  // range test must come before the bit is read.
  if (e.key == Key::Unknown || k >= static_cast<std::size_t>(kKeyCount) || keysDown_[k] == e.down) return;
  keysDown_[k] = e.down;
  (e.down ? keysPressed_ : keysReleased_)[k] = true;
}

void Input::ApplyTouch(const TouchEvent& e) {
  if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) return;
  // A lifted finger stays listed until the next NewFrame. Skipping it lets a device reuse the id
  // at once: the new touch gets its own entry.
  auto it = std::find_if(touchStates_.begin(), touchStates_.end(), [&](const TouchState& t) {
    return t.id == e.id && t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Cancelled;
  });
  if (e.phase == TouchPhase::Began) {
    if (it != touchStates_.end()) return;  // already down: a repeated begin changes nothing
    // Takes the smallest number no listed touch holds, lifted ones included: with 0 and 2 in the
    // list, the new finger gets 1.
    int fingerId = 0;
    while (std::any_of(touchStates_.begin(), touchStates_.end(),
                       [&](const TouchState& t) { return t.touch.fingerId == fingerId; }))
      ++fingerId;
    TouchState t;
    t.id = e.id;
    t.touch = Touch{fingerId, e.position, Vector2(0.0f), TouchPhase::Began};
    t.positionAtFrameStart = e.position;
    touchStates_.push_back(t);
    return;
  }
  if (it == touchStates_.end() || it->pendingEnd) return;  // a finger we never saw go down
  Touch& touch = it->touch;
  touch.position = e.position;
  if (touch.phase == TouchPhase::Began) {
    // Began is reported for one whole frame, so readers always see the press.
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) {
      it->pendingEnd = true;
      it->endPhase = e.phase;
    }
    // The position is already updated but the delta stays zero, and NewFrame then measures from
    // the new position, so movement in the first frame is never reported as a delta.
    return;
  }
  // Measured from the frame's start, not from the last event, so moves add up: from x = 10 to 14
  // and then 20 gives a delta of 10.
  touch.deltaPosition = touch.position - it->positionAtFrameStart;
  if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled)
    touch.phase = e.phase;
}

void Input::RebuildTouchList() {
  touches_.clear();
  for (const TouchState& t : touchStates_) touches_.push_back(t.touch);
}

void Input::SetScreenSize(int width, int height) {
  screen_ = Vector2(static_cast<float>(std::max(width, 0)), static_cast<float>(std::max(height, 0)));
}

// --- Keyboard and mouse -----------------------------------------------------------------------

bool Input::GetKey(Key key) const {
  // The enum's underlying type is unsigned, so one upper bound covers every bad value.
  const auto k = static_cast<std::size_t>(key);
  return k < static_cast<std::size_t>(kKeyCount) && keysDown_[k];
}
bool Input::GetKeyDown(Key key) const {
  const auto k = static_cast<std::size_t>(key);
  return k < static_cast<std::size_t>(kKeyCount) && keysPressed_[k];
}
bool Input::GetKeyUp(Key key) const {
  const auto k = static_cast<std::size_t>(key);
  return k < static_cast<std::size_t>(kKeyCount) && keysReleased_[k];
}

bool Input::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtonCount && mouseDown_[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtonCount && mousePressed_[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtonCount && mouseReleased_[static_cast<std::size_t>(button)];
}

Touch Input::touch(int index) const {
  if (index < 0 || index >= touchCount()) return Touch{};
  return touches_[static_cast<std::size_t>(index)];
}

// --- Tilt ---------------------------------------------------------------------------------------

Vector3 Input::acceleration() const {
  TiltSource source = tiltSource_;
  // After this line source is never Auto, so the default case below is reached for None.
  if (source == TiltSource::Auto) source = sensorSeen_ ? TiltSource::Sensor : TiltSource::Mouse;
  float x = 0.0f;
  switch (source) {
    case TiltSource::Sensor:
      return sensorAcceleration_;
    case TiltSource::Mouse:
      // The width test also guards the division below. The result here is a zero vector, not the
      // (0, 0, -1) of a level device.
      if (!mousePresent_ || screen_.x <= 0.0f) return Vector3(0.0f);
      // Maps the window's width to -1..1: in a window 800 wide, a pointer at 600 gives x = 0.5,
      // and the returned vector is about (0.5, 0, -0.87), of length 1.
      x = std::clamp(2.0f * mousePosition_.x / screen_.x - 1.0f, -1.0f, 1.0f);
      break;
    case TiltSource::Keys:
      x = (GetKey(tiltRight_) ? 1.0f : 0.0f) - (GetKey(tiltLeft_) ? 1.0f : 0.0f);
      break;
    default:
      return Vector3(0.0f);
  }
  // The vector of a device lying flat and rolled until gravity's sideways part is x.
  return Vector3(x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x)));
}

// --- Game controllers ------------------------------------------------------------------------

Input::Pad* Input::PadFor(std::int64_t device) {
  // A freed slot keeps its old device id, so connected must be tested as well. The pointer is good
  // only until pads_ grows.
  for (Pad& p : pads_)
    if (p.connected && p.device == device) return &p;
  return nullptr;
}

const Input::Pad* Input::PadAt(int slot) const {
  if (slot < 0 || slot >= gamepadSlots()) return nullptr;
  const Pad& p = pads_[static_cast<std::size_t>(slot)];
  return p.connected ? &p : nullptr;
}

std::vector<std::string> Input::joystickNames() const {
  std::vector<std::string> names;
  // Free slots are not skipped, so an index into the result is a slot number.
  for (const Pad& p : pads_) names.push_back(p.connected ? p.name : std::string());
  return names;
}

bool Input::IsGamepadConnected(int slot) const { return PadAt(slot) != nullptr; }

void Input::SetDeadZones(float stick, float trigger) {
  // The 0.95 limit keeps the divisor 1 - dz in Shape well above zero. A value that is not finite
  // falls back to the default.
  auto sane = [](float v, float fallback) { return std::isfinite(v) ? std::clamp(v, 0.0f, 0.95f) : fallback; };
  stickDeadZone_ = sane(stick, 0.2f);
  triggerDeadZone_ = sane(trigger, 0.05f);
}

float Input::Shape(GamepadAxis axis, float raw) const {
  const bool trigger = IsTrigger(axis);
  const float v = std::clamp(raw, trigger ? 0.0f : -1.0f, 1.0f);
  const float dz = trigger ? triggerDeadZone_ : stickDeadZone_;
  const float magnitude = std::fabs(v);
  if (magnitude <= dz) return 0.0f;
  // Stretches what lies beyond the dead zone over 0..1, so the reading starts from 0 without a
  // jump: with a dead zone of 0.2, a raw 0.6 gives 0.4 / 0.8 = 0.5, and -0.6 gives -0.5.
  const float shaped = std::min((magnitude - dz) / (1.0f - dz), 1.0f);
  return v < 0.0f ? -shaped : shaped;
}

float Input::GetGamepadAxis(int slot, GamepadAxis axis) const {
  const Pad* p = PadAt(slot);
  const auto a = static_cast<std::size_t>(axis);
  if (!p || a >= p->axes.size()) return 0.0f;
  return Shape(axis, p->axes[a]);
}

bool Input::GetGamepadButton(int slot, GamepadButton button) const {
  const Pad* p = PadAt(slot);
  const auto b = static_cast<std::size_t>(button);
  return p && b < static_cast<std::size_t>(kGamepadButtonCount) && p->down[b];
}
bool Input::GetGamepadButtonDown(int slot, GamepadButton button) const {
  const Pad* p = PadAt(slot);
  const auto b = static_cast<std::size_t>(button);
  return p && b < static_cast<std::size_t>(kGamepadButtonCount) && p->pressed[b];
}
bool Input::GetGamepadButtonUp(int slot, GamepadButton button) const {
  const auto b = static_cast<std::size_t>(button);
  // Checks the range itself because PadAt returns null for a disconnected slot.
  if (slot < 0 || slot >= gamepadSlots() || b >= static_cast<std::size_t>(kGamepadButtonCount)) return false;
  // A controller pulled out while a button was held still reports the release in that frame.
  return pads_[static_cast<std::size_t>(slot)].released[b];
}

// --- Named inputs ---------------------------------------------------------------------------

bool Input::LoadAxisTable(std::string_view json) {
  // Parsed into a separate result, so a failed load leaves axes_ untouched.
  AxisTableResult result = ParseAxisTable(json);
  if (!result.ok()) {
    LogError(result.error);
    return false;
  }
  axes_ = std::move(result.axes);
  // A name still missing from the new table is then warned about once more.
  unknownLogged_.clear();
  return true;
}

bool Input::HasAxis(std::string_view name) const {
  return std::any_of(axes_.begin(), axes_.end(), [&](const AxisBinding& b) { return b.name == name; });
}

bool Input::Known(std::string_view name) const {
  if (HasAxis(name)) return true;
  // The set's std::less<> compares string views directly, so repeated queries for a missing name
  // build no string.
  if (unknownLogged_.find(name) == unknownLogged_.end()) {
    unknownLogged_.emplace(name);
    LogWarning("input: no axis or button named \"" + std::string(name) + "\"");
  }
  return false;
}

// Calls test with connected slots only: the binding's own slot, or each in turn until test returns
// true. A test that returns false visits them all, which PadAxis relies on.
template <class F>
bool Input::AnyPad(const AxisBinding& b, F&& test) const {
  if (b.pad >= 0) return PadAt(b.pad) && test(b.pad);
  for (int slot = 0; slot < gamepadSlots(); ++slot)
    if (PadAt(slot) && test(slot)) return true;
  return false;
}

float Input::PadAxis(const AxisBinding& b, GamepadAxis axis) const {
  float best = 0.0f;
  auto consider = [&](int slot) {
    const float v = GetGamepadAxis(slot, axis);
    // The strict comparison leaves a tie to the lower slot.
    if (std::fabs(v) > std::fabs(best)) best = v;
    return false;
  };
  AnyPad(b, consider);
  return b.invert ? -best : best;
}

float Input::GetAxisRaw(std::string_view name) const {
  if (!Known(name)) return 0.0f;
  float best = 0.0f;
  auto consider = [&best](float v) {
    if (std::fabs(v) > std::fabs(best)) best = v;
  };
  auto anyKey = [this](const std::vector<Key>& keys) {
    return std::any_of(keys.begin(), keys.end(), [this](Key k) { return GetKey(k); });
  };
  for (const AxisBinding& b : axes_) {
    if (b.name != name) continue;
    // Opposite keys of one entry cancel to 0, which never beats another source, so a stick can
    // still decide.
    consider((anyKey(b.positiveKeys) ? 1.0f : 0.0f) - (anyKey(b.negativeKeys) ? 1.0f : 0.0f));
    auto held = [&](const std::vector<GamepadButton>& buttons) {
      return AnyPad(b, [&](int slot) {
        return std::any_of(buttons.begin(), buttons.end(), [&](GamepadButton g) { return GetGamepadButton(slot, g); });
      });
    };
    // With pad -1 each side may be held on a different controller, and the two still cancel.
    consider((held(b.positiveButtons) ? 1.0f : 0.0f) - (held(b.negativeButtons) ? 1.0f : 0.0f));
    if (std::any_of(b.mouseButtons.begin(), b.mouseButtons.end(), [this](int m) { return GetMouseButton(m); }))
      consider(1.0f);
    for (GamepadAxis a : b.padAxes) consider(PadAxis(b, a));
    switch (b.mouse) {
      case MouseAxis::X: consider(mouseDelta().x * b.sensitivity); break;
      case MouseAxis::Y: consider(mouseDelta().y * b.sensitivity); break;
      case MouseAxis::WheelX: consider(wheel_.x * b.sensitivity); break;
      case MouseAxis::WheelY: consider(wheel_.y * b.sensitivity); break;
      case MouseAxis::None: break;
    }
  }
  return best;
}

// One walk serves held, down and up; the caller passes the matching member functions. Positive and
// negative controls count alike, while pad axes and mouse movement are not looked at.
bool Input::AnyBound(std::string_view name, KeyQuery key, MouseQuery mouse, PadQuery pad) const {
  if (!Known(name)) return false;
  for (const AxisBinding& b : axes_) {
    if (b.name != name) continue;
    for (const auto* keys : {&b.positiveKeys, &b.negativeKeys})
      for (Key k : *keys)
        if ((this->*key)(k)) return true;
    for (int m : b.mouseButtons)
      if ((this->*mouse)(m)) return true;
    for (const auto* buttons : {&b.positiveButtons, &b.negativeButtons})
      for (GamepadButton g : *buttons)
        if (AnyPad(b, [&](int slot) { return (this->*pad)(slot, g); })) return true;
  }
  return false;
}

bool Input::GetButton(std::string_view name) const {
  return AnyBound(name, &Input::GetKey, &Input::GetMouseButton, &Input::GetGamepadButton);
}
bool Input::GetButtonDown(std::string_view name) const {
  return AnyBound(name, &Input::GetKeyDown, &Input::GetMouseButtonDown, &Input::GetGamepadButtonDown);
}
// Edges belong to single controls: with two keys bound, letting go of one returns true although
// the other is still held.
bool Input::GetButtonUp(std::string_view name) const {
  return AnyBound(name, &Input::GetKeyUp, &Input::GetMouseButtonUp, &Input::GetGamepadButtonUp);
}

}  // namespace engine
