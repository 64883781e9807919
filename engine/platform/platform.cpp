/*
 * Stands between the windowing side and the engine: it passes on window size, focus and pause, and
 * opens web addresses. NotifyResize stores the size and tells Input and the subscribers, while
 * BeginFrame repeats the size to Input if the two differ. Minimised and background are kept as two
 * flags but reach the engine as one pause state. Addresses must pass IsOpenableUrl before the
 * opener, SDL's by default, is called.
 */
#include "engine/platform/platform.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/files.h"

namespace engine {
namespace {

// Only s is folded to lower case, and only for ASCII letters, so prefix must be given in lower
// case.
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool OpenWithSdl(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace

bool IsOpenableUrl(std::string_view url) {
  std::string_view rest;
  if (StartsWithIgnoreCase(url, "https://")) rest = url.substr(8);
  else if (StartsWithIgnoreCase(url, "http://")) rest = url.substr(7);
  else return false;
  if (url.size() > 4096) return false;
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // Without the unsigned cast, UTF-8 bytes above 0x7F could be negative where char is signed and
    // would be refused as control characters.
    if (u <= 0x20 || u == 0x7F) return false;  // spaces and control characters never reach the browser
  }
  const std::size_t hostEnd = rest.find_first_of("/?#");
  // When no path, query or fragment follows, hostEnd is npos and substr takes all that is left.
  const std::string_view host = rest.substr(0, hostEnd);
  return !host.empty() && host.front() != ':' && host.front() != '@';
}

Platform::Platform(Engine& engine, PlatformConfig config)
    : engine_(engine), config_(config), opener_(OpenWithSdl) {}

void Platform::BeginFrame() {
  Input* input = engine_.GetSystem<Input>();
  const Vector2 size(static_cast<float>(width_), static_cast<float>(height_));
  // Catches an Input system that was added after the last resize and so missed its notice.
  if (input && input->screenSize() != size) input->SetScreenSize(width_, height_);
}

std::string Platform::dataFolder() const { return DataFolder(); }

bool Platform::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    LogWarning("refused to open an address that is not http or https");
    return false;
  }
  if (!opener_) return false;
  const bool opened = opener_(std::string(url));
  if (!opened) LogWarning("could not open " + std::string(url));
  return opened;
}

int Platform::SubscribeResize(ResizeCallback callback) {
  // Ids only count up, so one that was unsubscribed is not handed out again and a late second
  // unsubscribe removes nothing.
  const int id = nextSubscription_++;
  resize_.emplace_back(id, std::move(callback));
  return id;
}

void Platform::UnsubscribeResize(int subscription) {
  std::erase_if(resize_, [&](const auto& entry) { return entry.first == subscription; });
}

void Platform::NotifyResize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // Input is updated before the callbacks run, so a subscriber that asks it for the screen size
  // gets the new one.
  if (Input* input = engine_.GetSystem<Input>()) input->SetScreenSize(width, height);
  // A subscriber may unsubscribe from inside its callback.
  const auto callbacks = resize_;
  // The loop walks a copy, so a callback removed during this round is still called in it, and one
  // added waits for the next resize.
  for (const auto& [id, callback] : callbacks)
    if (callback) callback(width, height);
}

// The engine passes a notice on only when it differs from the state it last sent.
void Platform::SetFocused(bool focused) { engine_.NotifyFocus(focused); }

void Platform::SetMinimised(bool minimised) {
  const bool wasPaused = minimised_ || background_;
  minimised_ = minimised;
  // Minimising sends a pause. Going to the background after that sends nothing, nor does restoring
  // the window while still in the background; only when both flags are clear is the resume sent.
  // Since the state has just changed, !wasPaused is the new state.
  if ((minimised_ || background_) != wasPaused) engine_.NotifyPause(!wasPaused);
}

void Platform::SetInBackground(bool background) {
  const bool wasPaused = minimised_ || background_;
  background_ = background;
  if ((minimised_ || background_) != wasPaused) engine_.NotifyPause(!wasPaused);
}

}  // namespace engine
