#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using ui_test::UiFixture;
using Log = std::vector<std::string>;

// A scene component whose operations authored listeners call by name.
class Counter : public Component {
  CS_COMPONENT(Counter)

 public:
  Counter() = default;
  explicit Counter(Log* l) : log(l) {}
  Log* log = nullptr;
  void Bump() { log->push_back(gameObject().name() + ".Bump"); }
  void Take(float v) { log->push_back(gameObject().name() + ".Take " + std::to_string(static_cast<int>(v * 10))); }
  const MessageTable& Messages() const override {
    static const MessageTable t = MessageTable().Register("Bump", &Counter::Bump).Register("Take", &Counter::Take);
    return t;
  }
};

TEST(Button, TwoTiersOfClickHandlers) {
  UiFixture f;
  Log log;
  Button* button = DefaultControls::CreateButton(f.root(), "ok");
  GameObject* target = f.engine.CreateObject("menu");
  auto* counter = target->AddComponent<Counter>(&log);
  button->onClick.AddAuthoredListener(counter, "Bump");
  button->onClick.AddAuthoredListener(counter, "Take", 0.5f);
  button->onClick.AddListener([&] { log.push_back("run-time 1"); });
  // Run-time listeners come after the authored ones, whatever the order they were added.
  button->Press();
  EXPECT_EQ(log, (Log{"menu.Bump", "menu.Take 5", "run-time 1"}));

  // "Replace the handlers": only the run-time tier goes.
  log.clear();
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([&] { log.push_back("run-time 2"); });
  button->Press();
  EXPECT_EQ(log, (Log{"menu.Bump", "menu.Take 5", "run-time 2"}));

  // A destroyed target is skipped; an unknown operation does nothing (logged once).
  log.clear();
  GameObject* other = f.engine.CreateObject("other");
  button->onClick.AddAuthoredListener(other->AddComponent<Counter>(&log), "Nope");
  f.engine.Destroy(target);
  std::vector<std::string> warnings;
  {
    ScopedLogSink sink([&](LogLevel, std::string_view m) { warnings.emplace_back(m); });
    button->Press();
  }
  EXPECT_EQ(log, (Log{"run-time 2"}));
  EXPECT_EQ(warnings.size(), 1u);

  // Submit presses it too; a disabled or non-interactable one does nothing.
  log.clear();
  BaseEventData data(f.eventSystem);
  ExecuteEvents::Execute(&button->gameObject(), data, EventKind::Submit);
  button->interactable = false;
  button->Press();
  EXPECT_EQ(log, (Log{"run-time 2"}));
}

TEST(Button, ACopyKeepsAuthoredListenersOnly) {
  UiFixture f;
  Log log;
  GameObject* tile = f.engine.CreateObject("tile", &f.root());
  auto* own = tile->AddComponent<Counter>(&log);  // inside the copied tree
  GameObject* menu = f.engine.CreateObject("menu");
  auto* outside = menu->AddComponent<Counter>(&log);
  Button* button = DefaultControls::CreateButton(*tile, "button");
  button->onClick.AddAuthoredListener(own, "Bump");
  button->onClick.AddAuthoredListener(outside, "Bump");
  button->onClick.AddListener([&] { log.push_back("run-time"); });

  GameObject* copy = f.engine.Instantiate(*tile, &f.root());
  copy->SetName("copy");
  Button* copied = copy->GetComponentInChildren<Button>();
  ASSERT_NE(copied, button);
  EXPECT_EQ(copied->onClick.runtimeListenerCount(), 0);
  copied->Press();
  EXPECT_EQ(log, (Log{"copy.Bump", "menu.Bump"}));  // the inner target is the copy's own
  log.clear();
  button->Press();
  EXPECT_EQ(log, (Log{"tile.Bump", "menu.Bump", "run-time"}));
}

TEST(Slider, WritesNotifyOnlyOnRealChanges) {
  UiFixture f;
  Slider* slider = DefaultControls::CreateSlider(f.root(), "s");
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider->SetValue(0.25f);
  slider->SetValue(0.25f);  // no change
  slider->SetValue(7.0f);   // clamped to 1
  slider->SetValue(NAN);    // refused
  slider->SetValueWithoutNotify(0.5f);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);

  seen.clear();
  slider->SetMaxValue(0.4f);  // the value is clamped again, and that is a change
  EXPECT_EQ(seen, (std::vector<float>{0.4f}));
  slider->SetMinValue(0.0f);
  slider->SetMaxValue(10.0f);
  slider->SetWholeNumbers(true);
  seen.clear();
  slider->SetValue(2.5f);  // halves go to even
  slider->SetValue(3.4f);
  EXPECT_EQ(seen, (std::vector<float>{2.0f, 3.0f}));
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.3f);
  // The fill and the handle show the value.
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().x, 0.3f);
  EXPECT_FLOAT_EQ(slider->handleRect->anchorMin().x, 0.3f);

  // A listener that writes the value again gets that write once, after it returns.
  seen.clear();
  int depth = 0, maxDepth = 0;
  slider->onValueChanged.RemoveAllListeners();
  slider->onValueChanged.AddListener([&](float v) {
    maxDepth = std::max(maxDepth, ++depth);
    seen.push_back(v);
    if (v > 5.0f) slider->SetValue(5.0f);  // a cap enforced from the handler
    --depth;
  });
  slider->SetValue(9.0f);
  EXPECT_EQ(seen, (std::vector<float>{9.0f, 5.0f}));
  EXPECT_EQ(maxDepth, 1);
  EXPECT_FLOAT_EQ(slider->value(), 5.0f);
}

TEST(Slider, DraggingSetsTheValueAndMovesDoNotChangeIt) {
  UiFixture f;
  Slider* slider = DefaultControls::CreateSlider(f.root(), "s");
  UiFixture::Place(slider->gameObject(), {100, 100}, {220, 20});  // handle travel x 110..310
  f.MoveMouse({160, 110});
  f.Press();
  f.Frame();
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  EXPECT_EQ(f.selected(), &slider->gameObject());
  f.MoveMouse({500, 110});  // past the end
  f.Frame();
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  f.Release();
  f.Frame();

  f.Tap(Key::Left);  // navigation goes to neighbours; the value stays
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST(Toggle, GroupKeepsOneOn) {
  UiFixture f;
  GameObject* groupObject = f.engine.CreateObject("group", &f.root());
  ToggleGroup* group = groupObject->AddComponent<ToggleGroup>();
  Toggle* t[3];
  Log log;
  for (int i = 0; i < 3; ++i) {
    t[i] = DefaultControls::CreateToggle(*groupObject, "t" + std::to_string(i));
    t[i]->SetIsOnWithoutNotify(false);
    UiFixture::Place(t[i]->gameObject(), {0, 100.0f * i}, {100, 20});
    t[i]->SetGroup(group);
    t[i]->onValueChanged.AddListener([&log, i](bool on) { log.push_back("t" + std::to_string(i) + (on ? " on" : " off")); });
  }
  f.Frame();  // the group starts and switches the first on
  EXPECT_TRUE(t[0]->isOn());
  EXPECT_TRUE(t[0]->graphic->enabled());
  EXPECT_FALSE(t[1]->graphic->enabled());
  log.clear();

  f.Click({10, 110});
  EXPECT_EQ(log, (Log{"t0 off", "t1 on"}));
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{t[1]});
  log.clear();
  f.Click({10, 110});  // the only one on cannot be switched off
  EXPECT_TRUE(t[1]->isOn());
  EXPECT_TRUE(log.empty());

  group->allowSwitchOff = true;
  f.Click({10, 110});
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(log, (Log{"t1 off"}));
}

TEST(Dropdown, ShowsAScrollableListOfEveryOption) {
  UiFixture f;
  Dropdown* dropdown = DefaultControls::CreateDropdown(f.root(), "country");
  UiFixture::Place(dropdown->gameObject(), {300, 400}, {160, 30});
  std::vector<std::string> names;
  for (int i = 0; i < 187; ++i) names.push_back("Country " + std::to_string(i));
  dropdown->AddOptions(names);
  EXPECT_EQ(dropdown->captionText->text, "Country 0");
  std::vector<int> seen;
  dropdown->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
  dropdown->SetValue(500);  // clamped
  EXPECT_EQ(dropdown->value(), 186);
  EXPECT_EQ(dropdown->OptionText(186), "Country 186");
  EXPECT_EQ(dropdown->OptionText(187), "");
  EXPECT_EQ(dropdown->OptionText(-1), "");
  dropdown->SetValue(2);

  f.Click({380, 415});
  ASSERT_TRUE(dropdown->IsExpanded());
  GameObject* list = dropdown->shownList();
  EXPECT_EQ(list->parent(), &f.root());
  EXPECT_EQ(list->siblingIndex(), f.root().childCount() - 1);  // on top of everything
  const auto items = list->GetComponentsInChildren<DropdownItem>();
  EXPECT_EQ(items.size(), 187u);
  EXPECT_EQ(items[5]->text->text, "Country 5");
  EXPECT_EQ(f.selected(), &items[2]->gameObject());  // the current option
  EXPECT_TRUE(items[2]->toggle->isOn());

  // Clicking an item picks it and closes the list; the dropdown is selected again.
  const Rect r = RectTransform::Of(items[3]->gameObject()).worldRect();
  f.Click(r.center());
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->value(), 3);
  EXPECT_EQ(seen, (std::vector<int>{186, 2, 3}));
  EXPECT_EQ(dropdown->captionText->text, "Country 3");
  EXPECT_EQ(f.selected(), &dropdown->gameObject());

  // A press beside the list closes it without a change.
  f.Click({380, 415});
  ASSERT_TRUE(dropdown->IsExpanded());
  f.Click({750, 50});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->value(), 3);

  dropdown->ClearOptions();
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(dropdown->captionText->text, "");
}

TEST(InputField, TypingFiltersLimitsAndNotifies) {
  UiFixture f;
  InputField* field = DefaultControls::CreateInputField(f.root(), "name", "Your name");
  UiFixture::Place(field->gameObject(), {100, 100}, {200, 30});
  field->characterLimit = 8;
  Log log;
  field->onValueChanged.AddListener([&](const std::string& s) { log.push_back("changed " + s); });
  field->onEndEdit.AddListener([&](const std::string& s) { log.push_back("end " + s); });
  EXPECT_TRUE(field->placeholder->enabled());

  f.Click({150, 115});
  ASSERT_TRUE(field->isFocused());
  f.input->Push(TextEvent{"Zoë"});
  f.Frame();
  f.input->Push(TextEvent{"<b>Kart\x01racer"});  // cut at 8 code points; controls never get in
  f.Frame();
  EXPECT_EQ(field->text(), "Zoë<b>Ka");
  EXPECT_FALSE(field->placeholder->enabled());
  f.Tap(Key::Backspace);
  EXPECT_EQ(field->text(), "Zoë<b>K");
  f.Frame();
  // Return ends the edit; it is not also a submit that re-opens it.
  f.Tap(Key::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(log, (Log{"changed Zoë", "changed Zoë<b>Ka", "changed Zoë<b>K", "end Zoë<b>K"}));
  EXPECT_EQ(field->textComponent->text, "Zoë<b>K");
  EXPECT_FALSE(field->textComponent->richText);

  // Escape puts back the text from before the edit.
  log.clear();
  f.Frame();
  f.Click({150, 115});
  f.input->Push(TextEvent{"!"});
  f.Frame();
  f.Tap(Key::Escape);
  EXPECT_EQ(field->text(), "Zoë<b>K");
  EXPECT_EQ(log, (Log{"changed Zoë<b>K!", "changed Zoë<b>K", "end Zoë<b>K"}));

  // Code writes go through the same filter and limit.
  field->SetText("a\nb\xFF" "cdefghijkl");
  EXPECT_EQ(field->text(), "abcdefgh");
}

TEST(InputField, AHandlerThatWritesTheFieldIsNotReentered) {
  UiFixture f;
  InputField* field = DefaultControls::CreateInputField(f.root(), "code");
  std::vector<std::string> seen;
  int depth = 0, maxDepth = 0;
  field->onValueChanged.AddListener([&](const std::string& s) {
    maxDepth = std::max(maxDepth, ++depth);
    seen.push_back(s);
    std::string upper = s;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    field->SetText(upper);
    --depth;
  });
  field->SetText("abc");
  EXPECT_EQ(seen, (std::vector<std::string>{"abc", "ABC"}));
  EXPECT_EQ(maxDepth, 1);
  EXPECT_EQ(field->text(), "ABC");

  // A handler that never settles is cut off rather than looping for ever.
  field->onValueChanged.RemoveAllListeners();
  int calls = 0;
  field->onValueChanged.AddListener([&](const std::string& s) {
    ++calls;
    field->SetText(s + "x");
  });
  std::vector<std::string> warnings;
  ScopedLogSink sink([&](LogLevel, std::string_view m) { warnings.emplace_back(m); });
  field->SetTextWithoutNotify("");
  field->SetText("q");
  EXPECT_EQ(calls, 16);
  EXPECT_EQ(warnings.size(), 1u);
}

TEST(ScrollRect, NormalisedPositionScrollbarAndClampedEdges) {
  UiFixture f;
  ScrollRect* view = DefaultControls::CreateScrollView(f.root(), "view");
  UiFixture::Place(view->gameObject(), {0, 0}, {220, 200});  // viewport 200 x 200
  view->movementType = MovementType::Clamped;
  RectTransform* content = view->content.Get();
  content->SetSizeDelta({0, 1000});
  f.Frame();
  EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0.0f);  // at the top
  Scrollbar* bar = view->verticalScrollbar.Get();
  EXPECT_NEAR(bar->size(), 0.2f, 1e-5f);

  view->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition().y, 400.0f, 1e-3f);
  EXPECT_NEAR(bar->value(), 0.5f, 1e-5f);

  bar->SetValue(1.0f);  // the bar drives the view
  EXPECT_NEAR(content->anchoredPosition().y, 800.0f, 1e-3f);

  f.MoveMouse({100, 100});
  f.input->Push(MouseWheelEvent{{0, -5}});  // down, past the end: held at the bottom
  f.Frame();
  EXPECT_NEAR(content->anchoredPosition().y, 800.0f, 1e-3f);
  EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f);

  // Elastic: pulled past the top, it springs back over time.
  view->movementType = MovementType::Elastic;
  view->SetVerticalNormalizedPosition(0.0f);
  content->SetAnchoredPosition({0, -100});
  for (int i = 0; i < 60; ++i) f.Frame();
  EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);
}

TEST(ScrollRect, AFlungViewCoastsAndSlowsToAStop) {
  UiFixture f;
  ScrollRect* view = DefaultControls::CreateScrollView(f.root(), "view");
  UiFixture::Place(view->gameObject(), {0, 0}, {220, 200});
  RectTransform* content = view->content.Get();
  content->SetSizeDelta({0, 5000});
  f.MoveMouse({100, 20});
  f.Press();
  f.Frame();
  for (int i = 1; i <= 4; ++i) {  // 30 units a frame upward
    f.MoveMouse({100, 20.0f + 30 * i});
    f.Frame();
  }
  f.Release();
  f.Frame();
  const float released = content->anchoredPosition().y;
  EXPECT_GT(view->velocity.y, 100.0f);
  f.Frame();
  const float step1 = content->anchoredPosition().y - released;
  EXPECT_GT(step1, 0.0f);  // it keeps going the way it was thrown
  for (int i = 0; i < 600; ++i) f.Frame();
  EXPECT_EQ(view->velocity.y, 0.0f);
  const float rest = content->anchoredPosition().y;
  f.Frame();
  EXPECT_EQ(content->anchoredPosition().y, rest);
  EXPECT_LT(rest, 4800.0f);  // it came to rest inside the content
}

TEST(Selectable, StateTintsMultiplyAndNeverTouchTheColour) {
  UiFixture f;
  Button* button = DefaultControls::CreateButton(f.root(), "b");
  UiFixture::Place(button->gameObject(), {0, 0}, {100, 40});
  UiImage* image = button->gameObject().GetComponent<UiImage>();
  image->color = {0.5f, 1.0f, 1.0f, 0.8f};
  button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};

  f.MoveMouse({50, 20});
  f.Press();
  f.Frame();
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
  EXPECT_EQ(image->stateTint(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(image->color, (Color{0.5f, 1.0f, 1.0f, 0.8f}));
  // What is drawn is the product.
  const QuadBatch& batch = f.ui->overlayBatch();
  ASSERT_GE(batch.quadCount(), 1u);
  const Color32 drawn = batch.vertices()[0].color;
  EXPECT_EQ(drawn.r, 64);
  EXPECT_EQ(drawn.g, 128);
  EXPECT_EQ(drawn.a, 204);

  f.Release();
  f.Frame();
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Selected);
  button->interactable = false;
  f.Frame();
  EXPECT_EQ(image->stateTint(), button->colors.disabledColor);
  // A game colour outside 0..1 is kept as written, and clamped only when drawn.
  image->color = {2.0f, -1.0f, 0.5f, 1.0f};
  button->interactable = true;
  button->transition = SelectableTransition::None;
  f.Frame();
  EXPECT_EQ(image->color, (Color{2.0f, -1.0f, 0.5f, 1.0f}));
  EXPECT_EQ(f.ui->overlayBatch().vertices()[0].color, (Color32{255, 0, 128, 255}));
}

}  // namespace
