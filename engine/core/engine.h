#pragma once
// Engine: owns the scenes, the clocks and the servers, and runs the frame loop.
//
// One tick: (1) servers' BeginFrame (platform events, input), focus and pause
// notices; (2) clocks; (3) physics steps, each: pending Starts, FixedUpdate,
// servers' Integrate (one integration, contacts, transform sync); (4) servers'
// ProcessEvents (the interface); (5) pending Starts, Update; (6) delayed calls
// that are due; (7) pending Starts, LateUpdate; (8) servers' Draw; (9) end of
// frame: destroyed objects freed, then quit or the queued scene requests.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

// A server plugged into the loop (physics, drawing, sound, input, interface).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}                  // phase 1
  virtual void Integrate(double /*dt*/) {}      // phase 3, after each step's FixedUpdate calls
  virtual void ProcessEvents() {}               // phase 4
  virtual void Draw() {}                        // phase 8
  virtual void EndFrame() {}                    // phase 9, after destroyed objects are freed
  virtual void OnObjectsFreed() {}              // phase 9, before memory is released
};

using SceneBuilder = std::function<void(Scene&)>;
using SceneNotice = std::function<void(Scene&, LoadSceneMode)>;

class Engine {
 public:
  // realClock: seconds from any fixed origin; none means the test clock, driven by Frame(dt).
  explicit Engine(std::function<double()> realClock = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }

  // --- Servers -----------------------------------------------------------
  template <class T, class... Args>
  T* AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = s.get();
    systems_.push_back(std::move(s));
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // --- Frame loop --------------------------------------------------------
  // Builds the start scene (or startScene) at once, after the start-up hook.
  void Boot(int startScene = 0);
  void Frame(double realDelta);         // one tick of the test clock
  void Frame();                         // one tick of the real clock
  void Run(double seconds, double dt);  // ticks of dt until seconds have passed (or quit)
  void SetStartupHook(std::function<void(Engine&)> hook) { startupHook_ = std::move(hook); }

  // --- Application notices -----------------------------------------------
  void NotifyFocus(bool focused);  // delivered in phase 1, only on a real change
  void NotifyPause(bool paused);
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  bool hasQuit() const { return hasQuit_; }
  bool focused() const { return focused_; }
  bool paused() const { return paused_; }

  // --- Scenes ------------------------------------------------------------
  // Names must match [a-z0-9_-]+; returns false (and logs) when refused.
  bool RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  bool UnloadScene(std::string_view name);
  bool UnloadScene(const SceneRef& scene);
  bool IsSceneRegistered(std::string_view name) const;
  Scene* activeScene() const { return activeScene_.Get(); }
  Scene& persistentScene() const { return *scenes_.front(); }
  std::vector<Scene*> LoadedScenes() const;  // load order, without the persistent scene
  Scene* FindLoadedScene(std::string_view name) const;
  int SubscribeSceneLoaded(SceneNotice notice);
  int SubscribeSceneUnloaded(std::function<void(Scene&)> notice);
  void Unsubscribe(int subscription);

  // --- Objects -----------------------------------------------------------
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  void KeepAcrossScenes(GameObject* object);
  void RestartComponents(GameObject& object);  // Start again, now, on every enabled component

  template <class T>
  T* FindFirst(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachObject(includeInactive, [&](const GameObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachObject(includeInactive, [&](const GameObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // Scene load order, then pre-order; the visitor returns false to stop.
  template <class F>
  void ForEachObject(bool includeInactive, F&& visit) const {
    for (const auto& s : scenes_)
      for (GameObject* root : s->rootObjects())
        if (root->IsAlive() && !root->VisitPreOrder(includeInactive, visit)) return;
  }

  // --- Delayed calls and messages ----------------------------------------
  void Invoke(Component& target, std::string_view name, double delaySeconds);
  void CancelInvoke(const Component& target, std::string_view name);
  void CancelInvoke(const Component& target);
  bool IsInvoking(const Component& target, std::string_view name) const;
  // Calls name on every component of an active object that registered it.
  void SendMessage(GameObject& target, std::string_view name);
  void SendMessage(GameObject& target, std::string_view name, float value);
  // Calls one registered operation now; a dead target or unknown name does nothing.
  bool CallByName(Component& target, std::string_view name, std::optional<float> value = {});

  // Every enabled component on an active object, in call order.
  template <class F>
  void ForEachActiveComponent(F&& visit) {
    RefreshOrder();
    const std::vector<Component*> list = ordered_;
    for (Component* c : list)
      if (c->IsAlive() && c->enableCalled_ && c->gameObject().activeInHierarchy()) visit(*c);
  }
  // Runs f, logging (not rethrowing) anything a component's code throws.
  template <class F>
  void Guard(const Component& c, const char* what, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      LogCallbackFailure(c, what, e.what());
    } catch (...) {
      LogCallbackFailure(c, what, "unknown exception");
    }
  }

  std::int64_t transformWatchers() const { return transformWatchers_; }

 private:
  friend class Component;
  friend class GameObject;
  friend class Scene;

  struct Registered {
    int buildIndex;
    std::string name;
    SceneBuilder builder;
  };
  struct SceneRequest {
    enum Kind { Load, Unload } kind = Load;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::string unloadName;
    SceneRef unloadScene;
  };
  struct PendingCall {
    Ref<Component> target;
    std::string name;
    double due;
    std::uint64_t seq;
  };

  void AdvanceClocks(double realDelta);
  void RunPhysicsSteps();
  void RunPendingStarts();
  void RunPhase(void (Component::*phase)(), const char* what);
  void RunDueInvokes();
  void DeliverNotices();
  void EndOfFrame();
  void FreeDestroyed();
  void CarryOutSceneRequests();
  void Quit();

  void RefreshOrder();
  void MarkOrderDirty() { orderDirty_ = true; }
  void Activate(GameObject& root);                  // after root became active in the hierarchy
  void Deactivate(const std::vector<GameObject*>& wereActive);
  void Enable(Component& c);
  void Disable(Component& c);
  void AwakeAndEnable(Component& c);
  void DestroyTree(GameObject& o);
  void DestroyComponentNow(Component& c);
  void MoveToScene(GameObject& root, Scene& scene);
  void UnloadNow(Scene& scene);
  void LoadNow(const Registered& reg, LoadSceneMode mode);
  const Registered* FindRegistered(int buildIndex) const;
  const Registered* FindRegistered(std::string_view name) const;
  void LogOnce(const std::string& key, const std::string& message);
  void LogCallbackFailure(const Component& c, const char* what, const char* message);

  Time time_;
  std::function<double()> realClock_;
  double realOrigin_ = 0.0;
  double lastReal_ = 0.0;
  bool booted_ = false;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // persistent first, then load order
  std::vector<std::unique_ptr<Scene>> unloadedScenes_;
  SceneRef activeScene_;
  std::vector<Registered> registry_;
  std::vector<SceneRequest> sceneRequests_;
  std::vector<std::pair<int, SceneNotice>> loadedNotices_;
  std::vector<std::pair<int, std::function<void(Scene&)>>> unloadedNotices_;
  int nextSubscription_ = 1;
  std::function<void(Engine&)> startupHook_;

  std::vector<Component*> ordered_;
  bool orderDirty_ = true;
  std::vector<Ref<Component>> pendingStart_;
  bool freePending_ = false;

  std::vector<PendingCall> invokes_;
  std::uint64_t invokeSeq_ = 0;
  std::set<std::string> loggedOnce_;

  std::optional<bool> pendingFocus_, pendingPause_;
  bool focused_ = true;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool hasQuit_ = false;
  std::int64_t transformWatchers_ = 0;
};

}  // namespace engine
