/*
 * Delivers interface events to components and holds the small helpers of the event data. Execute
 * checks the target and the data type, takes a snapshot of the listening components and sends each
 * one through Dispatch, which finds the handler interface by dynamic_cast. GetEventHandler climbs
 * the parents to find an object that CanHandle accepts, and ExecuteHierarchy joins that search to
 * Execute. The switches over EventKind must agree: a new kind needs a case in EventKindName,
 * Dispatch and Handles, and one in DataFits unless it carries pointer data.
 */
#include "engine/ui/event_data.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"

namespace engine {

const char* EventKindName(EventKind kind) {
  switch (kind) {
    case EventKind::UpdateSelected: return "OnUpdateSelected";
    case EventKind::Move: return "OnMove";
    case EventKind::Submit: return "OnSubmit";
    case EventKind::Cancel: return "OnCancel";
    case EventKind::Select: return "OnSelect";
    case EventKind::Deselect: return "OnDeselect";
    case EventKind::PointerEnter: return "OnPointerEnter";
    case EventKind::PointerExit: return "OnPointerExit";
    case EventKind::PointerDown: return "OnPointerDown";
    case EventKind::PointerUp: return "OnPointerUp";
    case EventKind::PointerClick: return "OnPointerClick";
    case EventKind::InitializePotentialDrag: return "OnInitializePotentialDrag";
    case EventKind::BeginDrag: return "OnBeginDrag";
    case EventKind::Drag: return "OnDrag";
    case EventKind::EndDrag: return "OnEndDrag";
    case EventKind::Drop: return "OnDrop";
    case EventKind::Scroll: return "OnScroll";
  }
  // Reached only by a value outside the enumeration, as each named kind returns above.
  return "?";
}

MoveDirection DetermineMoveDirection(const Vector2& m, float deadZone) {
  // A NaN makes every comparison false, so without this test it would get past the dead zone and
  // come out as a direction.
  if (!std::isfinite(m.x) || !std::isfinite(m.y)) return MoveDirection::None;
  // Compares squares to avoid a root. With a dead zone of 0.6, (0.5, 0.3) has 0.34 < 0.36 and
  // gives None, while (0.5, 0.5) has 0.5 and goes on; being a tie, it ends as Up.
  if (m.x * m.x + m.y * m.y < deadZone * deadZone) return MoveDirection::None;
  if (std::abs(m.x) > std::abs(m.y)) return m.x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
  return m.y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
}

BaseEventData::BaseEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}

// Asked afresh on each call, so the answer follows selection changes made while the event is being
// handled. Null once the event system is gone.
GameObject* BaseEventData::selectedObject() const {
  EventSystem* es = eventSystem_.Get();
  return es ? es->currentSelectedGameObject() : nullptr;
}

InputModule* BaseEventData::currentInputModule() const {
  EventSystem* es = eventSystem_.Get();
  return es ? es->currentInputModule() : nullptr;
}

void PointerEventData::SetPointerPress(GameObject* object) {
  // Setting the same object again must not overwrite the previous receiver. After A, A, null the
  // last press is A; without this test the second A would already have moved it along.
  if (pointerPress_.Get() == object) return;
  lastPress_ = pointerPress_;
  pointerPress_ = Ref<GameObject>(object);
}

namespace ExecuteEvents {
namespace {

// The method pointer fixes both the interface H and the data type D, so one template serves all
// kinds. The casts go from the component to an interface it may also derive from, and from the
// base data to the derived type; if either fails, nothing is called.
template <class H, class D>
bool Call(Component& c, BaseEventData& data, void (H::*method)(D&)) {
  H* handler = dynamic_cast<H*>(&c);
  if (!handler) return false;
  D* typed = dynamic_cast<D*>(&data);
  if (!typed) return false;
  (handler->*method)(*typed);
  return true;
}

// Runs c's handler of kind; false when it has none.
bool Dispatch(Component& c, BaseEventData& data, EventKind kind) {
  switch (kind) {
    case EventKind::UpdateSelected: return Call(c, data, &UpdateSelectedHandler::OnUpdateSelected);
    case EventKind::Move: return Call(c, data, &MoveHandler::OnMove);
    case EventKind::Submit: return Call(c, data, &SubmitHandler::OnSubmit);
    case EventKind::Cancel: return Call(c, data, &CancelHandler::OnCancel);
    case EventKind::Select: return Call(c, data, &SelectHandler::OnSelect);
    case EventKind::Deselect: return Call(c, data, &DeselectHandler::OnDeselect);
    case EventKind::PointerEnter: return Call(c, data, &PointerEnterHandler::OnPointerEnter);
    case EventKind::PointerExit: return Call(c, data, &PointerExitHandler::OnPointerExit);
    case EventKind::PointerDown: return Call(c, data, &PointerDownHandler::OnPointerDown);
    case EventKind::PointerUp: return Call(c, data, &PointerUpHandler::OnPointerUp);
    case EventKind::PointerClick: return Call(c, data, &PointerClickHandler::OnPointerClick);
    case EventKind::InitializePotentialDrag:
      return Call(c, data, &InitializePotentialDragHandler::OnInitializePotentialDrag);
    case EventKind::BeginDrag: return Call(c, data, &BeginDragHandler::OnBeginDrag);
    case EventKind::Drag: return Call(c, data, &DragHandler::OnDrag);
    case EventKind::EndDrag: return Call(c, data, &EndDragHandler::OnEndDrag);
    case EventKind::Drop: return Call(c, data, &DropHandler::OnDrop);
    case EventKind::Scroll: return Call(c, data, &ScrollHandler::OnScroll);
  }
  return false;
}

// Makes the same interface test as Dispatch without calling anything, so that listeners can be
// collected or searched for before an event is sent.
bool Handles(const Component& c, EventKind kind) {
  const Component* p = &c;
  switch (kind) {
    case EventKind::UpdateSelected: return dynamic_cast<const UpdateSelectedHandler*>(p) != nullptr;
    case EventKind::Move: return dynamic_cast<const MoveHandler*>(p) != nullptr;
    case EventKind::Submit: return dynamic_cast<const SubmitHandler*>(p) != nullptr;
    case EventKind::Cancel: return dynamic_cast<const CancelHandler*>(p) != nullptr;
    case EventKind::Select: return dynamic_cast<const SelectHandler*>(p) != nullptr;
    case EventKind::Deselect: return dynamic_cast<const DeselectHandler*>(p) != nullptr;
    case EventKind::PointerEnter: return dynamic_cast<const PointerEnterHandler*>(p) != nullptr;
    case EventKind::PointerExit: return dynamic_cast<const PointerExitHandler*>(p) != nullptr;
    case EventKind::PointerDown: return dynamic_cast<const PointerDownHandler*>(p) != nullptr;
    case EventKind::PointerUp: return dynamic_cast<const PointerUpHandler*>(p) != nullptr;
    case EventKind::PointerClick: return dynamic_cast<const PointerClickHandler*>(p) != nullptr;
    case EventKind::InitializePotentialDrag: return dynamic_cast<const InitializePotentialDragHandler*>(p) != nullptr;
    case EventKind::BeginDrag: return dynamic_cast<const BeginDragHandler*>(p) != nullptr;
    case EventKind::Drag: return dynamic_cast<const DragHandler*>(p) != nullptr;
    case EventKind::EndDrag: return dynamic_cast<const EndDragHandler*>(p) != nullptr;
    case EventKind::Drop: return dynamic_cast<const DropHandler*>(p) != nullptr;
    case EventKind::Scroll: return dynamic_cast<const ScrollHandler*>(p) != nullptr;
  }
  return false;
}

// Checked once before delivery, so data of the wrong type makes Execute return false instead of
// being dropped by each handler in turn.
bool DataFits(EventKind kind, BaseEventData& data) {
  switch (kind) {
    case EventKind::UpdateSelected:
    case EventKind::Submit:
    case EventKind::Cancel:
    case EventKind::Select:
    case EventKind::Deselect: return true;
    case EventKind::Move: return dynamic_cast<AxisEventData*>(&data) != nullptr;
    // All remaining kinds are pointer events. A new kind with other data needs its own case above,
    // or it would be refused here.
    default: return dynamic_cast<PointerEventData*>(&data) != nullptr;
  }
}

bool Listening(const Component& c, EventKind kind) { return c.IsAlive() && c.isActiveAndEnabled() && Handles(c, kind); }

}  // namespace

bool CanHandle(EventKind kind, const GameObject& obj) {
  if (!obj.IsAlive() || !obj.activeInHierarchy()) return false;
  for (const auto& c : obj.components())
    if (Listening(*c, kind)) return true;
  return false;
}

// A null target is allowed and returns false; a selection change relies on this when there is no
// old or no new object.
bool Execute(GameObject* target, BaseEventData& data, EventKind kind) {
  if (!target || !target->IsAlive() || !target->activeInHierarchy() || !DataFits(kind, data)) return false;
  // A handler may add, remove or destroy components: work from a snapshot.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : target->components())
    if (Listening(*c, kind)) handlers.emplace_back(c.get());
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.Get();
    // An earlier handler in this loop may have destroyed or disabled this component after the
    // snapshot was taken.
    if (!c || !c->isActiveAndEnabled()) continue;
    c->engine().Guard(*c, EventKindName(kind), [&] { Dispatch(*c, data, kind); });
  }
  // Answers for the snapshot: a component that was listening at the start counts even if it was
  // skipped in the loop.
  return !handlers.empty();
}

GameObject* GetEventHandler(EventKind kind, GameObject* obj) {
  // Starts with obj itself, so a control that handles the kind wins over its parents. A null obj
  // skips the loop and gives null.
  for (GameObject* o = obj; o; o = o->parent())
    if (CanHandle(kind, *o)) return o;
  return nullptr;
}

// Only the nearest handling object gets the event; it does not travel further up, and the data's
// used flag is not consulted. A click on a plain label inside a clickable control thus ends at the
// control, which is also the object returned.
GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& data, EventKind kind) {
  GameObject* handler = GetEventHandler(kind, root);
  if (!handler) return nullptr;
  Execute(handler, data, kind);
  return handler;
}

}  // namespace ExecuteEvents
}  // namespace engine
