#pragma once
// Canvas: the root of an interface tree drawn over the screen. Its local space
// is canvas units with y up and the origin at the bottom left; its Transform
// scales that to screen pixels, so an element's world x and y are pixels.
#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

class UiSystem;

enum class CanvasScaleMode {
  ConstantPixelSize,    // scaleFactor = constantScaleFactor
  ScaleWithScreenSize,  // scaleFactor follows the screen against referenceResolution
};

class Canvas : public Component {
  CS_COMPONENT(Canvas)

 public:
  int sortOrder = 0;  // canvases with higher values draw later and are hit first
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1280.0f, 720.0f};  // canvas units at scale factor 1
  // 0 follows the width, 1 the height, between them a geometric blend.
  float matchWidthOrHeight = 0.5f;
  float constantScaleFactor = 1.0f;

  float scaleFactor() const { return scaleFactor_; }  // screen pixels per canvas unit
  Vector2 size() const;                                // canvas units
  Vector2 ScreenToCanvas(const Vector2& screenPixels) const;
  Vector2 CanvasToScreen(const Vector2& canvasPoint) const;
  bool isRootCanvas() const;  // no Canvas above it; nested canvases are laid out as plain elements

  // Fits the canvas to a screen of this many pixels (the interface server calls it).
  void Refresh(const Vector2& screenPixels);
  static float ComputeScaleFactor(const Canvas& c, const Vector2& screenPixels);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  int registrationOrder() const { return registration_; }  // ties of sortOrder: earlier first

 private:
  friend class UiSystem;
  float scaleFactor_ = 1.0f;
  int registration_ = 0;
};

// Fades and gates a whole subtree: alpha multiplies every graphic below;
// interactable and blocksRaycasts switch its controls and hit tests off.
class CanvasGroup : public Component {
  CS_COMPONENT(CanvasGroup)

 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;  // groups above this one have no effect below it

  void OnEnable() override;
  void OnDisable() override;
};

// Clips everything below it (and itself) to its rectangle; scroll views use it
// on their viewport. Clipping is by the axis-aligned bounds of the rectangle.
class RectMask : public Component {
  CS_COMPONENT(RectMask)

 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

// The enabled root canvas above an object (itself included), or null.
Canvas* FindRootCanvas(const GameObject& object);
// Whether the canvas groups above (and on) the object leave it interactable.
bool GroupsAllowInteraction(const GameObject& object);
bool GroupsAllowInteraction(const GameObject& object, const UiSystem& ui);  // through its registry

}  // namespace engine
