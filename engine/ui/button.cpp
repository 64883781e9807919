/*
 * Funnels both input paths through Press, so its active and interactable test guards clicks and
 * submits alike; other pointer buttons are dropped earlier.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke(*this);
}

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Primary) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

void Button::RemapRefs(RefRemapper& r) {
  Selectable::RemapRefs(r);
  onClick.RemapRefs(r);
}

}  // namespace engine
