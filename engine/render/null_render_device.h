/*
 * Declares a render device that needs no graphics hardware, so rendering code can run and be
 * inspected afterwards. The creating and destroying calls move the live counters, and the pass
 * calls fill two lists that callers read back. The test controls change what later calls report:
 * failing passes affects BeginPass alone, while losing targets marks existing ones and leaves
 * those created later usable.
 */
#pragma once
// NullRenderDevice: draws nothing and records the passes, draws and targets it was
// given. Tests can make it fail passes or lose targets.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/render_device.h"

namespace engine {

class NullRenderDevice : public RenderDevice {
 public:
  struct PassRecord {
    std::string label;
    TargetId target;
    int face = -1;
    PixelRect viewport;
    bool frontFaceClockwise = true;
  };
  struct DrawRecord {
    std::string label;
    int pass = -1;  // index into passes()
    ProgramId program;
    MeshId mesh;
    std::uint32_t indexCount = 0;
    RenderState state;
  };

  const char* name() const override { return "null"; }
  bool isNull() const override { return true; }

  MeshId CreateMesh() override;
  void UploadMesh(MeshId mesh, const MeshData& data) override;
  void DestroyMesh(MeshId mesh) override;

  TextureId CreateTexture(const TextureDef& def) override;
  void UploadTexture(TextureId, int, const PixelRect&, const void*) override {}
  void SetSampling(TextureId, FilterMode, WrapMode) override {}
  void DestroyTexture(TextureId texture) override;

  TargetId CreateTarget(const TargetDef& def) override;
  TextureId TargetTexture(TargetId target) const override;
  bool IsTargetLost(TargetId target) const override;
  void DestroyTarget(TargetId target) override;

  ProgramId CreateProgram(const ProgramSource& source, std::string* error) override;
  // Every program reports the same empty list, so callers find no uniforms to set.
  const std::vector<UniformInfo>& Uniforms(ProgramId) const override { return noUniforms_; }
  void DestroyProgram(ProgramId program) override;

  bool BeginPass(const PassDef& pass) override;
  void Draw(const DrawDef& draw) override;
  // Draws after this are ignored until another BeginPass succeeds.
  void EndPass() override { inPass_ = false; }

  Image ReadPixels(TargetId target, int face, const PixelRect& rect) override;
  DepthImage ReadDepth(TargetId target, const PixelRect& rect) override;

  // --- Test controls and records ------------------------------------------
  void FailPasses(bool fail) { failPasses_ = fail; }  // every BeginPass returns false
  void LoseTargets();                                 // every live target reads as lost
  const std::vector<PassRecord>& passes() const { return passes_; }
  const std::vector<DrawRecord>& draws() const { return draws_; }
  // Empties passes and draws together, since a draw's pass index means nothing without its pass;
  // the live and upload counters stay.
  void ClearRecords();  // also done by itself once the records grow large
  int liveMeshes() const { return liveMeshes_; }
  // Includes the texture that belongs to each live target.
  int liveTextures() const { return liveTextures_; }
  int liveTargets() const;
  int livePrograms() const { return livePrograms_; }
  int meshUploads() const { return meshUploads_; }
  // Streams of the latest upload only; each upload overwrites the value.
  std::uint32_t lastUploadStreams() const { return lastUploadStreams_; }

 private:
  struct Target {
    std::uint32_t generation = 0;
    bool live = false;
    // Stays set once LoseTargets has run; a usable target has to be created anew.
    bool lost = false;
    TextureId texture;
  };
  // Shared by meshes, textures and programs, so no two of them get the same number; starting at 1
  // leaves 0 unissued.
  std::uint32_t next_ = 1;
  // Starts with one entry that is not live, so the first created target gets index 1 and index 0
  // can mean no target.
  std::vector<Target> targets_{1};
  std::vector<UniformInfo> noUniforms_;
  std::vector<PassRecord> passes_;
  std::vector<DrawRecord> draws_;
  bool failPasses_ = false;
  bool inPass_ = false;
  int liveMeshes_ = 0;
  int liveTextures_ = 0;
  int livePrograms_ = 0;
  int meshUploads_ = 0;
  std::uint32_t lastUploadStreams_ = 0;
};

}  // namespace engine
