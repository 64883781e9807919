#pragma once
// Platform: what the game asks of the machine it runs on. This base is the headless platform
// (no window, nothing pumped); SdlPlatform adds the SDL event pump.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

struct PlatformConfig {
  bool isMobile = false;  // true on a touch laptop that should get the phone's controls
  bool isEditor = true;   // the desktop build stands in for the editor: the mouse acts for a finger
  bool gamepads = true;   // SdlPlatform: open game controllers and sensors
};

// True for an http or https address with a host and no spaces or control characters.
bool IsOpenableUrl(std::string_view url);

class Platform : public EngineSystem {
 public:
  using UrlOpener = std::function<bool(const std::string& url)>;
  using ResizeCallback = std::function<void(int width, int height)>;

  explicit Platform(Engine& engine, PlatformConfig config = {});
  ~Platform() override = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  void BeginFrame() override;  // keeps Input's screen size in step, also for an Input added later

  bool isMobile() const { return config_.isMobile; }
  bool isEditor() const { return config_.isEditor; }
  std::string dataFolder() const;  // see DataFolder() in files.h

  // Opens the address in the system's browser through SDL (never a shell); other schemes are
  // refused and logged. The opener replaces SDL for tests; returns the previous one.
  bool OpenURL(std::string_view url);
  UrlOpener SetUrlOpener(UrlOpener opener) { return std::exchange(opener_, std::move(opener)); }

  // Window size in pixels; 0 until a window has reported one.
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  // Called on every change of the window size (the window and the canvas listen).
  int SubscribeResize(ResizeCallback callback);
  void UnsubscribeResize(int subscription);
  // A new window size: stored, passed to Input and to every subscriber when it changed.
  void NotifyResize(int width, int height);

  Engine& engine() const { return engine_; }

 protected:
  // Focus and pause notices; the engine delivers only real changes.
  void SetFocused(bool focused);
  void SetMinimised(bool minimised);
  void SetInBackground(bool background);

 private:
  Engine& engine_;
  PlatformConfig config_;
  UrlOpener opener_;
  std::vector<std::pair<int, ResizeCallback>> resize_;
  int nextSubscription_ = 1;
  int width_ = 0, height_ = 0;
  bool minimised_ = false, background_ = false;
};

}  // namespace engine
