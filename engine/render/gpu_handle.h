#pragma once
// GpuHandle: a resource's copy on one render device. When the resource dies, the
// device object is queued for release by the RenderSystem that made it.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class RenderDevice;
}

namespace engine::detail {

enum class GpuKind : std::uint8_t { Mesh, Texture, Target, Program };

struct GpuRelease {
  GpuKind kind;
  std::uint32_t index;
  std::uint32_t generation;
};

// Owned by one RenderSystem; resources hold it weakly.
struct GpuLink {
  RenderDevice* device = nullptr;
  std::vector<GpuRelease> released;
};

class GpuHandle {
 public:
  GpuHandle() = default;
  GpuHandle(const GpuHandle&) {}  // a copy has no device object of its own yet
  GpuHandle& operator=(const GpuHandle&) {
    Release();
    return *this;
  }
  ~GpuHandle() { Release(); }

  bool IsOn(const GpuLink* link) const { return link_ == link && link && !weak_.expired(); }
  bool valid() const { return link_ && !weak_.expired(); }
  GpuLink* link() const { return valid() ? const_cast<GpuLink*>(link_) : nullptr; }

  void Set(const std::shared_ptr<GpuLink>& link, GpuKind kind, std::uint32_t index, std::uint32_t generation) {
    Release();
    weak_ = link;
    link_ = link.get();
    kind_ = kind;
    index_ = index;
    generation_ = generation;
    version = 0;
  }
  void Release() {
    if (auto link = weak_.lock()) link->released.push_back({kind_, index_, generation_});
    weak_.reset();
    link_ = nullptr;
    index_ = generation_ = 0;
    version = 0;
  }

  std::uint32_t index() const { return index_; }
  std::uint32_t generation() const { return generation_; }

  std::uint64_t version = 0;  // resource version last uploaded

 private:
  std::weak_ptr<GpuLink> weak_;
  const GpuLink* link_ = nullptr;
  GpuKind kind_ = GpuKind::Mesh;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

// A component's place in a RenderSystem list; copies (clones) start unregistered.
struct RegistrySlot {
  int index = -1;
  RegistrySlot() = default;
  RegistrySlot(const RegistrySlot&) {}
  RegistrySlot& operator=(const RegistrySlot&) { return *this; }
};

}  // namespace engine::detail
