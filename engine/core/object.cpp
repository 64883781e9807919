#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// One table for the process: handles are unique across engines, so a Ref
// from one test's engine can never resolve into another's object.
struct HandleTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is the null handle
  std::vector<std::uint32_t> freeList;

  HandleId Allocate(Object* object) {
    std::uint32_t index;
    if (!freeList.empty()) {
      index = freeList.back();
      freeList.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots.size());
      slots.push_back(Slot{});
    }
    slots[index].object = object;
    return {index, slots[index].generation};
  }

  void Release(HandleId id) {
    if (id.index == 0 || id.index >= slots.size()) return;
    Slot& s = slots[id.index];
    if (s.generation != id.generation) return;
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // generation 0 is never handed out
    freeList.push_back(id.index);
  }

  Object* Resolve(HandleId id) const {
    if (id.index == 0 || id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

Object::Object() : handle_(Table().Allocate(this)) {}

Object::Object(const Object&) : handle_(Table().Allocate(this)) {}

Object::~Object() { Kill(); }

void Object::Kill() {
  if (!alive_) return;
  alive_ = false;
  Table().Release(handle_);
}

Object* Object::Resolve(HandleId id) { return Table().Resolve(id); }

}  // namespace engine
