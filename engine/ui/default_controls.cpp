/*
 * Builds ready-made interface controls as small object trees under a given parent and returns the
 * main component of each. Child makes an object with a given size, Stretched one that follows its
 * parent's edges with insets, and Label adds text to an object. Builders of composite controls
 * then add graphics and point the control at its parts. CreateDropdown builds its list with
 * CreateScrollView, which in turn uses CreateScrollbar.
 */
#include "engine/ui/default_controls.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/input_module.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"

namespace engine::DefaultControls {
namespace {

constexpr Color kPanel{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kTrack{0.75f, 0.75f, 0.75f, 1.0f};
constexpr Color kInk{0.12f, 0.12f, 0.12f, 1.0f};

GameObject* Child(GameObject& parent, const std::string& name, const Vector2& size) {
  GameObject* o = parent.engine().CreateObject(name, &parent);
  RectTransform& rt = RectTransform::Of(*o);
  rt.SetSizeDelta(size);
  return o;
}

// Positive insets move the edges inward and negative ones push them outward. The upper inset is
// negated because that offset points away from the parent's top right corner. Insets (10, 6) and
// (25, 7) in a 160 x 30 parent leave 125 x 17.
GameObject* Stretched(GameObject& parent, const std::string& name, const Vector2& insetMin = Vector2(0.0f),
                      const Vector2& insetMax = Vector2(0.0f)) {
  GameObject* o = Child(parent, name, Vector2(0.0f));
  RectTransform& rt = RectTransform::Of(*o);
  rt.Stretch();
  rt.SetOffsetMin(insetMin);
  rt.SetOffsetMax(-insetMax);
  return o;
}

Text* Label(GameObject& o, const std::string& text, TextAnchor alignment) {
  Text* t = o.AddComponent<Text>();
  t->text = text;
  t->color = kInk;
  t->alignment = alignment;
  // Lets pointer hits pass through the text to the control's own graphic.
  t->raycastTarget = false;
  return t;
}

}  // namespace

Canvas* CreateCanvas(Engine& engine, const std::string& name, GameObject* parent) {
  GameObject* o = engine.CreateObject(name, parent);
  // No rectangle is set up here as Child does: Canvas asks for its RectTransform in Awake and
  // sizes a root canvas in OnEnable.
  return o->AddComponent<Canvas>();
}

EventSystem* CreateEventSystem(Engine& engine, GameObject* parent) {
  GameObject* o = engine.CreateObject("EventSystem", parent);
  EventSystem* es = o->AddComponent<EventSystem>();
  o->AddComponent<StandaloneInputModule>();
  return es;
}

UiImage* CreateImage(GameObject& parent, const std::string& name, const Color& color) {
  GameObject* o = Child(parent, name, {100.0f, 100.0f});
  UiImage* image = o->AddComponent<UiImage>();
  image->color = color;
  return image;
}

Text* CreateText(GameObject& parent, const std::string& name, const std::string& text) {
  GameObject* o = Child(parent, name, {160.0f, 30.0f});
  return Label(*o, text, TextAnchor::UpperLeft);
}

Button* CreateButton(GameObject& parent, const std::string& name, const std::string& label) {
  GameObject* o = Child(parent, name, {160.0f, 30.0f});
  o->AddComponent<UiImage>()->color = kPanel;
  Button* b = o->AddComponent<Button>();
  GameObject* text = Stretched(*o, "Text");
  Label(*text, label, TextAnchor::MiddleCenter);
  return b;
}

Toggle* CreateToggle(GameObject& parent, const std::string& name, const std::string& label) {
  GameObject* o = Child(parent, name, {160.0f, 20.0f});
  Toggle* t = o->AddComponent<Toggle>();
  GameObject* background = Child(*o, "Background", {20.0f, 20.0f});
  RectTransform& bg = RectTransform::Of(*background);
  // Pinned to the top left corner. With a centred pivot, the 20 x 20 box at (10, -10) covers the
  // first 20 units of the control.
  bg.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  bg.SetAnchoredPosition({10.0f, -10.0f});
  UiImage* box = background->AddComponent<UiImage>();
  box->color = kPanel;
  // Insets of 4 on each side leave a 12 x 12 mark inside the 20 x 20 box.
  GameObject* check = Stretched(*background, "Checkmark", {4.0f, 4.0f}, {4.0f, 4.0f});
  UiImage* mark = check->AddComponent<UiImage>();
  mark->color = kInk;
  mark->raycastTarget = false;
  // The left inset of 23 clears the 20 unit box with a gap of 3.
  GameObject* text = Stretched(*o, "Label", {23.0f, 1.0f}, {5.0f, 2.0f});
  Label(*text, label, TextAnchor::UpperLeft);
  t->targetGraphic = box;
  t->graphic = mark;
  // Comes after graphic is assigned, so the checkmark is already linked when the state is set.
  t->SetIsOnWithoutNotify(true);
  return t;
}

Slider* CreateSlider(GameObject& parent, const std::string& name) {
  GameObject* o = Child(parent, name, {160.0f, 20.0f});
  Slider* s = o->AddComponent<Slider>();
  GameObject* background = Stretched(*o, "Background", {0.0f, 5.0f}, {0.0f, 5.0f});
  background->AddComponent<UiImage>()->color = kTrack;
  GameObject* fillArea = Stretched(*o, "Fill Area", {5.0f, 5.0f}, {15.0f, 5.0f});
  // The area runs from 5 to 145 in the 160 wide slider, and the negative inset carries the fill 10
  // further, to 155.
  GameObject* fill = Stretched(*fillArea, "Fill", Vector2(0.0f), {-10.0f, 0.0f});
  fill->AddComponent<UiImage>()->color = kInk;
  fill->GetComponent<UiImage>()->raycastTarget = false;
  // The inset of 10 is half the handle's width of 20, so a handle centred on either end of this
  // area stays within the slider.
  GameObject* handleArea = Stretched(*o, "Handle Slide Area", {10.0f, 0.0f}, {10.0f, 0.0f});
  GameObject* handle = Child(*handleArea, "Handle", {20.0f, 0.0f});
  // Anchored over the full height, so the height of 0 given to Child means no extra height rather
  // than an invisible handle.
  RectTransform::Of(*handle).SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
  UiImage* knob = handle->AddComponent<UiImage>();
  knob->color = kPanel;
  s->fillRect = &RectTransform::Of(*fill);
  s->handleRect = &RectTransform::Of(*handle);
  s->targetGraphic = knob;
  // Done last, when both rectangles the value is shown with are assigned.
  s->SetValueWithoutNotify(0.0f);
  return s;
}

Scrollbar* CreateScrollbar(GameObject& parent, const std::string& name, bool vertical) {
  GameObject* o = Child(parent, name, vertical ? Vector2(20.0f, 160.0f) : Vector2(160.0f, 20.0f));
  o->AddComponent<UiImage>()->color = kTrack;
  Scrollbar* bar = o->AddComponent<Scrollbar>();
  GameObject* area = Stretched(*o, "Sliding Area", {10.0f, 10.0f}, {10.0f, 10.0f});
  // The negative insets cancel those of the sliding area. In a 20 x 160 bar the area is 0 x 140
  // and the handle grows back to 20 x 160, so it keeps its thickness although the area has none.
  GameObject* handle = Stretched(*area, "Handle", {-10.0f, -10.0f}, {-10.0f, -10.0f});
  UiImage* knob = handle->AddComponent<UiImage>();
  knob->color = kPanel;
  bar->handleRect = &RectTransform::Of(*handle);
  bar->targetGraphic = knob;
  bar->direction = vertical ? ScrollbarDirection::TopToBottom : ScrollbarDirection::LeftToRight;
  bar->SetSize(0.2f);
  return bar;
}

ScrollRect* CreateScrollView(GameObject& parent, const std::string& name) {
  GameObject* o = Child(parent, name, {200.0f, 200.0f});
  o->AddComponent<UiImage>()->color = kPanel;
  ScrollRect* scroll = o->AddComponent<ScrollRect>();
  // The right inset of 20 leaves room for the scrollbar, making the viewport 180 x 200.
  GameObject* viewport = Stretched(*o, "Viewport", Vector2(0.0f), {20.0f, 0.0f});
  viewport->AddComponent<RectMask>();
  GameObject* content = Child(*viewport, "Content", {0.0f, 300.0f});
  RectTransform& c = RectTransform::Of(*content);
  // Spans the viewport's width and hangs from its top edge, so changing the height moves only the
  // bottom. The initial height of 300 exceeds the viewport's 200 by 100 units.
  c.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  c.SetPivot({0.0f, 1.0f});
  c.SetAnchoredPosition({0.0f, 0.0f});
  // A child of the scroll view, not of the viewport, whose RectMask would clip it.
  Scrollbar* bar = CreateScrollbar(*o, "Scrollbar Vertical", true);
  RectTransform& b = RectTransform::Of(bar->gameObject());
  // Replaces the fixed size from CreateScrollbar: 20 wide along the right edge and, with a height
  // delta of 0, as tall as the view.
  b.SetAnchors({1.0f, 0.0f}, {1.0f, 1.0f});
  b.SetPivot({1.0f, 1.0f});
  b.SetSizeDelta({20.0f, 0.0f});
  b.SetAnchoredPosition({0.0f, 0.0f});
  scroll->content = &c;
  scroll->viewport = &RectTransform::Of(*viewport);
  scroll->horizontal = false;
  scroll->verticalScrollbar = bar;
  return scroll;
}

Dropdown* CreateDropdown(GameObject& parent, const std::string& name) {
  GameObject* o = Child(parent, name, {160.0f, 30.0f});
  o->AddComponent<UiImage>()->color = kPanel;
  Dropdown* dropdown = o->AddComponent<Dropdown>();
  GameObject* caption = Stretched(*o, "Label", {10.0f, 6.0f}, {25.0f, 7.0f});
  dropdown->captionText = Label(*caption, "", TextAnchor::MiddleLeft);

  // The template: a scroll view under the dropdown, one item tall rows.
  ScrollRect* list = CreateScrollView(*o, "Template");
  GameObject& tmpl = list->gameObject();
  RectTransform& t = RectTransform::Of(tmpl);
  // Anchored to the dropdown's bottom edge with the pivot at the top, so the list hangs below at
  // the dropdown's width, 150 tall and overlapping it by 2.
  t.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  t.SetPivot({0.5f, 1.0f});
  t.SetAnchoredPosition({0.0f, 2.0f});
  t.SetSizeDelta({0.0f, 150.0f});
  list->movementType = MovementType::Clamped;
  // CreateScrollView has already set this reference.
  RectTransform* content = list->content.Get();
  // Room for one 20 unit row with 4 above and 4 below; the row's position of -4 supplies the upper
  // margin.
  content->SetSizeDelta({0.0f, 28.0f});
  GameObject* item = Child(content->gameObject(), "Item", {0.0f, 20.0f});
  RectTransform& ir = RectTransform::Of(*item);
  ir.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  ir.SetPivot({0.5f, 1.0f});
  ir.SetAnchoredPosition({0.0f, -4.0f});
  Toggle* toggle = item->AddComponent<Toggle>();
  GameObject* itemBackground = Stretched(*item, "Item Background");
  UiImage* highlight = itemBackground->AddComponent<UiImage>();
  highlight->color = kPanel;
  GameObject* check = Child(*item, "Item Checkmark", {12.0f, 12.0f});
  RectTransform& cr = RectTransform::Of(*check);
  cr.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  // With a centred pivot the 12 wide mark covers 4 to 16, short of the label, which starts at 20.
  cr.SetAnchoredPosition({10.0f, 0.0f});
  UiImage* mark = check->AddComponent<UiImage>();
  mark->color = kInk;
  mark->raycastTarget = false;
  GameObject* label = Stretched(*item, "Item Label", {20.0f, 1.0f}, {10.0f, 2.0f});
  Text* itemText = Label(*label, "Option", TextAnchor::MiddleLeft);
  toggle->targetGraphic = highlight;
  toggle->graphic = mark;
  DropdownItem* di = item->AddComponent<DropdownItem>();
  di->text = itemText;
  di->toggle = toggle;
  dropdown->templateRect = &t;
  // Switched off only once the whole template is built and wired, so the list starts hidden.
  tmpl.SetActive(false);
  return dropdown;
}

InputField* CreateInputField(GameObject& parent, const std::string& name, const std::string& placeholder) {
  GameObject* o = Child(parent, name, {160.0f, 30.0f});
  o->AddComponent<UiImage>()->color = kPanel;
  InputField* field = o->AddComponent<InputField>();
  // Uses the same insets and alignment as the text below, so the placeholder sits where typed text
  // appears.
  GameObject* hint = Stretched(*o, "Placeholder", {10.0f, 6.0f}, {10.0f, 7.0f});
  Text* hintText = Label(*hint, placeholder, TextAnchor::MiddleLeft);
  hintText->color = Color{kInk.r, kInk.g, kInk.b, 0.5f};
  GameObject* text = Stretched(*o, "Text", {10.0f, 6.0f}, {10.0f, 7.0f});
  Text* label = Label(*text, "", TextAnchor::MiddleLeft);
  // Typed markup is shown as entered instead of being interpreted.
  label->richText = false;
  // Long input runs on past the rectangle on one line instead of wrapping.
  label->horizontalOverflow = HorizontalWrapMode::Overflow;
  field->textComponent = label;
  field->placeholder = hintText;
  return field;
}

}  // namespace engine::DefaultControls
