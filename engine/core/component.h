#pragma once
// Component: behaviour attached to a GameObject and called by the engine at fixed moments.
#include <memory>
#include <string_view>

#include "engine/core/messages.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
struct ContactInfo;  // defined by the physics server

// Shows a component's Ref fields to Instantiate, which points the ones that
// aim inside the copied tree at the copies.
class RefRemapper {
 public:
  virtual ~RefRemapper() = default;
  template <class T>
  void operator()(Ref<T>& ref) {
    Object* mapped = Map(static_cast<Object*>(ref.Get()));
    if (mapped) ref = Ref<T>(dynamic_cast<T*>(mapped));
  }

 protected:
  virtual Object* Map(Object* original) = 0;  // null: leave the Ref as it is
};

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);  // copies fields, not engine state
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  // Every concrete type declares CS_COMPONENT(Type), which fills these two.
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual const char* TypeName() const = 0;

  // Lower runs first within each phase.
  virtual int ExecutionOrder() const { return 0; }
  // Operations callable by name; types that have some override this.
  virtual const MessageTable& Messages() const;
  // Instantiate calls this on each copy; list every Ref field.
  virtual void RemapRefs(RefRemapper&) {}

  // Life cycle, in the order the engine calls it.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnContactBegin(const ContactInfo&) {}
  virtual void OnContactStay(const ContactInfo&) {}
  virtual void OnContactEnd(const ContactInfo&) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // A write to this object's (or an ancestor's) Transform; see WatchTransform.
  virtual void OnTransformWritten() {}

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  bool destroyed() const { return !IsAlive(); }

  // Delayed calls on game time and messages, by registered name.
  void Invoke(std::string_view name, float delaySeconds);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  // Asks for OnTransformWritten calls (physics bodies use this to teleport).
  void WatchTransform(bool watch);

 private:
  friend class Engine;
  friend class GameObject;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
  bool inOnEnable_ = false;
  bool watchesTransform_ = false;
  int orderIndex_ = 0;  // position in the engine's ordered call list
};

}  // namespace engine

// Declares the copy and the type name every component needs.
#define CS_COMPONENT(Type)                                                                  \
 public:                                                                                   \
  std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Type>(*this); } \
  const char* TypeName() const override { return #Type; }
