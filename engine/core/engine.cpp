/*
 * Runs the game: owns the scenes and systems, drives each frame in a fixed order, and takes
 * components from Awake through the update phases to OnDestroy. Destruction has two stages:
 * Destroy marks objects dead and runs their callbacks at once, while FreeDestroyed releases the
 * memory later, so raw pointers held during a phase stay valid. Scene requests are queued and
 * carried out at the end of a frame. Where callbacks could change a list, it is mostly walked
 * through a copy or through Refs that are tested again.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine {
namespace {

bool IsValidSceneName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  return true;
}

// As a double, 0.1f is about 0.1000000015, so without this a call due then would miss a frame that
// lands exactly on 0.1.
constexpr double kTimeTolerance = 1e-6;  // float delays against double clocks

}  // namespace

Engine::Engine(std::function<double()> realClock) : realClock_(std::move(realClock)) {
  // The persistent scene stays at the front for the engine's whole life: it is the fallback home
  // for new objects, comes first in call order among equals, and is torn down last.
  scenes_.push_back(std::make_unique<Scene>(*this, "persistent", Scene::kPersistentIndex, LoadSceneMode::Additive));
  scenes_.front()->awake_ = true;
  if (realClock_) {
    realOrigin_ = realClock_();
    lastReal_ = realOrigin_;
  }
}

Engine::~Engine() {
  // Tear every scene down with its callbacks so components release their servers'
  // objects before the servers go.
  if (!hasQuit_) {
    // After Quit this work is already done. Otherwise scenes and roots go in reverse order, and
    // each root list is copied because Destroy removes the root from it.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
      std::vector<GameObject*> roots = (*it)->roots_;
      for (auto r = roots.rbegin(); r != roots.rend(); ++r) Destroy(*r);
    }
  }
  FreeDestroyed();
  scenes_.clear();
  unloadedScenes_.clear();
  systems_.clear();
}

// --- Frame loop -----------------------------------------------------------

void Engine::Boot(int startScene) {
  if (booted_) return;
  // Set before the hook and the load, so a Boot or Frame made from inside them does not boot
  // again.
  booted_ = true;
  if (startupHook_) startupHook_(*this);
  if (const Registered* reg = FindRegistered(startScene)) LoadNow(*reg, LoadSceneMode::Single);
}

void Engine::Frame() {
  double delta = 0.0;
  if (realClock_) {
    const double now = realClock_();
    delta = now - lastReal_;
    lastReal_ = now;
  }
  Frame(delta);
}

void Engine::Run(double seconds, double dt) {
  if (!(dt > 0.0)) return;
  // A part frame counts as a whole one: 1.0 s at 0.3 makes 4 frames. The 1e-9 absorbs rounding, so
  // a quotient of 5.0000000001 stays 5.
  const auto frames = static_cast<std::int64_t>(std::ceil(seconds / dt - 1e-9));
  for (std::int64_t i = 0; i < frames && !hasQuit_; ++i) Frame(dt);
}

// The order matters: clocks move before physics so its steps can catch up with the new game time,
// pending starts run just before a phase because RunPhase passes over components that have not
// started, and freeing waits until no phase is walking raw pointers.
void Engine::Frame(double realDelta) {
  if (hasQuit_) return;
  if (!booted_) Boot();
  // (1) Platform events and input, then the notices they produced.
  for (auto& s : systems_) s->BeginFrame();
  DeliverNotices();
  // (2) Clocks.
  AdvanceClocks(realDelta);
  // (3) Physics steps.
  RunPhysicsSteps();
  // (4) The interface's event processing.
  for (auto& s : systems_) s->ProcessEvents();
  // (5) Update.
  RunPendingStarts();
  RunPhase(&Component::Update, "Update");
  // (6) Delayed calls.
  RunDueInvokes();
  // (7) LateUpdate.
  RunPendingStarts();
  RunPhase(&Component::LateUpdate, "LateUpdate");
  // (8) Draw.
  for (auto& s : systems_) s->Draw();
  // (9) End of frame.
  EndOfFrame();
}

void Engine::AdvanceClocks(double realDelta) {
  if (!(realDelta >= 0.0) || !std::isfinite(realDelta)) realDelta = 0.0;
  // The first frame always moves every clock above zero.
  if (time_.frameCount_ == 0 && realDelta <= 0.0) realDelta = 1e-3;
  ++time_.frameCount_;
  time_.unscaledDelta_ = realDelta;
  time_.unscaledTime_ += realDelta;
  time_.realtime_ = realClock_ ? lastReal_ - realOrigin_ : time_.realtime_ + realDelta;
  if (time_.realtime_ <= 0.0) time_.realtime_ = time_.unscaledTime_;
  // Only game time is capped and scaled; the unscaled clock takes the full delta, so the two part
  // after a long frame.
  time_.deltaTime_ = std::min(realDelta, Time::kMaxDeltaTime) * time_.timeScale_;
  time_.gameTime_ += time_.deltaTime_;
}

void Engine::RunPhysicsSteps() {
  const double dt = time_.fixedDeltaTime_;
  int steps = 0;
  // Physics catches up with game time: a step runs while physics lags behind it. The step is
  // the float 0.02f, a hair under 0.02 s, so the gap is measured against a slack of a thousandth
  // of a step; otherwise frames of exactly 0.02 s would earn a spare step within a few frames.
  const double slack = dt * 1e-3;
  // Physics may run ahead by part of a step: with physics at 0.04 and game time at 0.05, one 0.02
  // step takes it to 0.06, and a next frame that ends at 0.055 runs none.
  while (time_.physicsTime_ + time_.physicsLag_ < time_.gameTime_ - slack) {
    // The lag is set to the whole gap, not added to, so it also covers earlier give-ups. With
    // physics at 1.0 and game time at 1.5 it becomes 0.5, and the next step waits until game time
    // passes 1.5. physicsTime_ itself counts only steps really taken.
    if (steps == Time::kMaxStepsPerFrame) {
      // A long frame: give the rest up rather than spiral.
      time_.physicsLag_ = time_.gameTime_ - time_.physicsTime_;
      break;
    }
    ++steps;
    time_.physicsTime_ += dt;
    time_.inFixedStep_ = true;
    RunPendingStarts();
    RunPhase(&Component::FixedUpdate, "FixedUpdate");
    for (auto& s : systems_) s->Integrate(dt);
    time_.inFixedStep_ = false;
  }
}

// Rebuilds the flat call list when something has marked it dirty. The sort is stable, so equal
// ExecutionOrder values keep scene order, then hierarchy order, then the order on the object:
// components with 0, -5 and 0 run as second, first, third.
void Engine::RefreshOrder() {
  if (!orderDirty_) return;
  orderDirty_ = false;
  ordered_.clear();
  for (const auto& s : scenes_)
    for (GameObject* root : s->roots_)
      root->VisitPreOrder(true, [&](const GameObject& o) {
        for (const auto& c : o.components_)
          if (c->IsAlive()) ordered_.push_back(c.get());
        return true;
      });
  std::stable_sort(ordered_.begin(), ordered_.end(),
                   [](const Component* a, const Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
  for (size_t i = 0; i < ordered_.size(); ++i) ordered_[i]->orderIndex_ = static_cast<int>(i);
}

void Engine::RunPendingStarts() {
  // Start can create or enable further components, which land in pendingStart_ again; the loop
  // goes on until none are left, so they too start before the coming phase.
  while (!pendingStart_.empty()) {
    RefreshOrder();
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    std::vector<Component*> live;
    for (const auto& r : batch)
      if (Component* c = r.Get()) live.push_back(c);
    std::stable_sort(live.begin(), live.end(),
                     [](const Component* a, const Component* b) { return a->orderIndex_ < b->orderIndex_; });
    for (Component* c : live) {
      // An earlier Start in the batch may have destroyed or switched off this one. Dropping it
      // loses nothing, since Enable queues it again when it comes back on. The started_ test
      // catches a component queued twice.
      if (!c->IsAlive() || c->started_ || !c->enabled_ || !c->gameObject().activeInHierarchy()) continue;
      c->started_ = true;
      Guard(*c, "Start", [c] { c->Start(); });
    }
  }
}

void Engine::RunPhase(void (Component::*phase)(), const char* what) {
  RefreshOrder();
  // The order is refreshed once, before the callbacks, so a component added during this phase
  // waits for a later one. Destroyed ones are still allocated, and the IsAlive test passes over
  // them.
  const size_t count = ordered_.size();
  for (size_t i = 0; i < count && i < ordered_.size(); ++i) {
    Component* c = ordered_[i];
    if (!c->IsAlive() || !c->started_ || !c->enableCalled_ || !c->gameObject().activeInHierarchy()) continue;
    Guard(*c, what, [c, phase] { (c->*phase)(); });
  }
}

void Engine::DeliverNotices() {
  if (pendingFocus_) {
    const bool f = *pendingFocus_;
    // Only the latest notice counts: focus lost and regained between two frames equals focused_
    // again and calls nobody. It is cleared before the callbacks, so a notice they cause is kept
    // for the next frame.
    pendingFocus_.reset();
    if (f != focused_) {
      focused_ = f;
      ForEachActiveComponent([&](Component& c) { Guard(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(f); }); });
    }
  }
  if (pendingPause_) {
    const bool p = *pendingPause_;
    pendingPause_.reset();
    if (p != paused_) {
      paused_ = p;
      ForEachActiveComponent([&](Component& c) { Guard(c, "OnApplicationPause", [&] { c.OnApplicationPause(p); }); });
    }
  }
}

void Engine::NotifyFocus(bool focused) { pendingFocus_ = focused; }
void Engine::NotifyPause(bool paused) { pendingPause_ = paused; }

void Engine::EndOfFrame() {
  FreeDestroyed();
  for (auto& s : systems_) s->EndFrame();
  // Quitting wins over waiting scene requests, which are then not carried out.
  if (quitRequested_) {
    Quit();
    return;
  }
  CarryOutSceneRequests();
}

void Engine::Quit() {
  ForEachActiveComponent([&](Component& c) { Guard(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
    std::vector<GameObject*> roots = (*it)->roots_;
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) Destroy(*r);
  }
  FreeDestroyed();
  hasQuit_ = true;
}

// Systems are told first, while the dead objects are still allocated. Live scenes then drop their
// dead components and objects, and unloaded scenes go whole. Nothing may walk component or object
// pointers across this call.
void Engine::FreeDestroyed() {
  if (!freePending_) return;
  freePending_ = false;
  for (auto& s : systems_) s->OnObjectsFreed();
  for (const auto& s : scenes_) {
    for (const auto& o : s->objects_) {
      auto& comps = o->components_;
      comps.erase(std::remove_if(comps.begin(), comps.end(), [](const auto& c) { return !c->IsAlive(); }),
                  comps.end());
    }
    auto& objs = s->objects_;
    objs.erase(std::remove_if(objs.begin(), objs.end(), [](const auto& o) { return !o->IsAlive(); }), objs.end());
  }
  unloadedScenes_.clear();
  MarkOrderDirty();
  RefreshOrder();  // ordered_ must not keep freed pointers
}

// --- Life cycle -------------------------------------------------------------

void Engine::AwakeAndEnable(Component& c) {
  if (!c.IsAlive()) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    Guard(c, "Awake", [&] { c.Awake(); });
  }
  if (c.IsAlive() && c.enabled_ && !c.enableCalled_ && c.gameObject().activeInHierarchy()) Enable(c);
}

void Engine::Enable(Component& c) {
  c.enableCalled_ = true;
  // While this is set, SetEnabled(false) leaves the OnDisable call to the check below, so a
  // component switching itself off does not get OnDisable in the middle of OnEnable.
  c.inOnEnable_ = true;
  Guard(c, "OnEnable", [&] { c.OnEnable(); });
  c.inOnEnable_ = false;
  if (!c.IsAlive()) return;
  if (!c.enabled_ && c.enableCalled_) {
    // It switched itself off inside OnEnable.
    Disable(c);
    return;
  }
  // A component that has started is not queued again, so switching it off and on repeats OnEnable
  // but not Start.
  if (!c.started_) pendingStart_.emplace_back(&c);
}

void Engine::Disable(Component& c) {
  // Cleared before the callback, so a Destroy from inside OnDisable does not call OnDisable a
  // second time.
  c.enableCalled_ = false;
  Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::Activate(GameObject& root) {
  std::vector<GameObject*> objects;
  root.VisitPreOrder(false, [&](const GameObject& o) {
    objects.push_back(const_cast<GameObject*>(&o));
    return true;
  });
  // Callbacks may destroy objects or change the hierarchy, so the walk uses a snapshot of Refs and
  // tests each one again when its turn comes.
  std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
  for (auto& r : refs) {
    GameObject* o = r.Get();
    if (!o || !o->activeInHierarchy()) continue;
    std::vector<Ref<Component>> comps;
    for (const auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& cr : comps)
      if (Component* c = cr.Get()) AwakeAndEnable(*c);
  }
}

// Takes the objects that were active before the change; those still active now are passed over.
// OnDisable goes only to components whose OnEnable ran, which keeps the two paired.
void Engine::Deactivate(const std::vector<GameObject*>& wereActive) {
  std::vector<Ref<GameObject>> refs(wereActive.begin(), wereActive.end());
  for (auto& r : refs) {
    GameObject* o = r.Get();
    if (!o || o->activeInHierarchy()) continue;
    std::vector<Ref<Component>> comps;
    for (const auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& cr : comps)
      if (Component* c = cr.Get())
        if (c->enableCalled_) Disable(*c);
  }
}

// Calls Start again even on components that have started, unlike RunPendingStarts. Setting
// started_ also makes a Start still waiting in the queue drop out, so it does not run twice.
void Engine::RestartComponents(GameObject& object) {
  std::vector<Ref<Component>> comps;
  for (const auto& c : object.components_) comps.emplace_back(c.get());
  for (auto& cr : comps) {
    Component* c = cr.Get();
    if (!c || !c->enabled_ || !object.activeInHierarchy()) continue;
    c->started_ = true;
    Guard(*c, "Start", [c] { c->Start(); });
  }
}

// --- Objects ---------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  Scene* scene = parent ? &parent->scene() : activeScene();
  if (!scene) scene = scenes_.front().get();
  return scene->CreateObject(std::move(name), parent);
}

// Runs once Kill has marked the component dead, so Refs to it already read as gone in its
// callbacks. OnDisable and OnDestroy go only to a component that had OnEnable and Awake, and its
// watcher count and pending calls are taken back.
void Engine::DestroyComponentNow(Component& c) {
  const bool wasEnabled = c.enableCalled_;
  const bool wasAwake = c.awoken_;
  if (c.watchesTransform_) {
    c.watchesTransform_ = false;
    --transformWatchers_;
  }
  CancelInvoke(c);
  if (wasEnabled) Disable(c);
  if (wasAwake) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
}

void Engine::Destroy(Component* component) {
  if (!component || !component->IsAlive()) return;
  component->Kill();
  freePending_ = true;
  MarkOrderDirty();
  DestroyComponentNow(*component);
}

void Engine::Destroy(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  // Everything in the subtree reads as gone before any callback runs.
  std::vector<GameObject*> order;  // children last-first, depth first, the object itself last
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    for (auto it = o.children_.rbegin(); it != o.children_.rend(); ++it)
      if ((*it)->IsAlive()) collect(**it);
    order.push_back(&o);
  };
  // For A with children B and C, where B has child D, this gives C, D, B, A, so children hear
  // OnDestroy before their parent.
  collect(*object);
  std::vector<std::vector<Component*>> comps;
  comps.reserve(order.size());
  for (GameObject* o : order) {
    std::vector<Component*> list;
    for (const auto& c : o->components_)
      if (c->IsAlive()) {
        list.push_back(c.get());
        c->Kill();
      }
    comps.push_back(std::move(list));
    o->Kill();
  }
  // Unlinked before the callbacks, so they do not meet the dead object in its parent's children or
  // the scene's roots.
  if (object->parent_) {
    auto& siblings = object->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
    object->parent_ = nullptr;
  } else {
    object->scene_->RemoveRoot(object);
  }
  freePending_ = true;
  MarkOrderDirty();
  for (auto& list : comps)
    for (Component* c : list) DestroyComponentNow(*c);
}

// Copies the tree, points Refs inside it at the copies, links the result in, and only then wakes
// it. The copy is finished before it is attached, so a parent inside the original's own tree does
// not make the copy include itself.
GameObject* Engine::Instantiate(const GameObject& original, GameObject* parent) {
  if (!original.IsAlive()) return nullptr;
  if (parent && !parent->IsAlive()) parent = nullptr;
  Scene* scene = parent ? &parent->scene() : activeScene();
  if (!scene) scene = scenes_.front().get();

  std::unordered_map<Object*, Object*> map;
  std::vector<Component*> clones;
  std::function<GameObject*(const GameObject&, GameObject*)> copy = [&](const GameObject& src, GameObject* dstParent) {
    GameObject* o = scene->Adopt(std::make_unique<GameObject>(*scene, src.name_));
    o->layer_ = src.layer_;
    o->activeSelf_ = src.activeSelf_;
    o->transform_.localPosition_ = src.transform_.localPosition_;
    o->transform_.localRotation_ = src.transform_.localRotation_;
    o->transform_.localScale_ = src.transform_.localScale_;
    if (dstParent) {
      o->parent_ = dstParent;
      dstParent->children_.push_back(o);
    }
    map[const_cast<GameObject*>(&src)] = o;
    for (const auto& c : src.components_) {
      if (!c->IsAlive()) continue;
      std::unique_ptr<Component> clone = c->Clone();
      clone->gameObject_ = o;
      map[c.get()] = clone.get();
      clones.push_back(clone.get());
      o->components_.push_back(std::move(clone));
    }
    for (GameObject* child : src.children_)
      if (child->IsAlive()) copy(*child, o);
    return o;
  };
  GameObject* root = copy(original, nullptr);
  root->building_ = true;  // nothing wakes until the whole copy is remapped

  class MapRemapper : public RefRemapper {
   public:
    explicit MapRemapper(std::unordered_map<Object*, Object*>& m) : m_(m) {}

   protected:
    // Null for a target outside the copied tree leaves that Ref aimed at the same object as the
    // original's.
    Object* Map(Object* original) override {
      auto it = m_.find(original);
      return it == m_.end() ? nullptr : it->second;
    }

   private:
    std::unordered_map<Object*, Object*>& m_;
  } remapper(map);
  for (Component* c : clones) c->RemapRefs(remapper);

  // Under a parent the local pose is kept as it is, so the copy's place in the world follows the
  // new parent.
  if (parent) {
    root->parent_ = parent;
    parent->children_.push_back(root);
  } else {
    scene->AddRoot(root);
    // A root copy keeps the original's world pose.
    root->transform_.localPosition_ = original.transform().position();
    root->transform_.localRotation_ = original.transform().rotation();
    root->transform_.localScale_ = original.transform().lossyScale();
  }
  MarkOrderDirty();
  root->building_ = false;
  if (root->activeInHierarchy()) Activate(*root);
  return root;
}

// Hands over ownership of each object in the tree; the root lists are left to the caller, as
// KeepAcrossScenes does with RemoveRoot before and AddRoot after.
void Engine::MoveToScene(GameObject& root, Scene& target) {
  Scene& source = *root.scene_;
  if (&source == &target) return;
  std::vector<GameObject*> subtree;
  root.VisitPreOrder(true, [&](const GameObject& o) {
    subtree.push_back(const_cast<GameObject*>(&o));
    return true;
  });
  for (GameObject* o : subtree) {
    auto it = std::find_if(source.objects_.begin(), source.objects_.end(),
                           [o](const auto& p) { return p.get() == o; });
    if (it == source.objects_.end()) continue;
    std::unique_ptr<GameObject> owned = std::move(*it);
    source.objects_.erase(it);
    target.Adopt(std::move(owned));
  }
  MarkOrderDirty();
}

void Engine::KeepAcrossScenes(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  // The whole tree moves from its topmost object down, so parent and child stay in one scene.
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  Scene& persistent = persistentScene();
  if (root->scene_ == &persistent) return;
  root->scene_->RemoveRoot(root);
  MoveToScene(*root, persistent);
  persistent.AddRoot(root);
}

// --- Scenes ----------------------------------------------------------------

bool Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  if (!IsValidSceneName(name) || buildIndex < 0) {
    LogError("scene '" + name + "' refused: names are [a-z0-9_-]+ and indexes are >= 0");
    return false;
  }
  if (FindRegistered(buildIndex) || FindRegistered(name)) {
    LogError("scene '" + name + "' is registered already");
    return false;
  }
  registry_.push_back({buildIndex, std::move(name), std::move(builder)});
  return true;
}

const Engine::Registered* Engine::FindRegistered(int buildIndex) const {
  for (const auto& r : registry_)
    if (r.buildIndex == buildIndex) return &r;
  return nullptr;
}

const Engine::Registered* Engine::FindRegistered(std::string_view name) const {
  for (const auto& r : registry_)
    if (r.name == name) return &r;
  return nullptr;
}

bool Engine::IsSceneRegistered(std::string_view name) const { return FindRegistered(name) != nullptr; }

// Only queues the load, which CarryOutSceneRequests does at the end of a frame, so the caller's
// own scene is still there when this returns. True means the scene is registered, not that it is
// loaded.
bool Engine::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (!FindRegistered(buildIndex)) {
    LogError("no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  SceneRequest r;
  r.kind = SceneRequest::Load;
  r.buildIndex = buildIndex;
  r.mode = mode;
  sceneRequests_.push_back(std::move(r));
  return true;
}

bool Engine::LoadScene(std::string_view name, LoadSceneMode mode) {
  const Registered* reg = FindRegistered(name);
  if (!reg) {
    LogError("no scene named '" + std::string(name) + "'");
    return false;
  }
  return LoadScene(reg->buildIndex, mode);
}

// The name is looked up only when the request is carried out, so true says nothing about whether
// such a scene is loaded.
bool Engine::UnloadScene(std::string_view name) {
  SceneRequest r;
  r.kind = SceneRequest::Unload;
  r.unloadName = std::string(name);
  sceneRequests_.push_back(std::move(r));
  return true;
}

bool Engine::UnloadScene(const SceneRef& scene) {
  if (!scene) return false;
  SceneRequest r;
  r.kind = SceneRequest::Unload;
  r.unloadScene = scene;
  sceneRequests_.push_back(std::move(r));
  return true;
}

void Engine::CarryOutSceneRequests() {
  // Requests made while carrying these out wait for the next frame.
  std::vector<SceneRequest> requests;
  requests.swap(sceneRequests_);
  for (auto& r : requests) {
    if (r.kind == SceneRequest::Load) {
      if (const Registered* reg = FindRegistered(r.buildIndex)) LoadNow(*reg, r.mode);
      continue;
    }
    Scene* target = r.unloadScene ? r.unloadScene.Get() : FindLoadedScene(r.unloadName);
    if (!target) {
      LogWarning("unload: no loaded scene named '" + r.unloadName + "'");
    } else if (target == activeScene() || target->isPersistent()) {
      LogError("unload refused for the " + std::string(target->isPersistent() ? "persistent" : "active") +
               " scene '" + target->name() + "'");
    } else {
      UnloadNow(*target);
    }
    FreeDestroyed();
  }
}

// Listeners hear of the unload after the scene's objects had their OnDestroy but while the Scene
// itself is alive. It then moves to unloadedScenes_, which keeps its memory until FreeDestroyed.
void Engine::UnloadNow(Scene& scene) {
  std::vector<GameObject*> roots = scene.roots_;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) Destroy(*it);
  scene.loaded_ = false;
  for (auto& [id, notice] : std::vector(unloadedNotices_)) notice(scene);
  scene.Kill();
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& p) { return p.get() == &scene; });
  if (it != scenes_.end()) {
    unloadedScenes_.push_back(std::move(*it));
    scenes_.erase(it);
  }
  freePending_ = true;
}

// Single mode unloads and frees the other scenes, except the persistent one, before the new one is
// built; Additive leaves them in place.
void Engine::LoadNow(const Registered& reg, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) {
    std::vector<Scene*> old = LoadedScenes();
    for (auto it = old.rbegin(); it != old.rend(); ++it) UnloadNow(**it);
    FreeDestroyed();
  }
  scenes_.push_back(std::make_unique<Scene>(*this, reg.name, reg.buildIndex, mode));
  Scene& scene = *scenes_.back();
  SceneRef ref(&scene);
  if (reg.builder) {
    // A builder that throws a std::exception is logged, and the load goes on with what it had
    // built by then.
    try {
      reg.builder(scene);
    } catch (const std::exception& e) {
      LogError("scene '" + reg.name + "' builder failed: " + e.what());
    }
  }
  if (!ref) return;
  scene.awake_ = true;
  MarkOrderDirty();
  // The roots are woken after the whole builder has run, so an Awake can find objects built later
  // than its own. The active scene changes after these callbacks and before the notices.
  std::vector<Ref<GameObject>> roots(scene.roots_.begin(), scene.roots_.end());
  for (auto& r : roots)
    if (GameObject* o = r.Get())
      if (o->activeInHierarchy()) Activate(*o);
  if (mode == LoadSceneMode::Single || !activeScene()) activeScene_ = ref;
  // Walks a copy, so a listener may subscribe or unsubscribe while it runs; the change counts from
  // the next load.
  for (auto& [id, notice] : std::vector(loadedNotices_))
    if (ref) notice(scene, mode);
}

std::vector<Scene*> Engine::LoadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_)
    if (!s->isPersistent() && s->isLoaded()) out.push_back(s.get());
  return out;
}

Scene* Engine::FindLoadedScene(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->isLoaded() && s->name() == name) return s.get();
  return nullptr;
}

int Engine::SubscribeSceneLoaded(SceneNotice notice) {
  // Both lists draw ids from one counter, so Unsubscribe can clear both without asking which list
  // an id came from.
  const int id = nextSubscription_++;
  loadedNotices_.emplace_back(id, std::move(notice));
  return id;
}

int Engine::SubscribeSceneUnloaded(std::function<void(Scene&)> notice) {
  const int id = nextSubscription_++;
  unloadedNotices_.emplace_back(id, std::move(notice));
  return id;
}

void Engine::Unsubscribe(int subscription) {
  std::erase_if(loadedNotices_, [&](const auto& p) { return p.first == subscription; });
  std::erase_if(unloadedNotices_, [&](const auto& p) { return p.first == subscription; });
}

// --- Delayed calls and messages ---------------------------------------------

void Engine::Invoke(Component& target, std::string_view name, double delaySeconds) {
  if (!target.IsAlive()) return;
  // An unknown name is refused here, while the caller is still known, and warned about once for
  // each type and name.
  if (!target.Messages().Find(name)) {
    LogOnce(std::string(target.TypeName()) + "/" + std::string(name),
            std::string("Invoke: ") + target.TypeName() + " has no operation '" + std::string(name) + "'");
    return;
  }
  if (!(delaySeconds >= 0.0) || !std::isfinite(delaySeconds)) delaySeconds = 0.0;
  invokes_.push_back({Ref<Component>(&target), std::string(name), time_.time() + delaySeconds, invokeSeq_++});
}

void Engine::CancelInvoke(const Component& target, std::string_view name) {
  std::erase_if(invokes_, [&](const PendingCall& p) {
    return p.target.handle() == target.handle() && p.name == name;
  });
}

void Engine::CancelInvoke(const Component& target) {
  std::erase_if(invokes_, [&](const PendingCall& p) { return p.target.handle() == target.handle(); });
}

bool Engine::IsInvoking(const Component& target, std::string_view name) const {
  for (const auto& p : invokes_)
    if (p.target.handle() == target.handle() && p.name == name && p.target) return true;
  return false;
}

void Engine::RunDueInvokes() {
  if (invokes_.empty()) return;
  const double now = time_.gameTime_ + kTimeTolerance;
  // Due calls are picked once, so one that a running call adds, even with no delay, waits for the
  // next frame. They run by due time, and in the order of the Invoke calls where times are equal.
  std::vector<PendingCall> due;
  for (const auto& p : invokes_)
    if (p.due <= now) due.push_back(p);
  std::stable_sort(due.begin(), due.end(), [](const PendingCall& a, const PendingCall& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& p : due) {
    // Each call leaves the queue as it runs, so one due call can still cancel another.
    auto it = std::find_if(invokes_.begin(), invokes_.end(), [&](const PendingCall& q) { return q.seq == p.seq; });
    if (it == invokes_.end()) continue;
    invokes_.erase(it);
    if (Component* c = p.target.Get()) CallByName(*c, p.name);
  }
}

bool Engine::CallByName(Component& target, std::string_view name, std::optional<float> value) {
  if (!target.IsAlive()) return false;
  const MessageEntry* e = target.Messages().Find(name);
  if (!e) {
    LogOnce(std::string(target.TypeName()) + "/" + std::string(name),
            std::string(target.TypeName()) + " has no operation '" + std::string(name) + "'");
    return false;
  }
  Guard(target, e->name.c_str(), [&] { e->call(target, value.value_or(0.0f)); });
  return true;
}

void Engine::SendMessage(GameObject& target, std::string_view name) {
  if (!target.IsAlive() || !target.activeInHierarchy()) return;
  std::vector<Ref<Component>> comps;
  // Only components that have the operation are gathered, so CallByName does not warn about the
  // others. Refs cover a component destroyed by an earlier receiver.
  for (const auto& c : target.components_)
    if (c->IsAlive() && c->Messages().Find(name)) comps.emplace_back(c.get());
  for (auto& r : comps)
    if (Component* c = r.Get()) CallByName(*c, name);
}

void Engine::SendMessage(GameObject& target, std::string_view name, float value) {
  if (!target.IsAlive() || !target.activeInHierarchy()) return;
  std::vector<Ref<Component>> comps;
  for (const auto& c : target.components_)
    if (c->IsAlive() && c->Messages().Find(name)) comps.emplace_back(c.get());
  for (auto& r : comps)
    if (Component* c = r.Get()) CallByName(*c, name, value);
}

void Engine::LogOnce(const std::string& key, const std::string& message) {
  if (loggedOnce_.insert(key).second) LogWarning(message);
}

void Engine::LogCallbackFailure(const Component& c, const char* what, const char* message) {
  LogError(std::string(c.TypeName()) + "::" + what + " threw: " + message);
}

}  // namespace engine
