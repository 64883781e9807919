#pragma once
// NotCopied<T>: run-time state that a copy (Instantiate) does not take over;
// the copy starts from a default T.
#include <utility>

namespace engine {

template <class T>
class NotCopied {
 public:
  NotCopied() = default;
  NotCopied(const NotCopied&) {}
  NotCopied& operator=(const NotCopied&) { return *this; }

  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }
  T& operator*() { return value_; }
  const T& operator*() const { return value_; }

 private:
  T value_{};
};

}  // namespace engine
