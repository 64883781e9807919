#pragma once
// Ready-made controls with their usual parts, for scene builders and tests.
// Each returns the control; its object is a child of `parent` with a
// RectTransform of a sensible size at anchored position 0.
#include <string>

#include "engine/math/types.h"

namespace engine {

class Button;
class Canvas;
class Dropdown;
class Engine;
class EventSystem;
class GameObject;
class InputField;
class ScrollRect;
class Scrollbar;
class Slider;
class Text;
class Toggle;
class UiImage;

namespace DefaultControls {

Canvas* CreateCanvas(Engine& engine, const std::string& name = "Canvas", GameObject* parent = nullptr);
// An event system with the standard input module.
EventSystem* CreateEventSystem(Engine& engine, GameObject* parent = nullptr);

UiImage* CreateImage(GameObject& parent, const std::string& name, const Color& color = Color::White());
Text* CreateText(GameObject& parent, const std::string& name, const std::string& text = "");
// A button: image background with a centred label child "Text".
Button* CreateButton(GameObject& parent, const std::string& name, const std::string& label = "Button");
// A toggle: "Background" with a "Checkmark", and a "Label".
Toggle* CreateToggle(GameObject& parent, const std::string& name, const std::string& label = "Toggle");
// A left-to-right slider: "Background", "Fill Area"/"Fill", "Handle Slide Area"/"Handle".
Slider* CreateSlider(GameObject& parent, const std::string& name);
Scrollbar* CreateScrollbar(GameObject& parent, const std::string& name, bool vertical);
// A scroll view: "Viewport" (masked) holding "Content" (anchored at the top,
// stretched across), and a vertical scrollbar.
ScrollRect* CreateScrollView(GameObject& parent, const std::string& name);
// A dropdown: "Label" caption and an inactive "Template" scroll view with one "Item".
Dropdown* CreateDropdown(GameObject& parent, const std::string& name);
// An input field: image background, "Placeholder" and "Text".
InputField* CreateInputField(GameObject& parent, const std::string& name, const std::string& placeholder = "");

}  // namespace DefaultControls
}  // namespace engine
