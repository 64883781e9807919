/*
 * Connects a component to its object and engine, and turns changes of its enabled flag into
 * OnEnable and OnDisable calls. The transform, engine and Invoke calls go through the owning
 * GameObject, so they need an attached component.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

// The engine's flags and the owner pointer keep their defaults, so a copy gets its own Awake and
// Start and does not count as a transform watcher.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

const MessageTable& Component::Messages() const {
  static const MessageTable empty;
  return empty;
}

Transform& Component::transform() const { return gameObject_->transform(); }

Engine& Component::engine() const { return gameObject_->engine(); }

bool Component::isActiveAndEnabled() const {
  return IsAlive() && enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Before Awake, or under an inactive object, only the flag changes, and AwakeAndEnable reads it
  // later.
  if (!IsAlive() || !gameObject_ || !awoken_ || !gameObject_->activeInHierarchy()) return;
  if (value) {
    if (!enableCalled_) engine().Enable(*this);
  } else if (enableCalled_ && !inOnEnable_) {
    engine().Disable(*this);
  }
}

void Component::Invoke(std::string_view name, float delaySeconds) { engine().Invoke(*this, name, delaySeconds); }
void Component::CancelInvoke(std::string_view name) { engine().CancelInvoke(*this, name); }
void Component::CancelInvoke() { engine().CancelInvoke(*this); }
bool Component::IsInvoking(std::string_view name) const { return engine().IsInvoking(*this, name); }

void Component::WatchTransform(bool watch) {
  // The engine keeps a count of watchers, so a repeated request must not count twice.
  if (watch == watchesTransform_ || !gameObject_) return;
  watchesTransform_ = watch;
  engine().transformWatchers_ += watch ? 1 : -1;
}

}  // namespace engine
