/*
 * Stands in for a graphics device by handing out ids and keeping counts and records. Meshes,
 * textures and programs exist only as numbers from one counter, while targets have real entries
 * because their live and lost states decide whether a pass may begin. Draws are recorded only
 * between a successful BeginPass and EndPass, and each one refers to its pass by index.
 */
#include "engine/render/null_render_device.h"

#include <algorithm>

namespace engine {

namespace {
// Limit that BeginPass checks for passes and draws separately, 65536 each.
constexpr std::size_t kMaxRecords = 1u << 16;
}  // namespace

MeshId NullRenderDevice::CreateMesh() {
  ++liveMeshes_;
  return {next_++, 1};
}

void NullRenderDevice::UploadMesh(MeshId, const MeshData& data) {
  // Counts every call, whatever the mesh id; the vertex data is not kept.
  ++meshUploads_;
  lastUploadStreams_ = data.streams;
}

void NullRenderDevice::DestroyMesh(MeshId mesh) {
  if (mesh) --liveMeshes_;
}

TextureId NullRenderDevice::CreateTexture(const TextureDef&) {
  ++liveTextures_;
  return {next_++, 1};
}

void NullRenderDevice::DestroyTexture(TextureId texture) {
  if (texture) --liveTextures_;
}

TargetId NullRenderDevice::CreateTarget(const TargetDef& def) {
  Target t;
  t.generation = 1;
  t.live = true;
  TextureDef tex;
  tex.width = def.width;
  tex.height = def.height;
  tex.format = def.format;
  tex.cube = def.cube;
  // Goes through CreateTexture, so a target also adds one to the live textures until DestroyTarget
  // takes it off again.
  t.texture = CreateTexture(tex);
  targets_.push_back(t);
  // The id is the position in targets_. Entries are not erased or reused, so an old id cannot come
  // to mean a newer target.
  return {static_cast<std::uint32_t>(targets_.size() - 1), 1};
}

TextureId NullRenderDevice::TargetTexture(TargetId target) const {
  if (target.index >= targets_.size() || !targets_[target.index].live) return {};
  return targets_[target.index].texture;
}

bool NullRenderDevice::IsTargetLost(TargetId target) const {
  return target.index >= targets_.size() || !targets_[target.index].live || targets_[target.index].lost;
}

void NullRenderDevice::DestroyTarget(TargetId target) {
  // Entry 0 is the placeholder, and the live test makes a second destroy do nothing, which keeps
  // the texture count right.
  if (target.index == 0 || target.index >= targets_.size() || !targets_[target.index].live) return;
  targets_[target.index].live = false;
  DestroyTexture(targets_[target.index].texture);
}

int NullRenderDevice::liveTargets() const {
  return static_cast<int>(std::count_if(targets_.begin(), targets_.end(), [](const Target& t) { return t.live; }));
}

void NullRenderDevice::LoseTargets() {
  for (Target& t : targets_)
    if (t.live) t.lost = true;
}

ProgramId NullRenderDevice::CreateProgram(const ProgramSource&, std::string*) {
  ++livePrograms_;
  return {next_++, 1};
}

void NullRenderDevice::DestroyProgram(ProgramId program) {
  if (program) --livePrograms_;
}

bool NullRenderDevice::BeginPass(const PassDef& pass) {
  if (failPasses_) return false;
  // A null target skips the lost test; IsTargetLost would report it as lost, because entry 0 is
  // not live.
  if (pass.target && IsTargetLost(pass.target)) return false;
  // Clearing happens before the new pass is added, never in the middle of one, so the indices
  // stored by Draw stay valid. Records of earlier passes are gone afterwards.
  if (passes_.size() >= kMaxRecords || draws_.size() >= kMaxRecords) ClearRecords();  // long headless runs
  passes_.push_back({std::string(pass.label), pass.target, pass.face, pass.viewport, pass.frontFaceClockwise});
  inPass_ = true;
  return true;
}

void NullRenderDevice::Draw(const DrawDef& draw) {
  if (!inPass_) return;
  // The current pass is the last one recorded, so the index is the size less one: 0 for draws in
  // the first pass.
  draws_.push_back({std::string(draw.label), static_cast<int>(passes_.size()) - 1, draw.program, draw.mesh,
                    draw.indexCount, draw.state});
}

Image NullRenderDevice::ReadPixels(TargetId, int, const PixelRect& rect) {
  Image img;
  img.width = std::max(rect.width, 0);
  img.height = std::max(rect.height, 0);
  // Negative sizes were raised to 0 above, so the product cannot wrap; a 2 x 3 rectangle gives 24
  // zero bytes.
  img.pixels.assign(static_cast<std::size_t>(img.width) * img.height * 4, 0);
  return img;
}

DepthImage NullRenderDevice::ReadDepth(TargetId, const PixelRect& rect) {
  DepthImage img;
  img.width = std::max(rect.width, 0);
  img.height = std::max(rect.height, 0);
  // One value per pixel, all 1, whatever target was asked for.
  img.values.assign(static_cast<std::size_t>(img.width) * img.height, 1.0f);
  return img;
}

void NullRenderDevice::ClearRecords() {
  passes_.clear();
  draws_.clear();
}

}  // namespace engine
