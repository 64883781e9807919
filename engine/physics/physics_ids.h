#pragma once
// Ids of the physics server's objects. Values: zero is null, and a stale id reads as absent.
#include <cstdint>

namespace engine {

struct BodyId {
  std::uint32_t index = 0;  // 0 = null
  std::uint32_t generation = 0;
  bool IsNull() const { return index == 0; }
  friend constexpr bool operator==(const BodyId&, const BodyId&) = default;
};

struct ColliderId {
  std::uint32_t index = 0;  // 0 = null
  std::uint32_t generation = 0;
  bool IsNull() const { return index == 0; }
  friend constexpr bool operator==(const ColliderId&, const ColliderId&) = default;
};

// An id field that a copy does not take over: a cloned component gets a server object of its own.
template <class Id>
struct OwnedId {
  Id id;
  OwnedId() = default;
  OwnedId(const OwnedId&) {}
  OwnedId& operator=(const OwnedId&) { return *this; }
};

}  // namespace engine
