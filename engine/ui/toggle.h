#pragma once
// Toggle: an on/off control; in a ToggleGroup at most one is on (exactly one
// unless the group allows switching all off). The checkmark graphic is shown
// only while it is on.
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler, public SubmitHandler {
  CS_COMPONENT(Toggle)

 public:
  Ref<Graphic> graphic;  // the checkmark
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);  // notifies on a real change
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& data) override;  // flips it (primary button)
  void OnSubmit(BaseEventData& data) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void RemapRefs(RefRemapper& r) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  void Flip();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
  CS_COMPONENT(ToggleGroup)

 public:
  ToggleGroup() = default;
  ToggleGroup(const ToggleGroup& other);  // members join again as they wake

  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;  // the toggles that are on
  void SetAllTogglesOff(bool notify = true);    // even when switching off is not allowed
  // Turns every other member off.
  void NotifyToggleOn(Toggle& toggle, bool notify = true);

  void Start() override;  // without allowSwitchOff, turns the first member on if none is

 private:
  friend class Toggle;
  void Register(Toggle& t);
  void Unregister(Toggle& t);
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
