#pragma once
// Input modules turn devices into interface events. The event system calls the
// virtual members below on every module of its object each frame; the pointer
// module base keeps per-pointer state and does the standard pointer work
// (press, release, enter and exit, drag) for modules to call.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_data.h"

namespace engine {

class EventSystem;
class Input;
struct Touch;

class InputModule : public Component {
 public:
  InputModule() = default;
  InputModule(const InputModule& other) : Component(other) {}  // event data is not copied

  virtual void UpdateModule() {}
  virtual bool IsSupported() const { return true; }
  virtual bool ShouldActivate() const { return isActiveAndEnabled(); }
  virtual void Activate() {}
  virtual void Deactivate() {}
  virtual void Process() = 0;

  EventSystem* eventSystem() const;  // the event system on this object, or null
  Input* input() const;              // the engine's input server, or null

  // Data for a navigation event, its direction worked out with the dead zone.
  AxisEventData& GetAxisEventData(float x, float y, float deadZone);
  BaseEventData& GetBaseEventData();

 private:
  std::unique_ptr<AxisEventData> axisData_;
  std::unique_ptr<BaseEventData> baseData_;
};

class PointerInputModule : public InputModule {
 public:
  static constexpr int kMouseLeftId = -1;
  static constexpr int kMouseRightId = -2;
  static constexpr int kMouseMiddleId = -3;

  PointerInputModule() = default;
  PointerInputModule(const PointerInputModule& other);  // pointer state is not copied

  struct ButtonState {
    PointerButton button = PointerButton::Primary;
    PointerEventData* data = nullptr;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
  };
  struct MouseState {
    std::array<ButtonState, 3> buttons;  // primary, secondary, middle
  };

  // The data kept for a pointer id, created (with created set) when new.
  PointerEventData& GetPointerData(int pointerId, bool* created = nullptr);
  PointerEventData* FindPointerData(int pointerId) const;
  void RemovePointerData(int pointerId);

  // Reads the mouse: position, delta, wheel, ray cast, and this frame's
  // press and release of each button (ids -1, -2, -3).
  MouseState& GetMousePointerEventData();
  // Reads one touch (id = finger id); pressed and released tell its phase.
  PointerEventData& GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released);

  // Press and release of one pointer over the object it hits: pointer-down up
  // the hierarchy, click count, potential drag; on release pointer-up, then
  // click or drop, then end-drag, then exit and enter when the hit changed.
  void ProcessPress(PointerEventData& data, bool pressed, bool released);
  void ProcessMove(PointerEventData& data);  // enter and exit for what the pointer is over
  void ProcessDrag(PointerEventData& data);  // begin-drag past the threshold, then drag
  void ProcessScroll(PointerEventData& data);  // scroll up the hierarchy from the hit
  // Exit goes up the old chain and enter down the new one, both stopping at the common ancestor.
  void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget);
  // A press on something that is not the selection (or on nothing) deselects.
  void DeselectIfSelectionChanged(GameObject* pressed, BaseEventData& data);
  // Exits every pointer from what it hovers and clears the selection.
  void ClearSelection();

  bool IsPointerOverGameObject(int pointerId) const;
  void Deactivate() override { ClearSelection(); }

  static constexpr double kDoubleClickSeconds = 0.3;

 protected:
  void Raycast(PointerEventData& data);

 private:
  std::map<int, std::unique_ptr<PointerEventData>> pointers_;
  MouseState mouse_;
  std::vector<RaycastResult> hits_;
};

// The standard module for scenes that bring none of their own: mouse, touch
// (every finger a pointer), and keyboard or gamepad navigation through named inputs.
class StandaloneInputModule : public PointerInputModule {
  CS_COMPONENT(StandaloneInputModule)

 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string submitButton = "Submit";
  std::string cancelButton = "Cancel";
  float inputActionsPerSecond = 10.0f;  // repeat rate of held navigation
  float repeatDelay = 0.5f;             // seconds before the first repeat
  bool forceModuleActive = false;

  void UpdateModule() override;
  bool IsSupported() const override;
  bool ShouldActivate() const override;
  void Activate() override;
  void Deactivate() override;
  void Process() override;

 private:
  bool SendUpdateEventToSelectedObject();
  bool SendMoveEventToSelectedObject();
  bool SendSubmitEventToSelectedObject();
  void ProcessMouseEvent();
  bool ProcessTouchEvents();
  Vector2 RawMoveVector() const;

  Vector2 lastMousePosition_{0.0f};
  Vector2 mousePosition_{0.0f};
  Vector2 lastMoveVector_{0.0f};
  double prevActionTime_ = 0.0;
  int consecutiveMoveCount_ = 0;
};

}  // namespace engine
