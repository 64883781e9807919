#pragma once
// SdlPlatform: pumps SDL's events at the start of every frame and turns them into application
// notices (focus, pause, quit), window-size notices and Input events. It opens game controllers
// (SDL's virtual joysticks included) and sensors as they appear.
#include <cstdint>
#include <memory>

#include "engine/platform/platform.h"

namespace engine {

class SdlPlatform : public Platform {
 public:
  explicit SdlPlatform(Engine& engine, PlatformConfig config = {});
  ~SdlPlatform() override;

  void BeginFrame() override;  // phase 1: every pending SDL event
  bool initialised() const { return initialised_; }  // false when SDL's event system would not start

 private:
  struct Devices;  // the open SDL controllers and sensors
  void PumpEvents();

  std::unique_ptr<Devices> devices_;
  std::uint32_t subsystems_ = 0;
  bool initialised_ = false;
};

}  // namespace engine
