#pragma once
// Dropdown: a list of text options with a current value shown in a caption.
// Showing it copies its (inactive) template into a pop-up list on top of the
// canvas, one item per option, inside the template's scroll view; a full-screen
// blocker behind the list closes it when pressed.
#include <string>
#include <vector>

#include "engine/ui/not_copied.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;
class Text;
class Toggle;

struct DropdownOption {
  std::string text;
};

class Dropdown;

// Put on the item (the Toggle) inside a dropdown's template.
class DropdownItem : public Component, public PointerEnterHandler, public CancelHandler {
  CS_COMPONENT(DropdownItem)

 public:
  Ref<Text> text;
  Ref<Toggle> toggle;
  Ref<Dropdown> owner;  // set on the shown copies

  void OnPointerEnter(PointerEventData& data) override;  // selects the item
  void OnCancel(BaseEventData& data) override;           // closes the list
  void RemapRefs(RefRemapper& r) override;
};

class Dropdown : public Selectable, public PointerClickHandler, public SubmitHandler, public CancelHandler {
  CS_COMPONENT(Dropdown)

 public:
  Ref<RectTransform> templateRect;  // inactive; holds a ScrollRect and a DropdownItem
  Ref<Text> captionText;
  std::vector<DropdownOption> options;
  UiEvent<int> onValueChanged;

  int value() const { return value_; }
  void SetValue(int v);  // clamped to the options; notifies on a real change
  void SetValueWithoutNotify(int v);
  std::string OptionText(int index) const;  // "" out of range
  void ClearOptions();                       // value back to 0, without a notice
  void AddOptions(const std::vector<std::string>& texts);
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return shown_->list.Get() != nullptr; }
  GameObject* shownList() const { return shown_->list.Get(); }

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(BaseEventData& data) override;
  void OnCancel(BaseEventData& data) override;

  void Awake() override;
  void OnDisable() override;
  void RemapRefs(RefRemapper& r) override;

 private:
  friend class DropdownItem;
  void Set(int v, bool notify);
  void OnItemChosen(int index);

  int value_ = 0;
  struct Shown {
    Ref<GameObject> list, blocker;
  };
  NotCopied<Shown> shown_;  // the shown pop-up; a copy has none
};

}  // namespace engine
