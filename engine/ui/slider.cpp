/*
 * Holds a value between two limits and shows it through the anchors of a fill and a handle. Code
 * and dragging both end in Set, which clamps, stores, redraws and then notifies, while a change of
 * limits or rounding sends the current value through it again. Dragging works in normalised
 * positions, which SetNormalizedValue turns into values. The press sets the grab offset that later
 * drag events subtract.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"

namespace engine {

int Slider::axis() const {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::ClampValue(float v) const {
  // The limits may be given in either order, but std::clamp needs the lower one first.
  const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::nearbyint(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  if (std::isnan(v)) return;
  const float next = ClampValue(v);
  // Stopping on an equal value also ends the recursion when a listener writes the same value back.
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(*this, value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0.0f;
  return InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float n) {
  if (std::isnan(n)) return;
  // Works for a falling range too: from 10 to 0, a position of 0.25 gives 7.5.
  SetValue(LerpUnclamped(minValue_, maxValue_, Clamp01(n)));
}

void Slider::SetMinValue(float v) {
  if (!std::isfinite(v) || v == minValue_) return;
  minValue_ = v;
  Set(value_, true);
  // Set returns early when the value itself is unchanged, yet its place on the track has moved. A
  // value of 5 sits at 0.5 in 0 to 10, but at 0.25 once the maximum is 20. SetMaxValue needs the
  // same second call.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (!std::isfinite(v) || v == maxValue_) return;
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  if (whole == wholeNumbers_) return;
  wholeNumbers_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
    // The fill is anchored to the end where the value starts. At 0.25 it spans 0 to 0.25, or 0.75
    // to 1 when reversed. Anchors on the other axis are kept.
    lo[a] = reversed() ? 1.0f - n : 0.0f;
    hi[a] = reversed() ? 1.0f : n;
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
    lo[a] = hi[a] = reversed() ? 1.0f - n : n;
    handle->SetAnchors(lo, hi);
  }
}

bool Slider::MayDrag(const PointerEventData& data) const {
  return isActiveAndEnabled() && IsInteractable() && data.button == PointerButton::Primary;
}

void Slider::UpdateDrag(const PointerEventData& data) {
  // The track is the handle's parent (or the fill's), else the slider itself.
  RectTransform* track = nullptr;
  if (RectTransform* h = handleRect.Get()) track = h->parentRect();
  if (!track)
    if (RectTransform* f = fillRect.Get()) track = f->parentRect();
  if (!track) track = gameObject().GetComponent<RectTransform>();
  if (!track) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPoint(*track, data.position, local)) return;
  const Rect r = track->rect();
  const int a = axis();
  if (!(r.size()[a] > 0.0f)) return;
  // On a track from -100 to 100, a pointer at 0 that grabbed the handle 10 past its centre gives
  // (0 - 10 + 100) / 200 = 0.45, or 0.55 when reversed.
  float n = Clamp01((local[a] - offset_[a] - r.min()[a]) / r.size()[a]);
  if (reversed()) n = 1.0f - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  if (!MayDrag(data)) return;
  Selectable::OnPointerDown(data);
  // Clears the offset of the previous press, which would otherwise shift a jump to a point on the
  // track.
  offset_ = Vector2(0.0f);
  // A press on the handle keeps the handle where it was grabbed.
  if (RectTransform* h = handleRect.Get(); h && RectTransformUtility::RectangleContainsScreenPoint(*h, data.position)) {
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPoint(*h, data.position, local)) offset_ = local - h->rect().center();
  } else {
    UpdateDrag(data);
  }
}

void Slider::OnDrag(PointerEventData& data) {
  if (MayDrag(data)) UpdateDrag(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings a stored value that didn't pass through Set into range. Listeners aren't told.
  value_ = ClampValue(value_);
  UpdateVisuals();
}

void Slider::RemapRefs(RefRemapper& r) {
  Selectable::RemapRefs(r);
  r(fillRect);
  r(handleRect);
  onValueChanged.RemapRefs(r);
}

}  // namespace engine
