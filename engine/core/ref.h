#pragma once
// Ref<T>: a weak, generation-checked handle to an engine object or component.
// It reads null from the moment its target is destroyed.
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  // Typed access from another Ref; null when the target is not a T.
  template <class U>
  static Ref<T> Cast(const Ref<U>& other) {
    return Ref<T>(dynamic_cast<T*>(other.Get()));
  }

  T* Get() const {
    if (!ptr_) return nullptr;
    return Object::Resolve(id_) != nullptr ? ptr_ : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  HandleId handle() const { return id_; }

  void Reset(T* target = nullptr) {
    ptr_ = target;
    id_ = target ? static_cast<const Object*>(target)->handle() : HandleId{};
    if (target && !static_cast<const Object*>(target)->IsAlive()) {
      ptr_ = nullptr;
      id_ = {};
    }
  }

  // Two Refs are equal when both are null or both name the same live target.
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return static_cast<const void*>(Get()) == static_cast<const void*>(o.Get());
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  T* ptr_ = nullptr;
  HandleId id_;
};

}  // namespace engine
