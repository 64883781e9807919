#pragma once
// Scrollbar: a value in [0, 1] where 0 is the start of the bar (left for the
// left-to-right and top for the top-to-bottom direction), and a handle size
// in [0, 1]. Dragging the handle or pressing the track sets the value.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

enum class ScrollbarDirection { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

class Scrollbar : public Selectable, public DragHandler, public InitializePotentialDragHandler {
  CS_COMPONENT(Scrollbar)

 public:
  Ref<RectTransform> handleRect;  // a child of the track rectangle
  ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
  int numberOfSteps = 0;  // 0 or 1: continuous; otherwise values snap to steps
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);  // clamped to [0, 1], snapped to the steps; notifies on a real change
  void SetValueWithoutNotify(float v);
  float size() const { return size_; }
  void SetSize(float s);  // clamped to [0, 1]
  bool isVertical() const;

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;

  void OnEnable() override;
  void RemapRefs(RefRemapper& r) override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& data);
  bool MayDrag(const PointerEventData& data) const;
  bool startsFromFar() const;  // the value grows from the right or the top

  float value_ = 0.0f;
  float size_ = 0.2f;
  Vector2 offset_{0.0f};
};

}  // namespace engine
