/*
 * Edits a single line of text from the frame's typed characters and keys. Insert and Erase build a
 * new string, move the caret and hand over to Set, which filters, stores, redraws the label and
 * notifies. The caret counts code points, and ByteOffset converts it wherever the string is cut.
 * An edit runs from ActivateInputField to DeactivateInputField, and keys are read only in between.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"

namespace engine {

int InputField::length() const { return static_cast<int>(CountCodePoints(text_)); }

std::size_t InputField::ByteOffset(int codePoint) const {
  // Walks from the start, as code points vary in length: in "aéb" code point 2 begins at byte 3. A
  // position past the end stops where decoding stops.
  std::size_t i = 0;
  char32_t cp;
  for (int k = 0; k < codePoint && NextCodePoint(text_, i, cp); ++k) {
  }
  return i;
}

void InputField::Set(std::string_view text, bool notify) {
  const std::size_t limit = characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : 0;
  std::string next = SanitisePrintable(text, limit);
  // Compared after filtering, so input that adds nothing printable causes no notification.
  if (next == text_) return;
  text_ = std::move(next);
  // A shorter text may leave the caret past its end, and UpdateLabel inserts at the caret, so it
  // is clamped first.
  edit_->caret = std::clamp(edit_->caret, 0, length());
  UpdateLabel();
  if (notify) onValueChanged.Invoke(*this, text_);
}

void InputField::SetText(std::string_view text) { Set(text, true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Set(text, false); }

void InputField::SetCaretPosition(int position) {
  edit_->caret = std::clamp(position, 0, length());
  UpdateLabel();
}

void InputField::Insert(std::string_view typed) {
  const int room = characterLimit > 0 ? characterLimit - length() : -1;
  // A full field must stop here, because a limit of 0 passed on below means no limit. With limit
  // 10 and length 8, room is 2 and the rest of the typed text is cut.
  if (room == 0) return;
  const std::string clean = SanitisePrintable(typed, room > 0 ? static_cast<std::size_t>(room) : 0);
  if (clean.empty()) return;
  std::string next = text_;
  next.insert(ByteOffset(edit_->caret), clean);
  // Moved before Set, so the label and the listeners already see the caret behind the inserted
  // text.
  edit_->caret += static_cast<int>(CountCodePoints(clean));
  Set(next, true);
}

void InputField::Erase(int from, int to) {
  // Clamping makes Backspace at the start, (-1, 0), and Delete at the end, (n, n + 1), empty
  // ranges that change nothing.
  from = std::clamp(from, 0, length());
  to = std::clamp(to, from, length());
  if (from == to) return;
  std::string next = text_;
  const std::size_t a = ByteOffset(from), b = ByteOffset(to);
  next.erase(a, b - a);
  edit_->caret = from;
  Set(next, true);
}

void InputField::UpdateLabel() {
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
  Text* label = textComponent.Get();
  if (!label) return;
  // The caret mark goes into a copy, so it never becomes part of text_.
  std::string shown = text_;
  // A caret blinking twice a second (real time) while editing.
  if (edit_->focused && std::fmod(engine().time().realtimeSinceStartup(), 1.0) < 0.5)
    shown.insert(ByteOffset(edit_->caret), "|");
  label->text = std::move(shown);
}

void InputField::ActivateInputField() {
  if (edit_->focused || !isActiveAndEnabled() || !IsInteractable()) return;
  edit_->focused = true;
  // Kept for Escape, which puts this text back.
  edit_->original = text_;
  edit_->caret = length();
  UpdateLabel();
}

void InputField::DeactivateInputField() {
  if (!edit_->focused) return;
  // Cleared before the event, so a listener that ends the edit again returns at once and onEndEdit
  // fires once.
  edit_->focused = false;
  UpdateLabel();
  onEndEdit.Invoke(*this, text_);
}

void InputField::OnUpdateSelected(BaseEventData& data) {
  if (!edit_->focused) return;
  data.Use();  // keys typed here are not navigation
  UiSystem* ui = engine().GetSystem<UiSystem>();
  Input* in = ui ? ui->input() : nullptr;
  if (!in) return;
  if (in->GetKeyDown(Key::Escape)) {
    // Goes through SetText, so listeners hear of the restored text before onEndEdit delivers it.
    SetText(edit_->original);
    DeactivateInputField();
    return;
  }
  if (!in->inputString().empty()) Insert(in->inputString());
  if (!edit_->focused) return;  // a listener may have ended the edit
  if (in->GetKeyDown(Key::Backspace)) Erase(edit_->caret - 1, edit_->caret);
  if (in->GetKeyDown(Key::Delete)) Erase(edit_->caret, edit_->caret + 1);
  if (in->GetKeyDown(Key::Left)) SetCaretPosition(edit_->caret - 1);
  if (in->GetKeyDown(Key::Right)) SetCaretPosition(edit_->caret + 1);
  if (in->GetKeyDown(Key::Home)) SetCaretPosition(0);
  if (in->GetKeyDown(Key::End)) SetCaretPosition(length());
  if (in->GetKeyDown(Key::Return) || in->GetKeyDown(Key::KeypadEnter)) {
    DeactivateInputField();
    return;
  }
  // Runs on each update even without a key, since the caret's blinking depends on the time.
  UpdateLabel();
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (data.button == PointerButton::Primary) ActivateInputField();
}

void InputField::OnSubmit(BaseEventData& data) {
  if (!edit_->focused) {
    ActivateInputField();
    data.Use();
  }
}

void InputField::OnDeselect(BaseEventData& data) {
  DeactivateInputField();
  Selectable::OnDeselect(data);
}

void InputField::Awake() {
  Selectable::Awake();
  // Typed markup then appears as plain characters.
  if (Text* label = textComponent.Get()) label->richText = false;
  UpdateLabel();
}

void InputField::OnDisable() {
  // Ends a running edit first, so onEndEdit still fires when the field is switched off.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::RemapRefs(RefRemapper& r) {
  Selectable::RemapRefs(r);
  r(textComponent);
  r(placeholder);
  onValueChanged.RemapRefs(r);
  onEndEdit.RemapRefs(r);
}

}  // namespace engine
