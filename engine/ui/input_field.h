#pragma once
// InputField: one line of text typed by the player. Only printable UTF-8 gets
// in, up to characterLimit code points. Every change notifies onValueChanged
// at once; a change made by a listener is delivered after it, once, never
// nested. Return ends the edit (onEndEdit), Escape restores the text first.
#include <string>
#include <string_view>

#include "engine/ui/not_copied.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable, public UpdateSelectedHandler, public PointerClickHandler, public SubmitHandler {
  CS_COMPONENT(InputField)

 public:
  Ref<Text> textComponent;  // shows the text (rich text off)
  Ref<Graphic> placeholder;  // shown while the text is empty
  int characterLimit = 0;    // code points; 0: no limit
  UiEvent<std::string> onValueChanged;
  UiEvent<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);  // filtered and cut to the limit; notifies on a real change
  void SetTextWithoutNotify(std::string_view text);
  bool isFocused() const { return edit_->focused; }
  int caretPosition() const { return edit_->caret; }  // in code points
  void SetCaretPosition(int position);

  void ActivateInputField();    // starts editing
  void DeactivateInputField();  // ends editing with onEndEdit

  void OnUpdateSelected(BaseEventData& data) override;  // typing, while focused; uses the event
  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(BaseEventData& data) override;
  void OnDeselect(BaseEventData& data) override;

  void Awake() override;
  void OnDisable() override;
  void RemapRefs(RefRemapper& r) override;

 private:
  void Set(std::string_view text, bool notify);
  void Insert(std::string_view typed);
  void Erase(int from, int to);  // code points [from, to)
  void UpdateLabel();
  std::size_t ByteOffset(int codePoint) const;
  int length() const;

  std::string text_;
  struct Edit {
    bool focused = false;
    int caret = 0;
    std::string original;
  };
  NotCopied<Edit> edit_;  // a copy is not being edited
};

}  // namespace engine
