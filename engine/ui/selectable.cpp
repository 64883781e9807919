/*
 * Keeps the pointer and selection flags of a control, turns them into one state and shows that
 * state as a tint on the target graphic. Event handlers change a flag and then call UpdateTint,
 * which works the state out afresh. Moves go through the FindSelectableOn... methods to a
 * neighbour, which the event system is then asked to select. The search covers the selectables
 * registered with the UiSystem, so OnEnable and OnDisable must stay paired.
 */
#include "engine/ui/selectable.h"

#include <limits>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Where a direction leaves the rectangle: the centre pushed out to the edge.
Vector2 PointOnRectEdge(const Rect& r, Vector2 dir) {
  // Dividing by the larger component puts the direction on the edge of a square from -1 to 1,
  // which the half size then stretches to the rectangle. In a 100 by 40 rectangle, (0.5, 0.25)
  // becomes (1, 0.5) and lands 50 right of the centre and 10 above it. A zero direction gives the
  // centre.
  const float m = std::max(std::abs(dir.x), std::abs(dir.y));
  if (m <= 0.0f) return r.center();
  dir /= m;
  return r.center() + r.size() * dir * 0.5f;
}

}  // namespace

Color ColorBlock::ColorFor(SelectionState state) const {
  Color c = normalColor;
  switch (state) {
    case SelectionState::Normal: c = normalColor; break;
    case SelectionState::Highlighted: c = highlightedColor; break;
    case SelectionState::Pressed: c = pressedColor; break;
    case SelectionState::Selected: c = selectedColor; break;
    case SelectionState::Disabled: c = disabledColor; break;
  }
  return c * colorMultiplier;
}

UiSystem* Selectable::ui() const {
  // Looked up on first use and kept. A null result isn't kept, so the lookup is tried again on the
  // next call.
  if (!ui_) ui_ = engine().GetSystem<UiSystem>();
  return ui_;
}

EventSystem* Selectable::CurrentEventSystem() const { return EventSystem::Current(engine()); }

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  const UiSystem* system = ui();
  return system ? GroupsAllowInteraction(gameObject(), *system) : GroupsAllowInteraction(gameObject());
}

SelectionState Selectable::currentSelectionState() const {
  // The order of the tests sets the priority. Disabled hides the other flags, and Pressed needs
  // the pointer to be both down and inside, so dragging off a held control drops it to Selected or
  // Normal. Selected comes before Highlighted, so hovering doesn't change the look of a selected
  // control.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (state_->pointerDown && state_->pointerInside) return SelectionState::Pressed;
  if (state_->hasSelection) return SelectionState::Selected;
  if (state_->pointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::UpdateTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  // White is the neutral multiplier. It also clears a tint left from before the transition was
  // switched off.
  if (transition != SelectableTransition::ColorTint || !isActiveAndEnabled()) {
    g->SetStateTint(Color::White());
    return;
  }
  g->SetStateTint(colors.ColorFor(currentSelectionState()));
}

Selectable* Selectable::FindSelectable(const Vector3& worldDirection) const {
  UiSystem* system = ui();
  if (!system) return nullptr;
  const float len = glm::length(worldDirection);
  // Written as a negated comparison so that a NaN length is refused along with zero.
  if (!(len > 0.0f)) return nullptr;
  const Vector3 dir = worldDirection / len;
  const Transform& t = transform();
  const RectTransform* rt = gameObject().GetComponent<RectTransform>();
  // The rectangle is in local space, so the world direction is rotated back before the edge point
  // is found. Measuring from the edge rather than the centre keeps a wide control's own extent out
  // of the distances.
  const Vector3 localDir = glm::inverse(t.rotation()) * dir;
  const Vector2 edge = rt ? PointOnRectEdge(rt->rect(), Vector2(localDir)) : Vector2(0.0f);
  const Vector3 from = t.TransformPoint({edge.x, edge.y, 0.0f});

  float best = -std::numeric_limits<float>::infinity();
  Selectable* found = nullptr;
  for (Selectable* s : system->selectables()) {
    // Controls with navigation mode None can't be reached by a search, though an explicit link can
    // still name them.
    if (s == this || !s->IsInteractable() || s->navigation.mode == NavigationMode::None) continue;
    const RectTransform* srt = s->gameObject().GetComponent<RectTransform>();
    const Vector2 c = srt ? srt->rect().center() : Vector2(0.0f);
    const Vector3 to = s->transform().TransformPoint({c.x, c.y, 0.0f}) - from;
    const float along = glm::dot(dir, to);
    // Drops candidates behind or exactly beside the edge point. It also means the vector is not
    // zero when the score divides by its squared length.
    if (along <= 0.0f) continue;
    // Prefers what lies straight ahead and near: along / distance squared.
    const float score = along / glm::dot(to, to);
    // A centre 10 ahead scores 10 / 100 = 0.1, while one 10 ahead and 10 to the side scores 10 /
    // 200 = 0.05. On a tie the one listed first stays.
    if (score > best) {
      best = score;
      found = s;
    }
  }
  return found;
}

Selectable* Selectable::FindSelectableOnLeft() const {
  // Explicit mode returns the link even when it is null; it never falls back to a search. The
  // other three directions work the same way.
  if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnLeft.Get();
  // Left means the control's own left: the axis is turned by its rotation, so neighbours follow a
  // rotated layout.
  if (navigation.mode == NavigationMode::Horizontal || navigation.mode == NavigationMode::Automatic)
    return FindSelectable(transform().rotation() * Vector3(-1.0f, 0.0f, 0.0f));
  return nullptr;
}

Selectable* Selectable::FindSelectableOnRight() const {
  if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnRight.Get();
  if (navigation.mode == NavigationMode::Horizontal || navigation.mode == NavigationMode::Automatic)
    return FindSelectable(transform().rotation() * Vector3(1.0f, 0.0f, 0.0f));
  return nullptr;
}

Selectable* Selectable::FindSelectableOnUp() const {
  if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnUp.Get();
  if (navigation.mode == NavigationMode::Vertical || navigation.mode == NavigationMode::Automatic)
    return FindSelectable(transform().rotation() * Vector3(0.0f, 1.0f, 0.0f));
  return nullptr;
}

Selectable* Selectable::FindSelectableOnDown() const {
  if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnDown.Get();
  if (navigation.mode == NavigationMode::Vertical || navigation.mode == NavigationMode::Automatic)
    return FindSelectable(transform().rotation() * Vector3(0.0f, -1.0f, 0.0f));
  return nullptr;
}

void Selectable::Select() {
  EventSystem* es = CurrentEventSystem();
  // Gives way while the event system reports a selection already in progress, so one change isn't
  // started inside another.
  if (!es || es->alreadySelecting()) return;
  es->SetSelectedGameObject(&gameObject());
}

void Selectable::Navigate(AxisEventData& data, Selectable* target) {
  // Explicit links skip the filtering in FindSelectable, so an inactive target has to be turned
  // away here. The selection then stays where it is.
  if (!target || !target->isActiveAndEnabled()) return;
  if (EventSystem* es = data.eventSystem()) es->SetSelectedGameObject(&target->gameObject(), data);
}

void Selectable::OnMove(AxisEventData& data) {
  switch (data.moveDir) {
    case MoveDirection::Left: Navigate(data, FindSelectableOnLeft()); break;
    case MoveDirection::Right: Navigate(data, FindSelectableOnRight()); break;
    case MoveDirection::Up: Navigate(data, FindSelectableOnUp()); break;
    case MoveDirection::Down: Navigate(data, FindSelectableOnDown()); break;
    case MoveDirection::None: break;
  }
}

void Selectable::OnPointerEnter(PointerEventData&) {
  state_->pointerInside = true;
  UpdateTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
  state_->pointerInside = false;
  UpdateTint();
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (data.button != PointerButton::Primary) return;
  if (IsInteractable() && navigation.mode != NavigationMode::None)
    if (EventSystem* es = data.eventSystem()) es->SetSelectedGameObject(&gameObject(), data);
  // Recorded even when the control isn't interactable; currentSelectionState still reports
  // Disabled then. If it becomes interactable during the press, it shows as Pressed without a new
  // one.
  state_->pointerDown = true;
  UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData& data) {
  if (data.button != PointerButton::Primary) return;
  state_->pointerDown = false;
  UpdateTint();
}

void Selectable::OnSelect(BaseEventData&) {
  state_->hasSelection = true;
  UpdateTint();
}

void Selectable::OnDeselect(BaseEventData&) {
  state_->hasSelection = false;
  UpdateTint();
}

void Selectable::Awake() {
  RectTransform::Of(gameObject());
  if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject().GetComponent<Graphic>());
}

void Selectable::OnEnable() {
  if (UiSystem* system = ui()) system->AddSelectable(*this);
  // OnDisable cleared the flag, so an object that is still the current selection has to get it
  // back here.
  if (EventSystem* es = CurrentEventSystem(); es && es->currentSelectedGameObject() == &gameObject())
    state_->hasSelection = true;
  UpdateTint();
}

void Selectable::OnDisable() {
  if (UiSystem* system = ui()) system->RemoveSelectable(*this);
  // Without this reset, a control disabled in the middle of a press would come back looking
  // pressed.
  state_->pointerInside = state_->pointerDown = state_->hasSelection = false;
  if (Graphic* g = targetGraphic.Get()) g->SetStateTint(Color::White());
}

void Selectable::RemapRefs(RefRemapper& r) {
  r(targetGraphic);
  r(navigation.selectOnUp);
  r(navigation.selectOnDown);
  r(navigation.selectOnLeft);
  r(navigation.selectOnRight);
}

}  // namespace engine
