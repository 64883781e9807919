#pragma once
// UiEvent: a control's notice (click, value changed) with two tiers of
// listeners. Authored listeners are set up by the scene builder (a target
// component and the name of one of its registered operations) and travel with
// Instantiate; run-time listeners are closures added by code, stay with their
// original and are the only ones RemoveAllListeners clears. Authored ones run first.
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

struct AuthoredListener {
  Ref<Component> target;
  std::string operation;          // a name the target registered in its MessageTable
  std::optional<float> argument;  // fixed argument; none passes the event's own value when it has one
};

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UiEvent() = default;
  UiEvent(const UiEvent& other) : authored(other.authored) {}  // run-time listeners are not copied
  UiEvent& operator=(const UiEvent& other) {
    if (this != &other) {
      authored = other.authored;
      runtime_.clear();
    }
    return *this;
  }

  std::vector<AuthoredListener> authored;

  void AddAuthoredListener(Ref<Component> target, std::string operation, std::optional<float> argument = {}) {
    authored.push_back({std::move(target), std::move(operation), argument});
  }
  int AddListener(Listener listener) {  // returns an id for RemoveListener
    runtime_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(runtime_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { runtime_.clear(); }  // the run-time tier only
  int runtimeListenerCount() const { return static_cast<int>(runtime_.size()); }

  // Calls every listener; owner is the control raising the notice. A notice
  // raised again from inside a listener is not nested: the latest one is
  // delivered once the current round has finished.
  void Invoke(Component& owner, Args... args) {
    if (invoking_) {
      pending_.emplace(args...);
      return;
    }
    invoking_ = true;
    struct Reset {
      UiEvent* e;
      ~Reset() {
        e->invoking_ = false;
        e->pending_.reset();
      }
    } reset{this};
    std::tuple<std::decay_t<Args>...> current(args...);
    for (int round = 0; round < kMaxRounds; ++round) {
      std::apply([&](const auto&... a) { Deliver(owner, a...); }, current);
      if (!pending_ || !owner.IsAlive()) return;
      current = std::move(*pending_);
      pending_.reset();
    }
    LogWarning(std::string("a listener of ") + owner.TypeName() + " keeps changing its value; notices stopped");
  }

  void RemapRefs(RefRemapper& r) {
    for (AuthoredListener& l : authored) r(l.target);
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  static constexpr int kMaxRounds = 16;

  static std::optional<float> ValueOf(const Args&... args) {
    if constexpr (sizeof...(Args) == 1) {
      using A = std::decay_t<std::tuple_element_t<0, std::tuple<Args...>>>;
      if constexpr (std::is_arithmetic_v<A>) return static_cast<float>(std::get<0>(std::forward_as_tuple(args...)));
    }
    return std::nullopt;
  }

  void Deliver(Component& owner, const std::decay_t<Args>&... args) {
    Engine& engine = owner.engine();
    const std::vector<AuthoredListener> tier1 = authored;
    for (const AuthoredListener& l : tier1) {
      Component* target = l.target.Get();
      if (!target) continue;  // dead targets are skipped
      const std::optional<float> value = l.argument ? l.argument : ValueOf(args...);
      engine.CallByName(*target, l.operation, value);
    }
    const std::vector<Entry> tier2 = runtime_;
    for (const Entry& e : tier2) engine.Guard(owner, "a UI listener", [&] { e.listener(args...); });
  }

  std::vector<Entry> runtime_;
  int nextId_ = 1;
  bool invoking_ = false;
  std::optional<std::tuple<std::decay_t<Args>...>> pending_;
};

}  // namespace engine
