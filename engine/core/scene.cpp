#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex, LoadSceneMode mode)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex), mode_(mode) {}

Scene::~Scene() = default;

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  if (parent && !parent->IsAlive()) parent = nullptr;
  Scene& target = parent ? parent->scene() : *this;
  GameObject* o = target.Adopt(std::make_unique<GameObject>(target, std::move(name)));
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  } else {
    target.AddRoot(o);
  }
  engine_->MarkOrderDirty();
  return o;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> o) {
  GameObject* raw = o.get();
  raw->scene_ = this;
  objects_.push_back(std::move(o));
  return raw;
}

void Scene::RemoveRoot(GameObject* o) { roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end()); }

}  // namespace engine
