/*
 * Turns mouse, touch, button and axis state into interface events. Process first offers the frame
 * to the selected object, then sends navigation if that is enabled and the event was not used, and
 * last handles touches or, without any, the mouse. Pointer data stays in pointers_ from frame to
 * frame, which lets ProcessPress, ProcessMove and ProcessDrag connect a press with its later drag,
 * release and hover changes. The press step must come before the drag step, as it sets and clears
 * the drag target.
 */
#include "engine/ui/input_module.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

// --- InputModule -----------------------------------------------------------------

EventSystem* InputModule::eventSystem() const { return gameObject().GetComponent<EventSystem>(); }

Input* InputModule::input() const {
  UiSystem* ui = engine().GetSystem<UiSystem>();
  return ui ? ui->input() : nullptr;
}

AxisEventData& InputModule::GetAxisEventData(float x, float y, float deadZone) {
  // Each call replaces the previous event object, so a reference from an earlier call must not be
  // kept. GetBaseEventData works the same way with its own object.
  axisData_ = std::make_unique<AxisEventData>(eventSystem());
  axisData_->moveVector = {x, y};
  axisData_->moveDir = DetermineMoveDirection({x, y}, deadZone);
  return *axisData_;
}

BaseEventData& InputModule::GetBaseEventData() {
  baseData_ = std::make_unique<BaseEventData>(eventSystem());
  return *baseData_;
}

// --- PointerInputModule ----------------------------------------------------------

PointerInputModule::PointerInputModule(const PointerInputModule& other) : InputModule(other) {}

// Finds or makes the lasting record of one pointer. The reference holds until RemovePointerData or
// ClearSelection drops the entry; created tells the caller that the record has no earlier position
// yet.
PointerEventData& PointerInputModule::GetPointerData(int pointerId, bool* created) {
  auto it = pointers_.find(pointerId);
  const bool isNew = it == pointers_.end();
  if (isNew) {
    auto data = std::make_unique<PointerEventData>(eventSystem());
    data->pointerId = pointerId;
    it = pointers_.emplace(pointerId, std::move(data)).first;
  }
  if (created) *created = isNew;
  return *it->second;
}

PointerEventData* PointerInputModule::FindPointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.get();
}

void PointerInputModule::RemovePointerData(int pointerId) { pointers_.erase(pointerId); }

void PointerInputModule::Raycast(PointerEventData& data) {
  hits_.clear();
  if (EventSystem* es = eventSystem()) es->RaycastAll(data, hits_);
  // The first hit counts as the target. With no hits an empty result is stored, so the previous
  // frame's target does not linger.
  data.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
}

PointerInputModule::MouseState& PointerInputModule::GetMousePointerEventData() {
  Input* in = input();
  const Vector2 position = in ? in->mousePosition() : Vector2(0.0f);
  bool created = false;
  PointerEventData& left = GetPointerData(kMouseLeftId, &created);
  left.Reset();
  // A new record starts at the current position, so its first delta is zero and not a jump from
  // the default position.
  if (created) left.position = position;
  left.delta = position - left.position;
  left.position = position;
  left.scrollDelta = in ? in->mouseScrollDelta() : Vector2(0.0f);
  left.button = PointerButton::Primary;
  // One raycast serves all three buttons; the loop below copies its result from the left button's
  // record to the other two.
  Raycast(left);

  const int ids[3] = {kMouseLeftId, kMouseRightId, kMouseMiddleId};
  // Here b is at once the index into ids, the mouse button number and the PointerButton value, so
  // all three must keep the same order.
  for (int b = 0; b < 3; ++b) {
    PointerEventData& d = GetPointerData(ids[b]);
    if (b > 0) {
      d.Reset();
      d.position = left.position;
      d.delta = left.delta;
      d.scrollDelta = left.scrollDelta;
      d.pointerCurrentRaycast = left.pointerCurrentRaycast;
      d.button = static_cast<PointerButton>(b);
    }
    d.pressedThisFrame = in && in->GetMouseButtonDown(b);
    d.releasedThisFrame = in && in->GetMouseButtonUp(b);
    ButtonState& s = mouse_.buttons[static_cast<std::size_t>(b)];
    s.button = static_cast<PointerButton>(b);
    // Points into the record owned by pointers_, so the returned state is good only while those
    // entries exist.
    s.data = &d;
    s.pressedThisFrame = d.pressedThisFrame;
    s.releasedThisFrame = d.releasedThisFrame;
  }
  return mouse_;
}

PointerEventData& PointerInputModule::GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released) {
  bool created = false;
  PointerEventData& d = GetPointerData(touch.fingerId, &created);
  d.Reset();
  // A finger first seen in a later phase than Began still counts as pressed; otherwise its release
  // would have no press to match.
  pressed = created || touch.phase == TouchPhase::Began;
  released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled;
  if (created) d.position = touch.position;
  // A press has no movement, even if the record holds an older position. Later frames measure from
  // the last one: 100 to 104 gives 4.
  d.delta = pressed ? Vector2(0.0f) : touch.position - d.position;
  d.position = touch.position;
  d.button = PointerButton::Primary;
  d.scrollDelta = Vector2(0.0f);
  d.pressedThisFrame = pressed;
  d.releasedThisFrame = released;
  Raycast(d);
  return d;
}

// Handles both ends of a press. When both flags are set in one frame, the two blocks run in turn
// and give a complete click.
void PointerInputModule::ProcessPress(PointerEventData& data, bool pressed, bool released) {
  GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();
  if (pressed) {
    data.eligibleForClick = true;
    data.delta = Vector2(0.0f);
    data.dragging = false;
    // Set before InitializePotentialDrag is sent, so a handler can turn the threshold off and
    // ProcessDrag will see that.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    GameObject* receiver = ExecuteEvents::ExecuteHierarchy(hit, data, EventKind::PointerDown);
    // When nothing takes PointerDown, the click handler becomes the pressed object, so an object
    // that handles only clicks can still be clicked.
    if (!receiver) receiver = ExecuteEvents::GetEventHandler(EventKind::PointerClick, hit);
    const double now = engine().time().unscaledTime();
    // A quick second press on the same receiver makes the count 2 and a third makes it 3. Another
    // receiver, or a pause of kDoubleClickSeconds or more, starts again at 1. clickTime is
    // overwritten only after this test.
    if (receiver && receiver == data.lastPress() && now - data.clickTime < kDoubleClickSeconds)
      ++data.clickCount;
    else
      data.clickCount = 1;
    data.clickTime = now;
    data.SetPointerPress(receiver);
    data.rawPointerPress = Ref<GameObject>(hit);
    // The drag target is fixed at the press, so a drag stays with it when the pointer moves over
    // other objects.
    data.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler(EventKind::Drag, hit));
    if (GameObject* drag = data.pointerDrag.Get())
      ExecuteEvents::Execute(drag, data, EventKind::InitializePotentialDrag);
  }
  if (released) {
    // PointerUp goes to the object that was pressed, even if the pointer has since left it.
    ExecuteEvents::Execute(data.pointerPress(), data, EventKind::PointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler(EventKind::PointerClick, hit);
    // A click needs the click handler under the pointer to be the pressed object: press on A and
    // release on B gives A its PointerUp but no click. A drag in progress that does not end as a
    // click sends Drop to what lies below.
    if (data.pointerPress() && data.pointerPress() == clickHandler && data.eligibleForClick)
      ExecuteEvents::Execute(data.pointerPress(), data, EventKind::PointerClick);
    else if (data.pointerDrag.Get() && data.dragging)
      ExecuteEvents::ExecuteHierarchy(hit, data, EventKind::Drop);
    data.eligibleForClick = false;
    data.SetPointerPress(nullptr);
    data.rawPointerPress = nullptr;
    // Comes after Drop, and pointerDrag is cleared only afterwards, so both handlers can still
    // read what was dragged.
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
      ExecuteEvents::Execute(drag, data, EventKind::EndDrag);
    data.dragging = false;
    data.pointerDrag = nullptr;
    // If the hover record no longer matches the object under the pointer, everything is left and
    // the new chain is entered from the top.
    if (hit != data.pointerEnter.Get()) {
      HandlePointerExitAndEnter(data, nullptr);
      HandlePointerExitAndEnter(data, hit);
    }
  }
}

void PointerInputModule::ProcessMove(PointerEventData& data) {
  HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

void PointerInputModule::ProcessDrag(PointerEventData& data) {
  // A pointer at rest sends no Drag events, even while a drag is in progress.
  if (!data.pointerDrag.Get() || !data.IsPointerMoving()) return;
  if (!data.dragging) {
    const EventSystem* es = eventSystem();
    const float threshold = es ? static_cast<float>(es->pixelDragThreshold) : 10.0f;
    const Vector2 moved = data.pressPosition - data.position;
    // Measured from the press position, so slow movement adds up over frames. With a threshold of
    // 10, a move of (6, 8) gives 100 and does not start a drag; (7, 8) gives 113 and does.
    if (!data.useDragThreshold || glm::dot(moved, moved) > threshold * threshold) {
      ExecuteEvents::Execute(data.pointerDrag.Get(), data, EventKind::BeginDrag);
      data.dragging = true;
    }
  }
  if (!data.dragging) return;
  // Once it drags, the press is no longer a click.
  if (data.pointerPress() && data.pointerPress() != data.pointerDrag.Get()) {
    // An example is a button inside a dragged list: the button gets its PointerUp early and loses
    // the click. When the pressed object is itself the drag target, it keeps the press and may
    // still be clicked on release.
    ExecuteEvents::Execute(data.pointerPress(), data, EventKind::PointerUp);
    data.eligibleForClick = false;
    data.SetPointerPress(nullptr);
    data.rawPointerPress = nullptr;
  }
  ExecuteEvents::Execute(data.pointerDrag.Get(), data, EventKind::Drag);
}

void PointerInputModule::ProcessScroll(PointerEventData& data) {
  // Skips frames without wheel movement, so handlers do not receive empty scroll events.
  if (Approximately(data.scrollDelta.x, 0.0f) && Approximately(data.scrollDelta.y, 0.0f)) return;
  ExecuteEvents::ExecuteHierarchy(data.pointerCurrentRaycast.gameObject.Get(), data, EventKind::Scroll);
}

// Moves the hover from the old object to target, with exits before enters. Going from A/B/C to
// A/B/D leaves C and enters D, while A and B, still hovered, hear nothing. A null target leaves
// everything.
void PointerInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* target) {
  if (!target || !data.pointerEnter.Get()) {
    // Everything hovered is left, innermost first.
    const std::vector<Ref<GameObject>> hovered = data.hovered;
    // Runs over a copy, so a handler that changes data.hovered does not disturb the loop.
    for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
      ExecuteEvents::Execute(it->Get(), data, EventKind::PointerExit);
    data.hovered.clear();
    if (!target) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  if (data.pointerEnter.Get() == target) return;

  // Climbs from the old object to the first ancestor that also contains target. Without one,
  // common stays null and both chains are walked up to their roots.
  GameObject* common = nullptr;
  for (GameObject* a = data.pointerEnter.Get(); a && !common; a = a->parent())
    if (target->IsDescendantOf(*a)) common = a;

  for (GameObject* t = data.pointerEnter.Get(); t && t != common; t = t->parent()) {
    ExecuteEvents::Execute(t, data, EventKind::PointerExit);
    // Also removes references whose objects no longer exist.
    std::erase_if(data.hovered, [t](const Ref<GameObject>& r) { return !r || r.Get() == t; });
  }
  // Updated before the enter events, so their handlers already see the new object in pointerEnter.
  data.pointerEnter = Ref<GameObject>(target);
  std::vector<GameObject*> chain;
  for (GameObject* t = target; t && t != common; t = t->parent()) chain.push_back(t);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {  // outermost first
    ExecuteEvents::Execute(*it, data, EventKind::PointerEnter);
    data.hovered.emplace_back(*it);
  }
}

void PointerInputModule::DeselectIfSelectionChanged(GameObject* pressed, BaseEventData& data) {
  EventSystem* es = eventSystem();
  if (!es) return;
  // Pressing a part of the selected control keeps the selection, because the handler found is that
  // control. This only clears; selecting the pressed object is left to others.
  if (ExecuteEvents::GetEventHandler(EventKind::Select, pressed) != es->currentSelectedGameObject())
    es->SetSelectedGameObject(nullptr, data);
}

void PointerInputModule::ClearSelection() {
  // Exits are sent while the records still exist; erasing them first would leave objects believing
  // they are hovered.
  for (auto& [id, data] : pointers_) HandlePointerExitAndEnter(*data, nullptr);
  pointers_.clear();
  if (EventSystem* es = eventSystem()) es->SetSelectedGameObject(nullptr, GetBaseEventData());
}

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* d = FindPointerData(pointerId);
  return d && d->pointerEnter.Get() != nullptr;
}

// --- StandaloneInputModule -------------------------------------------------------

void StandaloneInputModule::UpdateModule() {
  Input* in = input();
  // The old position is saved before the new one is read, so ShouldActivate compares two
  // successive updates.
  lastMousePosition_ = mousePosition_;
  mousePosition_ = in ? in->mousePosition() : Vector2(0.0f);
}

bool StandaloneInputModule::IsSupported() const {
  Input* in = input();
  return forceModuleActive || (in && (in->mousePresent() || in->touchCount() > 0));
}

bool StandaloneInputModule::ShouldActivate() const {
  if (!InputModule::ShouldActivate()) return false;
  if (forceModuleActive) return true;
  Input* in = input();
  if (!in) return false;
  // There is no minimum distance: the smallest mouse movement is enough to activate.
  const Vector2 moved = mousePosition_ - lastMousePosition_;
  return in->GetButtonDown(submitButton) || in->GetButtonDown(cancelButton) ||
         !Approximately(in->GetAxisRaw(horizontalAxis), 0.0f) || !Approximately(in->GetAxisRaw(verticalAxis), 0.0f) ||
         glm::dot(moved, moved) > 0.0f || in->GetMouseButtonDown(0) || in->touchCount() > 0;
}

void StandaloneInputModule::Activate() {
  EventSystem* es = eventSystem();
  if (!es) return;
  // Both positions are made equal, so movement from before activation is not counted.
  mousePosition_ = lastMousePosition_ = input() ? input()->mousePosition() : Vector2(0.0f);
  GameObject* toSelect = es->currentSelectedGameObject();
  // Read before the selection is cleared below, as the current object would be lost otherwise.
  // firstSelectedGameObject is used only when nothing is selected.
  if (!toSelect) toSelect = es->firstSelectedGameObject.Get();
  es->SetSelectedGameObject(nullptr, GetBaseEventData());
  es->SetSelectedGameObject(toSelect, GetBaseEventData());
}

void StandaloneInputModule::Deactivate() { PointerInputModule::Deactivate(); }

Vector2 StandaloneInputModule::RawMoveVector() const {
  Input* in = input();
  if (!in) return Vector2(0.0f);
  Vector2 m(in->GetAxisRaw(horizontalAxis), in->GetAxisRaw(verticalAxis));
  // A fresh button press counts as full deflection: an axis that has only reached 0.2 becomes 1,
  // so a short tap passes the dead zone used for moves.
  if (in->GetButtonDown(horizontalAxis)) m.x = m.x < 0.0f ? -1.0f : m.x > 0.0f ? 1.0f : 0.0f;
  if (in->GetButtonDown(verticalAxis)) m.y = m.y < 0.0f ? -1.0f : m.y > 0.0f ? 1.0f : 0.0f;
  return m;
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
  EventSystem* es = eventSystem();
  GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
  if (!selected) return false;
  BaseEventData& data = GetBaseEventData();
  ExecuteEvents::Execute(selected, data, EventKind::UpdateSelected);
  // A focused InputField uses this event, which makes Process skip navigation, so the Return that
  // ends an edit does not submit the field again.
  return data.used();
}

bool StandaloneInputModule::SendMoveEventToSelectedObject() {
  Input* in = input();
  EventSystem* es = eventSystem();
  if (!in || !es) return false;
  const double now = engine().time().unscaledTime();
  const Vector2 m = RawMoveVector();
  if (Approximately(m.x, 0.0f) && Approximately(m.y, 0.0f)) {
    consecutiveMoveCount_ = 0;
    return false;
  }
  // A positive dot product means less than 90 degrees between the two moves, so small wobbles of a
  // stick still count as the same direction.
  const bool similar = glm::dot(m, lastMoveVector_) > 0.0f;
  bool allow = in->GetButtonDown(horizontalAxis) || in->GetButtonDown(verticalAxis);
  if (!allow) {
    // The interval in seconds: 10 actions per second give 0.1. Zero or a negative setting gives 0
    // and leaves no pause, except the delay before the first repeat.
    const double rate = inputActionsPerSecond > 0.0f ? 1.0 / inputActionsPerSecond : 0.0;
    allow = similar && consecutiveMoveCount_ == 1 ? now > prevActionTime_ + repeatDelay : now > prevActionTime_ + rate;
  }
  if (!allow) return false;
  AxisEventData& data = GetAxisEventData(m.x, m.y, 0.6f);
  if (data.moveDir == MoveDirection::None) {
    consecutiveMoveCount_ = 0;
    return false;
  }
  ExecuteEvents::Execute(es->currentSelectedGameObject(), data, EventKind::Move);
  // A new direction begins its own count, so its second move waits for repeatDelay again.
  if (!similar) consecutiveMoveCount_ = 0;
  ++consecutiveMoveCount_;
  prevActionTime_ = now;
  lastMoveVector_ = m;
  return data.used();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
  Input* in = input();
  EventSystem* es = eventSystem();
  GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
  if (!in || !selected) return false;
  BaseEventData& data = GetBaseEventData();
  if (in->GetButtonDown(submitButton)) ExecuteEvents::Execute(selected, data, EventKind::Submit);
  // The selection is read again, because the submit handler may have changed it.
  if (in->GetButtonDown(cancelButton)) ExecuteEvents::Execute(es->currentSelectedGameObject(), data, EventKind::Cancel);
  return data.used();
}

void StandaloneInputModule::ProcessMouseEvent() {
  MouseState& mouse = GetMousePointerEventData();
  for (std::size_t b = 0; b < 3; ++b) {
    ButtonState& s = mouse.buttons[b];
    PointerEventData& data = *s.data;
    // Happens before the press is delivered, so a selection made by a PointerDown handler is not
    // cleared again.
    if (s.pressedThisFrame && b == 0) DeselectIfSelectionChanged(data.pointerCurrentRaycast.gameObject.Get(), data);
    ProcessPress(data, s.pressedThisFrame, s.releasedThisFrame);
    // Hover follows the left button's record only; all three share a position, so the others would
    // repeat the same enters and exits.
    if (b == 0) ProcessMove(data);
    ProcessDrag(data);
  }
  ProcessScroll(*mouse.buttons[0].data);
}

// Returns true when there was at least one touch, which makes Process leave the mouse alone for
// that frame.
bool StandaloneInputModule::ProcessTouchEvents() {
  Input* in = input();
  if (!in || in->touchCount() == 0) return false;
  for (int i = 0; i < in->touchCount(); ++i) {
    const Touch t = in->touch(i);
    bool pressed = false, released = false;
    PointerEventData& data = GetTouchPointerEventData(t, pressed, released);
    GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
      DeselectIfSelectionChanged(hit, data);
      HandlePointerExitAndEnter(data, hit);  // a finger has no hover: it enters as it lands
    }
    ProcessPress(data, pressed, released);
    if (released) {
      // A lifted finger hovers over nothing, so all exits are sent before its record goes. The
      // next touch with the same id then starts as a new pointer, and data must not be used after
      // the removal.
      HandlePointerExitAndEnter(data, nullptr);
      RemovePointerData(t.fingerId);
    } else {
      ProcessMove(data);
      ProcessDrag(data);
    }
  }
  return true;
}

void StandaloneInputModule::Process() {
  if (!eventSystem()) return;
  bool used = SendUpdateEventToSelectedObject();
  // Update events are sent regardless of this setting; it holds back only moves, submit and
  // cancel.
  if (eventSystem()->sendNavigationEvents) {
    if (!used) used = SendMoveEventToSelectedObject();
    if (!used) SendSubmitEventToSelectedObject();
  }
  Input* in = input();
  // Touches come first, and the mouse is read only when there are none, so one gesture is not
  // handled twice.
  if (!ProcessTouchEvents() && in && in->mousePresent()) ProcessMouseEvent();
}

}  // namespace engine
