/*
 * Keeps the object tree consistent: parent and child links, scene root lists, active flags and
 * attached components. An object is either in its parent's child list or in its scene's root list,
 * and SetParent moves it between them. Changes that switch a subtree on or off are passed to the
 * engine, which does the enabling and disabling. SetActive and SetParent therefore record which
 * objects were active before they change anything.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return scene_->engine(); }

void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

// One inactive, still building or dead ancestor is enough to make the result false, whatever this
// object's own flag says.
bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_ || o->building_ || !o->IsAlive()) return false;
  return scene_->awake();
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_ || !IsAlive()) return;
  if (active) {
    activeSelf_ = true;
    // Under an inactive parent only the flag is stored; nothing is activated until the ancestors
    // allow it.
    if (activeInHierarchy()) engine().Activate(*this);
  } else {
    // Must be gathered before the flag is cleared, because afterwards this object no longer counts
    // as active.
    std::vector<GameObject*> wereActive;
    if (activeInHierarchy())
      VisitPreOrder(false, [&](const GameObject& o) {
        wereActive.push_back(const_cast<GameObject*>(&o));
        return true;
      });
    activeSelf_ = false;
    engine().Deactivate(wereActive);
  }
}

GameObject* GameObject::child(int i) const {
  if (i < 0 || i >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<size_t>(i)];
}

int GameObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// An object counts as its own descendant, so SetParent also refuses to parent an object to itself.
bool GameObject::IsDescendantOf(const GameObject& other) const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o == &other) return true;
  return false;
}

// Depth first: a child's whole subtree is searched before its next sibling. A dead child is
// skipped with everything below it.
GameObject* GameObject::FindChildByName(std::string_view name) const {
  for (GameObject* c : children_) {
    if (!c->IsAlive()) continue;
    if (c->name_ == name) return c;
    if (GameObject* found = c->FindChildByName(name)) return found;
  }
  return nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPose) {
  if (!IsAlive() || newParent == parent_) return;
  if (newParent && (!newParent->IsAlive() || newParent->IsDescendantOf(*this))) return;  // no cycles

  const bool wasActive = activeInHierarchy();
  std::vector<GameObject*> wereActive;
  if (wasActive)
    VisitPreOrder(false, [&](const GameObject& o) {
      wereActive.push_back(const_cast<GameObject*>(&o));
      return true;
    });

  // Read while the old parent is still linked, since world values depend on the parent chain.
  const Vector3 worldPos = transform_.position();
  const Quaternion worldRot = transform_.rotation();
  const Vector3 worldScale = transform_.lossyScale();

  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  } else {
    scene_->RemoveRoot(this);
  }
  Scene& targetScene = newParent ? newParent->scene() : *scene_;
  if (&targetScene != scene_) engine().MoveToScene(*this, targetScene);
  parent_ = newParent;
  if (parent_)
    parent_->children_.push_back(this);
  else
    scene_->AddRoot(this);

  if (keepWorldPose) {
    const Vector3 parentScale = parent_ ? parent_->transform_.lossyScale() : kVectorOne;
    // A world scale of 6 under a parent scale of 2 gives a local 3; a zero parent scale keeps 6.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : v; };
    transform_.localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                              safeDiv(worldScale.z, parentScale.z)};
    transform_.SetPositionAndRotation(worldPos, worldRot);
  } else {
    NotifyTransformWritten();
  }
  engine().MarkOrderDirty();

  // Moving between two active parents triggers neither call, so components are not disabled and
  // enabled again.
  const bool nowActive = activeInHierarchy();
  if (wasActive && !nowActive)
    engine().Deactivate(wereActive);
  else if (!wasActive && nowActive)
    engine().Activate(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.gameObject_ = this;
  components_.push_back(std::move(c));
  engine().MarkOrderDirty();
  if (activeInHierarchy()) engine().AwakeAndEnable(ref);
}

void GameObject::NotifyTransformWritten() {
  // Skips the subtree walk when nothing watches transforms.
  if (engine().transformWatchers() == 0) return;
  VisitPreOrder(true, [](const GameObject& o) {
    for (const auto& c : o.components_)
      if (c->watchesTransform_ && c->IsAlive()) c->OnTransformWritten();
    return true;
  });
}

}  // namespace engine
