/*
 * Each override adds "tag.Call" to a log owned by the test, and some then run a hook the test
 * supplied, so it can act from inside the call. Recorders that share one log make their relative
 * order visible, and Only narrows such a log to one call.
 */
#pragma once
// A component that writes every life-cycle call into a shared log, for order tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace testing_core {

using CallLog = std::vector<std::string>;

class Recorder : public engine::Component {
  CS_COMPONENT(Recorder)
 public:
  Recorder() = default;
  Recorder(CallLog* log, std::string tag, int order = 0) : log_(log), tag_(std::move(tag)), order_(order) {}

  int ExecutionOrder() const override { return order_; }
  // The entry is written before the hook runs, so whatever the hook sets off appears after it in
  // the log.
  void Awake() override { Note("Awake"); if (onAwake) onAwake(*this); }
  void OnEnable() override { Note("OnEnable"); if (onEnable) onEnable(*this); }
  void Start() override { Note("Start"); if (onStart) onStart(*this); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); if (onUpdate) onUpdate(*this); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationFocus(bool f) override { Note(f ? "Focus(true)" : "Focus(false)"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationQuit() override { Note("Quit"); }

  std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate;
  engine::Ref<Recorder> partner;  // remapped by Instantiate
  void RemapRefs(engine::RefRemapper& r) override { r(partner); }

 private:
  void Note(const char* what) {
    if (log_) log_->push_back(tag_ + "." + what);
  }
  // Null makes the recorder silent. Otherwise the log must outlive the component, as OnDestroy
  // still writes to it.
  CallLog* log_ = nullptr;
  std::string tag_;
  int order_ = 0;
};

// Filters a log down to the entries of one call name ("Start", ...).
inline CallLog Only(const CallLog& log, const std::string& call) {
  // An entry matches when it ends in the call name with a dot right before it: "Update" takes
  // "a.Update" but not "a.LateUpdate". The strict size check keeps the index of that dot in range.
  CallLog out;
  for (const auto& e : log)
    if (e.size() > call.size() && e.compare(e.size() - call.size(), call.size(), call) == 0 &&
        e[e.size() - call.size() - 1] == '.')
      out.push_back(e);
  return out;
}

}  // namespace testing_core
