/*
 * Stores values in reusable slots and hands out ids that carry the slot's generation. Removing a
 * value raises the generation and queues the slot for reuse, so an old id cannot reach the next
 * value stored there.
 */
#pragma once
// A table of values addressed by {index, generation} handles; index 0 is never used, so a
// default handle is null, and a freed slot's old handles stop resolving.
#include <cstdint>
#include <optional>
#include <vector>

namespace engine::audio_internal {

template <class Id, class T>
class SlotTable {
 public:
  // Slot 0 is a placeholder that stays empty.
  SlotTable() : slots_(1) {}

  Id Add(T value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    slots_[index].value = std::move(value);
    return Id{index, slots_[index].generation};
  }

  // The pointer is valid only until the next Add, which may grow the vector and move the values.
  T* Find(Id id) {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    Slot& s = slots_[id.index];
    return s.generation == id.generation && s.value ? &*s.value : nullptr;
  }
  const T* Find(Id id) const { return const_cast<SlotTable*>(this)->Find(id); }

  bool Remove(Id id) {
    if (!Find(id)) return false;
    Slot& s = slots_[id.index];
    s.value.reset();
    // On wrapping, 4294967295 goes to 1 and skips 0, the generation of a default id.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
    return true;
  }

  template <class F>
  void ForEach(F&& visit) {
    for (std::uint32_t i = 1; i < slots_.size(); ++i)
      if (slots_[i].value) visit(Id{i, slots_[i].generation}, *slots_[i].value);
  }
  template <class F>
  void ForEach(F&& visit) const {
    for (std::uint32_t i = 1; i < slots_.size(); ++i)
      if (slots_[i].value) visit(Id{i, slots_[i].generation}, *slots_[i].value);
  }
  // With 5 slots and 1 free, 5 - 1 - 1 gives 3 values in use.
  int size() const { return static_cast<int>(slots_.size() - 1 - free_.size()); }

 private:
  struct Slot {
    std::optional<T> value;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace engine::audio_internal
