#pragma once
// GameObject: a named node of a scene with a Transform, ordered children and components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31; others are clamped
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);  // runs the activation cascade before it returns

  Scene& scene() const { return *scene_; }
  Engine& engine() const;
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* child(int i) const;  // null when out of range
  const std::vector<GameObject*>& children() const { return children_; }
  // null makes it a root of its own scene; a parent in another scene moves the subtree there.
  void SetParent(GameObject* parent, bool keepWorldPose = true);
  bool IsDescendantOf(const GameObject& other) const;  // true for itself
  GameObject* FindChildByName(std::string_view name) const;  // pre-order, itself excluded
  int siblingIndex() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitPreOrder(includeInactive, [&](const GameObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitPreOrder(includeInactive, [&](const GameObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Pre-order walk, itself first; the visitor returns false to stop.
  template <class F>
  bool VisitPreOrder(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy()) return true;
    if (!visit(*this)) return false;
    for (GameObject* c : children_)
      if (c->IsAlive() && !c->VisitPreOrder(includeInactive, visit)) return false;
    return true;
  }

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class Component;

  void AttachComponent(std::unique_ptr<Component> c);
  void NotifyTransformWritten();
  void MarkDestroyed() { Kill(); }

  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool building_ = false;  // part of a clone being assembled: not yet awake
  Scene* scene_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{*this};
};

}  // namespace engine
