/*
 * Maps a value in [0, 1] onto the anchors of a handle rectangle, and pointer positions back onto
 * the value. SetValue, SetValueWithoutNotify and dragging all end in Set, which snaps, stores,
 * redraws and then notifies. A press fixes the grab offset that later drag events reuse, so
 * OnPointerDown has to come before OnDrag.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool Scrollbar::isVertical() const {
  return direction == ScrollbarDirection::TopToBottom || direction == ScrollbarDirection::BottomToTop;
}

bool Scrollbar::startsFromFar() const {
  return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
}

void Scrollbar::Set(float v, bool notify) {
  if (std::isnan(v)) return;
  v = Clamp01(v);
  // Snaps to evenly spaced stops, both ends included: with 5 steps, 0.3 * 4 = 1.2 rounds to 1 and
  // gives 0.25. One step would divide by zero, hence the test for more than one.
  if (numberOfSteps > 1) v = std::nearbyint(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(*this, value_);
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetSize(float s) {
  if (std::isnan(s)) return;
  s = Clamp01(s);
  if (s == size_) return;
  size_ = s;
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* h = handleRect.Get();
  if (!h) return;
  const int a = isVertical() ? 1 : 0;
  // The handle can only move over the part of the track it doesn't cover. Value 0.5 with size 0.2
  // gives anchors 0.4 to 0.6; value 0 top to bottom gives 0.8 to 1.
  float lo = value_ * (1.0f - size_);
  if (startsFromFar()) lo = 1.0f - size_ - lo;
  Vector2 mn = h->anchorMin(), mx = h->anchorMax();
  mn[a] = lo;
  mx[a] = lo + size_;
  h->SetAnchors(mn, mx);
}

bool Scrollbar::MayDrag(const PointerEventData& data) const {
  return isActiveAndEnabled() && IsInteractable() && data.button == PointerButton::Primary;
}

void Scrollbar::UpdateDrag(const PointerEventData& data) {
  RectTransform* h = handleRect.Get();
  RectTransform* track = h ? h->parentRect() : nullptr;
  if (!track) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPoint(*track, data.position, local)) return;
  const int a = isVertical() ? 1 : 0;
  const Rect r = track->rect();
  const float length = r.size()[a];
  const float travel = length * (1.0f - size_);
  // A handle that fills the track has no travel to divide by, so the value stays as it is.
  if (!(travel > 0.0f)) return;
  // The handle's low edge, from the track's low edge.
  const float lowEdge = local[a] - offset_[a] - r.min()[a] - length * size_ * 0.5f;
  float v = lowEdge / travel;
  if (startsFromFar()) v = 1.0f - v;
  SetValue(v);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
  if (!MayDrag(data)) return;
  Selectable::OnPointerDown(data);
  offset_ = Vector2(0.0f);
  RectTransform* h = handleRect.Get();
  if (h && RectTransformUtility::RectangleContainsScreenPoint(*h, data.position)) {
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPoint(*h, data.position, local)) offset_ = local - h->rect().center();
  } else {
    UpdateDrag(data);  // a press on the track jumps the handle there
  }
}

void Scrollbar::OnDrag(PointerEventData& data) {
  if (MayDrag(data)) UpdateDrag(data);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::RemapRefs(RefRemapper& r) {
  Selectable::RemapRefs(r);
  r(handleRect);
  onValueChanged.RemapRefs(r);
}

}  // namespace engine
