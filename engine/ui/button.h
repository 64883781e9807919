#pragma once
// Button: raises onClick on a primary click and on submit, when interactable.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
  CS_COMPONENT(Button)

 public:
  UiEvent<> onClick;

  void Press();  // what a click does: onClick, when active and interactable

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(BaseEventData& data) override;
  void RemapRefs(RefRemapper& r) override;
};

}  // namespace engine
