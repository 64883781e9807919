/*
 * Scrolls a content rectangle inside a view by drag, wheel, inertia and scrollbars. Measure brings
 * both into the view's local space, and CalculateOffset derives from that the shift that closes a
 * gap at an edge. The pointer handlers move the content at once, while LateUpdate springs it back
 * or lets it glide, tracks the velocity during a drag and reports changed positions. Scrollbars
 * feed SetNormalized through listeners, and UpdateScrollbars writes the result back to them. The
 * drag_ state links the handlers with LateUpdate.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

namespace engine {
namespace {

// How far an elastic edge gives when pulled `over` past it.
float RubberDelta(float over, float viewSize) {
  // Also turns away NaN, and keeps the division below from meeting a zero view.
  if (!(viewSize > 0.0f)) return 0.0f;
  // The give grows ever more slowly and stays under viewSize: with a view of 100, pulling 100 past
  // the edge yields (1 - 1 / 1.55) * 100, about 35.
  return (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize * Sign(over);
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

bool ScrollRect::Measure(Bounds& view, Bounds& contentBounds) const {
  RectTransform* v = viewRect();
  RectTransform* c = content.Get();
  if (!v || !c) return false;
  const Rect vr = v->rect();
  view = {vr.min(), vr.max()};
  const auto corners = c->GetWorldCorners();
  const Transform& vt = v->transform();
  Vector2 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  // All four corners are needed because the content may be rotated relative to the view, which can
  // make any of them the extreme.
  for (const Vector3& w : corners) {
    const Vector3 p = vt.InverseTransformPoint(w);
    lo = glm::min(lo, Vector2(p));
    hi = glm::max(hi, Vector2(p));
  }
  // Content smaller than the view is held by its pivot.
  const Vector2 size = hi - lo, viewSize = view.size();
  const Vector2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a) {
    const float excess = viewSize[a] - size[a];
    // The padding makes the box as large as the view, so edge checks also work for small content.
    // With a view of 100, content of 60 and pivot 1, all 40 go to the low side, which holds the
    // content's high edge at the view's high edge.
    if (excess > 0.0f) {
      lo[a] -= excess * pivot[a];
      hi[a] += excess * (1.0f - pivot[a]);
    }
  }
  contentBounds = {lo, hi};
  return true;
}

// Returns the shift that, added to delta, makes the content cover the view again; zero on an axis
// that is switched off or has no gap.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Vector2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds view, cb;
  if (!Measure(view, cb)) return offset;
  const bool axes[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    const float lo = cb.min[a] + delta[a], hi = cb.max[a] + delta[a];
    const float toLow = view.min[a] - lo;   // > 0: content's low edge inside the view
    const float toHigh = view.max[a] - hi;  // < 0: content's high edge outside
    // With the view at 0..100 and the content at 10..210, toLow is -10 and the content must go
    // back by 10. The small tolerance keeps rounding errors from counting as a gap.
    if (toLow < -0.001f)
      offset[a] = toLow;
    else if (toHigh > 0.001f)
      offset[a] = toHigh;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Vector2 now = c->anchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position != now) c->SetAnchoredPosition(position);
}

float ScrollRect::horizontalNormalizedPosition() const {
  Bounds view, cb;
  if (!Measure(view, cb)) return 0.0f;
  const float hidden = cb.size().x - view.size().x;
  if (hidden <= 0.0f) return 0.0f;
  // 0 means the left edges meet, 1 the right edges. A view at 0..100 over content at -50..250
  // hides 200 and gives 50 / 200 = 0.25. The result is not clamped, so a pull past an edge goes
  // outside 0..1.
  return (view.min.x - cb.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
  Bounds view, cb;
  if (!Measure(view, cb)) return 0.0f;
  const float hidden = cb.size().y - view.size().y;
  if (hidden <= 0.0f) return 0.0f;
  // Counted from the top: 0 shows the top of the content, 1 its bottom.
  return (cb.max.y - view.max.y) / hidden;
}

Vector2 ScrollRect::normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

// Reverses the two getters: it finds where the content's left or top edge belongs and shifts by
// the difference. Unlike SetContentAnchoredPosition, it ignores the horizontal and vertical
// switches.
void ScrollRect::SetNormalized(float value, int axis) {
  RectTransform* c = content.Get();
  Bounds view, cb;
  if (!c || std::isnan(value) || !Measure(view, cb)) return;
  const float hidden = std::max(0.0f, cb.size()[axis] - view.size()[axis]);
  float delta = 0.0f;
  if (axis == 0)
    delta = (view.min.x - value * hidden) - cb.min.x;
  else
    delta = (view.max.y + value * hidden) - cb.max.y;
  Vector2 p = c->anchoredPosition();
  p[axis] += delta;
  if (p != c->anchoredPosition()) c->SetAnchoredPosition(p);
  // Otherwise leftover inertia would carry the content away from the position just set.
  velocity[axis] = 0.0f;
  UpdateScrollbars();
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
  SetNormalized(p.x, 0);
  SetNormalized(p.y, 1);
}

void ScrollRect::UpdateScrollbars() {
  // Picks up scrollbars assigned since the last call. While disabled it must not hook, or the
  // listeners OnDisable removed would return.
  if (isActiveAndEnabled()) HookScrollbars();
  Bounds view, cb;
  if (!Measure(view, cb)) return;
  if (Scrollbar* h = horizontalScrollbar.Get()) {
    h->SetSize(cb.size().x > 0.0f ? Clamp01(view.size().x / cb.size().x) : 1.0f);
    // A notifying setter would call the hooked listener, which runs SetNormalized and comes back
    // here.
    h->SetValueWithoutNotify(horizontalNormalizedPosition());
  }
  if (Scrollbar* v = verticalScrollbar.Get()) {
    v->SetSize(cb.size().y > 0.0f ? Clamp01(view.size().y / cb.size().y) : 1.0f);
    v->SetValueWithoutNotify(verticalNormalizedPosition());
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  // A press stops gliding content even if no drag follows.
  if (data.button == PointerButton::Primary) velocity = Vector2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  RectTransform* v = viewRect();
  RectTransform* c = content.Get();
  if (data.button != PointerButton::Primary || !isActiveAndEnabled() || !v || !c) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPoint(*v, data.position, local)) return;
  // The start is kept in the view's space, which stays put while the content moves.
  drag_->pointerStart = local;
  drag_->contentStart = c->anchoredPosition();
  drag_->active = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* v = viewRect();
  RectTransform* c = content.Get();
  if (!drag_->active || data.button != PointerButton::Primary || !isActiveAndEnabled() || !v || !c) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPoint(*v, data.position, local)) return;
  // Measured from the start of the drag rather than added up per event, so errors do not
  // accumulate.
  Vector2 position = drag_->contentStart + (local - drag_->pointerStart);
  // CalculateOffset measures the content where it is now, so it needs the difference from there,
  // not the target itself.
  const Vector2 offset = CalculateOffset(position - c->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    const Vector2 viewSize = v->rect().size();
    // The offset has already pulled the position back to the edge; this returns a damped part of
    // the pull, in the direction of the drag.
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], viewSize[a]);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button == PointerButton::Primary) drag_->active = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
  RectTransform* c = content.Get();
  if (!isActiveAndEnabled() || !c) return;
  Vector2 delta = data.scrollDelta;
  delta.y = -delta.y;  // wheel up shows what lies above: the content moves down
  if (vertical && !horizontal) {
    // With one axis in use, the stronger wheel direction drives it, so a sideways wheel also
    // scrolls a vertical list.
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0.0f;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0.0f;
  }
  Vector2 position = c->anchoredPosition() + delta * scrollSensitivity;
  // Elastic content may overshoot here; LateUpdate brings it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
  SetContentAnchoredPosition(position);
  UpdateScrollbars();
  data.Use();
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  const float dt = static_cast<float>(engine().time().unscaledDeltaTime());
  if (dt > 0.0f) {
    const Vector2 offset = CalculateOffset(Vector2(0.0f));
    if (!drag_->active && (offset != Vector2(0.0f) || velocity != Vector2(0.0f))) {
      Vector2 position = c->anchoredPosition();
      for (int a = 0; a < 2; ++a) {
        if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
          float speed = velocity[a];
          position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
          if (std::abs(speed) < 1.0f) speed = 0.0f;
          velocity[a] = speed;
        } else if (inertia) {
          // Raising the rate to dt makes the decay independent of the frame rate: at a rate of
          // 0.25, half a second leaves half the speed, however many frames it took.
          velocity[a] *= std::pow(decelerationRate, dt);
          // Decay alone would only approach zero, so slow movement is cut off.
          if (std::abs(velocity[a]) < 1.0f) velocity[a] = 0.0f;
          position[a] += velocity[a] * dt;
        } else {
          velocity[a] = 0.0f;
        }
      }
      if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
      SetContentAnchoredPosition(position);
    }
    if (drag_->active && inertia) {
      const Vector2 moved = (c->anchoredPosition() - drag_->previousPosition) / dt;
      // Blends toward the latest speed, by 0.2 at a dt of 0.02, so that a single uneven frame does
      // not decide the glide after release.
      velocity = LerpUnclamped(velocity, moved, std::min(1.0f, dt * 10.0f));
    }
  }
  drag_->previousPosition = c->anchoredPosition();
  UpdateScrollbars();
  const Vector2 n = normalizedPosition();
  if (n != drag_->previousNormalized) {
    // A stored (-1, -1) stands for no position recorded yet, so the first one is saved without an
    // event.
    const bool first = drag_->previousNormalized == Vector2(-1.0f);
    drag_->previousNormalized = n;
    if (!first) onValueChanged.Invoke(*this, n);
  }
}

void ScrollRect::HookScrollbars() {
  Scrollbar* bars[2] = {horizontalScrollbar.Get(), verticalScrollbar.Get()};
  for (int a = 0; a < 2; ++a) {
    // An unchanged scrollbar keeps its listener, which makes repeated calls from UpdateScrollbars
    // harmless.
    if (drag_->hooked[a].Get() == bars[a]) continue;
    if (Scrollbar* old = drag_->hooked[a].Get()) old->onValueChanged.RemoveListener(drag_->listener[a]);
    drag_->hooked[a] = Ref<Scrollbar>(bars[a]);
    drag_->listener[a] = 0;
    if (!bars[a]) continue;
    // The listener holds a Ref and checks it, since the scrollbar may outlive this object.
    const Ref<ScrollRect> self(this);
    drag_->listener[a] = bars[a]->onValueChanged.AddListener([self, a](float v) {
      if (ScrollRect* s = self.Get()) s->SetNormalized(v, a);
    });
  }
}

void ScrollRect::UnhookScrollbars() {
  for (int a = 0; a < 2; ++a) {
    if (Scrollbar* old = drag_->hooked[a].Get()) old->onValueChanged.RemoveListener(drag_->listener[a]);
    // Must be cleared, or the next HookScrollbars would take the bar as hooked and add no
    // listener.
    drag_->hooked[a] = nullptr;
    drag_->listener[a] = 0;
  }
}

void ScrollRect::OnEnable() {
  HookScrollbars();
  // Without this, a drag begun before the next LateUpdate would take an outdated position as
  // movement and produce a false velocity.
  if (RectTransform* c = content.Get()) drag_->previousPosition = c->anchoredPosition();
  UpdateScrollbars();
}

void ScrollRect::OnDisable() {
  UnhookScrollbars();
  // Later drag events are ignored until a new OnBeginDrag, even if the object is enabled again
  // mid-drag.
  drag_->active = false;
  velocity = Vector2(0.0f);
}

void ScrollRect::RemapRefs(RefRemapper& r) {
  r(content);
  r(viewport);
  r(horizontalScrollbar);
  r(verticalScrollbar);
  onValueChanged.RemapRefs(r);
}

}  // namespace engine
