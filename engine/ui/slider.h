#pragma once
// Slider: a value between minValue and maxValue, set by code or by dragging;
// any write notifies onValueChanged, only on a real change. It shows the value
// through the anchors of a fill rectangle and of a handle. Navigation moves
// pass through to the selectable's neighbours (value steps are the game's).
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public DragHandler, public InitializePotentialDragHandler {
  CS_COMPONENT(Slider)

 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);  // clamped (and rounded to whole numbers if asked); NaN is refused
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;  // 0..1 from min to max
  void SetNormalizedValue(float n);

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetMinValue(float v);  // the value is clamped again (and notifies if that changes it)
  void SetMaxValue(float v);
  void SetWholeNumbers(bool whole);

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;

  void OnEnable() override;
  void RemapRefs(RefRemapper& r) override;

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& data);
  bool MayDrag(const PointerEventData& data) const;
  int axis() const;
  bool reversed() const;

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  Vector2 offset_{0.0f};  // where on the handle the press landed
};

}  // namespace engine
