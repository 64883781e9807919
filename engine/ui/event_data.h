#pragma once
// Interface events: their kinds, the data they carry and the handler
// interfaces a component implements to receive them.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace engine {

class EventSystem;
class Graphic;
class Canvas;
class InputModule;

enum class EventKind {
  UpdateSelected, Move, Submit, Cancel, Select, Deselect,
  PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick,
  InitializePotentialDrag, BeginDrag, Drag, EndDrag, Drop, Scroll,
};
const char* EventKindName(EventKind kind);

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };
// None when |m| < deadZone; otherwise the axis of the larger component, ties going vertical.
MoveDirection DetermineMoveDirection(const Vector2& m, float deadZone = 0.6f);

enum class PointerButton { Primary = 0, Secondary = 1, Middle = 2 };

class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* eventSystem);
  virtual ~BaseEventData() = default;

  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }
  EventSystem* eventSystem() const { return eventSystem_.Get(); }
  GameObject* selectedObject() const;  // the event system's current selection
  InputModule* currentInputModule() const;

 private:
  Ref<EventSystem> eventSystem_;
  bool used_ = false;
};

// One hit of a ray cast through the interface, topmost first in a list.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;
  Vector2 screenPosition{0.0f};
  int sortOrder = 0;  // of the canvas
  int depth = 0;      // draw index within the canvas; higher is on top
  bool isValid() const { return gameObject.Get() != nullptr; }
};

class AxisEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;
  Vector2 moveVector{0.0f};
  MoveDirection moveDir = MoveDirection::None;
};

// One pointer (a mouse button or a finger) across the frames of a press.
class PointerEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;

  int pointerId = -1;  // mouse buttons -1, -2, -3; a touch its finger id
  PointerButton button = PointerButton::Primary;
  Vector2 position{0.0f};  // screen pixels, y up
  Vector2 delta{0.0f};
  Vector2 pressPosition{0.0f};
  Vector2 scrollDelta{0.0f};  // lines, y up positive
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  bool dragging = false;
  int clickCount = 0;
  double clickTime = 0.0;  // unscaled seconds of the last press
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;

  Ref<GameObject> pointerEnter;    // the object the pointer is over
  Ref<GameObject> rawPointerPress;  // the object hit when pressed
  Ref<GameObject> pointerDrag;      // the drag handler of this press
  std::vector<Ref<GameObject>> hovered;  // every object entered, outermost first

  GameObject* pointerPress() const { return pointerPress_.Get(); }  // receiver of the press
  GameObject* lastPress() const { return lastPress_.Get(); }        // the previous receiver
  void SetPointerPress(GameObject* object);

  bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
  bool IsScrolling() const { return scrollDelta.x != 0.0f || scrollDelta.y != 0.0f; }

 private:
  Ref<GameObject> pointerPress_;
  Ref<GameObject> lastPress_;
};

// Handler interfaces; a component derives from the ones it answers.
#define CS_UI_HANDLER(Name, Method, Data) \
  class Name {                            \
   public:                                \
    virtual ~Name() = default;            \
    virtual void Method(Data& data) = 0;  \
  };
CS_UI_HANDLER(UpdateSelectedHandler, OnUpdateSelected, BaseEventData)
CS_UI_HANDLER(MoveHandler, OnMove, AxisEventData)
CS_UI_HANDLER(SubmitHandler, OnSubmit, BaseEventData)
CS_UI_HANDLER(CancelHandler, OnCancel, BaseEventData)
CS_UI_HANDLER(SelectHandler, OnSelect, BaseEventData)
CS_UI_HANDLER(DeselectHandler, OnDeselect, BaseEventData)
CS_UI_HANDLER(PointerEnterHandler, OnPointerEnter, PointerEventData)
CS_UI_HANDLER(PointerExitHandler, OnPointerExit, PointerEventData)
CS_UI_HANDLER(PointerDownHandler, OnPointerDown, PointerEventData)
CS_UI_HANDLER(PointerUpHandler, OnPointerUp, PointerEventData)
CS_UI_HANDLER(PointerClickHandler, OnPointerClick, PointerEventData)
CS_UI_HANDLER(InitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
CS_UI_HANDLER(BeginDragHandler, OnBeginDrag, PointerEventData)
CS_UI_HANDLER(DragHandler, OnDrag, PointerEventData)
CS_UI_HANDLER(EndDragHandler, OnEndDrag, PointerEventData)
CS_UI_HANDLER(DropHandler, OnDrop, PointerEventData)
CS_UI_HANDLER(ScrollHandler, OnScroll, PointerEventData)
#undef CS_UI_HANDLER

// Delivery of events to objects.
namespace ExecuteEvents {
// Calls every enabled component of an active target that handles kind, in
// component order. False when none did (or the data is of the wrong type).
bool Execute(GameObject* target, BaseEventData& data, EventKind kind);
// Execute on the first of root and its ancestors that has a handler; returns that object.
GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& data, EventKind kind);
// The first of obj and its ancestors with an enabled handler of kind.
GameObject* GetEventHandler(EventKind kind, GameObject* obj);
bool CanHandle(EventKind kind, const GameObject& obj);
}  // namespace ExecuteEvents

}  // namespace engine
