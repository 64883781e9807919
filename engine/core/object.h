#pragma once
// Base of everything a Ref can point at: a slot in the handle table with a generation.
#include <cstdint>

namespace engine {

// Generation-checked slot id; index 0 is null.
struct HandleId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  friend constexpr bool operator==(const HandleId&, const HandleId&) = default;
};

class Object {
 public:
  Object();
  Object(const Object&);  // a copy is a new object with a handle of its own
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  HandleId handle() const { return handle_; }
  bool IsAlive() const { return alive_; }

  // The live object behind a handle, or null once it was destroyed or freed.
  static Object* Resolve(HandleId id);

 protected:
  // Makes every Ref to this object read null from now on (memory stays until freed).
  void Kill();

 private:
  HandleId handle_;
  bool alive_ = true;
};

}  // namespace engine
