/*
 * Creates an SDL window with its OpenGL context and keeps the size of its drawable in pixels. Open
 * builds the object step by step and, on failure, lets the destructor undo the steps already
 * taken. Size changes, whether reported by events or made through SetFullscreen and Resize, go
 * through OnResized, which measures again and tells subscribers only if the pixel size really
 * changed. SDL calls that act on the context expect it to be current, as Open leaves it.
 */
#include "engine/platform/window.h"

#include <SDL2/SDL.h>

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace engine {

namespace {

SDL_Window* AsSdl(void* w) { return static_cast<SDL_Window*>(w); }

#if defined(__SANITIZE_ADDRESS__)
// Mesa's driver leaks a little; once SDL unloads it, the leak checker can no longer
// name the library that its suppressions match. Sanitizer builds keep it loaded.
void KeepGlDriverLoaded() {
  // Visits each loaded library. RTLD_NOLOAD takes hold only of a library that is already loaded,
  // and RTLD_NODELETE pins it there.
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "_dri") || std::strstr(name, "gallium") || std::strstr(name, "LLVM") ||
                     std::strstr(name, "_mesa")))
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        // Zero tells dl_iterate_phdr to go on; a driver may span several libraries.
        return 0;
      },
      nullptr);
}
#else
void KeepGlDriverLoaded() {}
#endif

// Call it right after the failing SDL call, before another one can replace the message. A null
// error means the caller wants no text.
void SetError(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + SDL_GetError();
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowDef& def, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SetError(error, "SDL video could not start");
    // No Window exists yet, so the destructor does not quit a subsystem that never started.
    return nullptr;
  }
  // Attributes are global to SDL and are read when the window and context are created, so
  // leftovers are cleared and the new values set before that.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

  // With high DPI allowed, the drawable can have more pixels than the window has screen units,
  // which is why MeasureDrawable exists.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= def.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  const int w = std::max(def.width, 1);
  const int h = std::max(def.height, 1);

  // Made before the SDL window so that each return below runs the destructor. The constructor is
  // private, which rules out make_unique.
  std::unique_ptr<Window> win(new Window());
  SDL_Window* sdl = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     w, h, flags);
  if (!sdl) {
    SetError(error, "the window could not be created");
    return nullptr;  // the destructor closes the video subsystem
  }
  win->window_ = sdl;
  win->windowId_ = SDL_GetWindowID(sdl);
  win->context_ = SDL_GL_CreateContext(sdl);
  if (!win->context_) {
    SetError(error, "no OpenGL 3.3 core context");
    return nullptr;  // the destructor closes the window and the video subsystem
  }
  SDL_GL_MakeCurrent(sdl, win->context_);
  // Comes after the context is made, when the driver's libraries are loaded.
  KeepGlDriverLoaded();
  win->fullscreen_ = def.fullscreen;
  // Needs the current context. The result is ignored: a driver that refuses leaves vsync_ false
  // and the window still opens.
  win->SetVSync(def.vsync);
  win->MeasureDrawable();
  return win;
}

// Tears down in reverse: the context, its window, then the video subsystem that Open started.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(AsSdl(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

const char* Window::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

void Window::MeasureDrawable() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(AsSdl(window_), &w, &h);
  // Uses the window size if the drawable size is not usable; the clamp below then keeps both sides
  // at least 1, so aspect ratios never divide by zero.
  if (w <= 0 || h <= 0) SDL_GetWindowSize(AsSdl(window_), &w, &h);
  width_ = std::max(w, 1);
  height_ = std::max(h, 1);
}

void Window::OnResized(int /*width*/, int /*height*/) {
  // The event carries screen units; the drawable is measured in pixels.
  const int oldW = width_, oldH = height_;
  MeasureDrawable();
  if (width_ == oldW && height_ == oldH) return;
  // Because the loop walks a copy, a subscriber removed during it is still called in this round.
  const auto notices = resizedNotices_;  // a notice may unsubscribe
  for (const auto& [token, notice] : notices) notice(width_, height_);
}

// Tokens count up from 1 and are not reused, so an old token cannot remove a newer subscriber.
int Window::SubscribeResized(std::function<void(int, int)> notice) {
  const int token = nextToken_++;
  resizedNotices_.emplace_back(token, std::move(notice));
  return token;
}

void Window::UnsubscribeResized(int token) {
  std::erase_if(resizedNotices_, [token](const auto& n) { return n.first == token; });
}

bool Window::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(AsSdl(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  fullscreen_ = on;
  int w = 0, h = 0;
  SDL_GetWindowSize(AsSdl(window_), &w, &h);
  // Measures at once, so subscribers hear of the change without waiting for the event pump; a
  // later event with the same size does nothing.
  OnResized(w, h);
  return true;
}

bool Window::SetVSync(bool on) {
  // Adaptive sync first; plain sync when the driver lacks it.
  bool ok = on ? (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0)
               : SDL_GL_SetSwapInterval(0) == 0;
  // On failure vsync_ keeps describing the setting that is still in force.
  if (ok) vsync_ = on;
  return ok;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(AsSdl(window_), title.c_str()); }

void Window::Resize(int width, int height) {
  SDL_SetWindowSize(AsSdl(window_), std::max(width, 1), std::max(height, 1));
  OnResized(width, height);
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(AsSdl(window_), static_cast<SDL_GLContext>(context_)); }

void Window::SwapBuffers() { SDL_GL_SwapWindow(AsSdl(window_)); }

}  // namespace engine
