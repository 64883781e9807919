#pragma once
// Window: the game's SDL window with its OpenGL 3.3 core context.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct WindowDef {
  std::string title = "Countersteer";
  int width = 1280;  // pixels requested; the drawable size may differ on scaled displays
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;  // desktop-sized borderless fullscreen
  bool vsync = true;
  bool hidden = false;  // tests and benchmarks that never show the window
};

class Window {
 public:
  // Opens the window and makes its GL context current; null (with *error set) when
  // SDL has no video driver or no GL 3.3 core context can be made.
  static std::unique_ptr<Window> Open(const WindowDef& def = {}, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  int width() const { return width_; }    // drawable pixels
  int height() const { return height_; }  // drawable pixels
  std::uint32_t sdlWindowId() const { return windowId_; }  // to match SDL window events
  const char* videoDriver() const;

  // The event pump calls this on a size change; the drawable size is measured again.
  void OnResized(int width, int height);
  // Called with the new drawable size after every change; returns a token for Unsubscribe.
  int SubscribeResized(std::function<void(int width, int height)> notice);
  void UnsubscribeResized(int token);

  bool fullscreen() const { return fullscreen_; }
  bool SetFullscreen(bool on);  // false when SDL refuses
  bool ToggleFullscreen() { return SetFullscreen(!fullscreen_); }
  bool vsync() const { return vsync_; }
  bool SetVSync(bool on);  // false when the driver cannot change it (offscreen)
  void SetTitle(const std::string& title);
  void Resize(int width, int height);  // window size in screen units

  void MakeCurrent();
  void SwapBuffers();

 private:
  Window() = default;
  void MeasureDrawable();

  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  std::uint32_t windowId_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool fullscreen_ = false;
  bool vsync_ = false;
  int nextToken_ = 1;
  std::vector<std::pair<int, std::function<void(int, int)>>> resizedNotices_;
};

}  // namespace engine
