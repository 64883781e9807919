#pragma once
// Scene: a set of root objects, built in code by a registered builder.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class Scene : public Object {
 public:
  Scene(Engine& engine, std::string name, int buildIndex, LoadSceneMode mode);
  ~Scene() override;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  LoadSceneMode mode() const { return mode_; }
  bool isLoaded() const { return IsAlive() && loaded_; }
  bool isPersistent() const { return buildIndex_ == kPersistentIndex; }
  Engine& engine() const { return *engine_; }

  // An empty active object, a root of this scene or a child of parent.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  const std::vector<GameObject*>& rootObjects() const { return roots_; }
  // Objects are not active in the hierarchy until the scene has been activated.
  bool awake() const { return awake_; }

  static constexpr int kPersistentIndex = -1;

 private:
  friend class Engine;
  friend class GameObject;

  void AddRoot(GameObject* o) { roots_.push_back(o); }
  void RemoveRoot(GameObject* o);
  GameObject* Adopt(std::unique_ptr<GameObject> o);

  Engine* engine_;
  std::string name_;
  int buildIndex_;
  LoadSceneMode mode_;
  bool loaded_ = true;
  bool awake_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;  // every object, destroyed ones until freed
  std::vector<GameObject*> roots_;
};

// A handle to a scene that reads invalid once it unloads.
using SceneRef = Ref<Scene>;

}  // namespace engine
