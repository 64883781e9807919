/*
 * Runs a Bullet dynamics world on behalf of rigid bodies and colliders, which are addressed here
 * by index-and-generation ids into slot tables. Most edits only record a wish in a slot and set
 * dirty_; ApplyPending later settles them in one pass: dead bodies leave, colliders choose a
 * place, then stale bodies are rebuilt and enter or leave the world. A collider stands as its own
 * static object or as a child in a body's compound. Step opens a simulation step that EndStep
 * closes, and SyncTransforms copies the simulated poses back. Contact and ray callbacks find their
 * slot again through the Party pointer kept in each Bullet object.
 */
#include "engine/physics/bullet/bullet_world.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/log.h"
#include "engine/physics/bullet/convert.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"

namespace engine::bullet {
namespace {

// CreateBody clears all of these bits, so Bullet adds no gyroscopic torque to a spinning body.
constexpr int kGyroscopicFlags = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                                 BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;

// The user pointer is a void*, so it must be stored as a Party*, as CreateBody and AddStatic do.
// Storing the derived slot pointer directly could give a wrong address here.
const Party* PartyOf(const btCollisionObject* o) {
  return o ? static_cast<const Party*>(o->getUserPointer()) : nullptr;
}

// Bullet combines surface values per collision object, but the children of a compound need
// their own, so every new contact point takes them from its two colliders here. The hook is
// Bullet's plain function pointer; this function keeps no state, so many worlds can share it.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                    const btCollisionObjectWrapper* w1, int, int index1) {
  // For a compound the index is the child's position, which MaterialOf uses to find the collider.
  // Frictions 0.4 and 0.9 combine to sqrt(0.36) = 0.6, and a friction of 0 on either side makes
  // the contact frictionless; the bouncier side decides the restitution.
  float f0, r0, f1, r1;
  World::MaterialOf(w0->getCollisionObject(), index0, f0, r0);
  World::MaterialOf(w1->getCollisionObject(), index1, f1, r1);
  cp.m_combinedFriction = std::sqrt(f0 * f1);
  cp.m_combinedRestitution = std::max(r0, r1);
  return true;
}

// Bullet puts a body's origin at its centre of mass. An object pose times this frame gives the
// Bullet pose, and multiplying by its inverse leads back.
btTransform ComFrame(const Vector3& com) { return btTransform(btQuaternion::getIdentity(), ToBt(com)); }

// q and -q are the same rotation, hence the absolute value of the dot. Positions may differ by
// 1e-5 on each axis; a dot above 0.99999 lets rotations about half a degree apart count as equal.
bool SamePose(const Vector3& p, const Quaternion& q, const Vector3& p2, const Quaternion& q2) {
  constexpr float kEps = 1e-5f;
  return glm::all(glm::lessThanEqual(glm::abs(p - p2), Vector3(kEps))) && std::fabs(glm::dot(q, q2)) > 1.0f - kEps;
}

// Indices start at 1, so 0 names no slot. After slot 3 of generation 5 is released, its successor
// has generation 6 and the old id (3, 5) finds nothing.
template <class Slot>
Slot* Lookup(const std::vector<std::unique_ptr<Slot>>& slots, std::uint32_t index, std::uint32_t generation) {
  if (index == 0 || index > slots.size()) return nullptr;
  Slot* s = slots[index - 1].get();
  return s->used && s->generation == generation ? s : nullptr;
}

// The index is the size after the push, so the first slot gets 1. Slots sit behind unique_ptr, so
// their addresses survive growth of the vector; Bullet user pointers and the children lists rely
// on that.
template <class Slot>
Slot& Allocate(std::vector<std::unique_ptr<Slot>>& slots, std::vector<std::uint32_t>& freeList) {
  std::uint32_t index;
  if (!freeList.empty()) {
    index = freeList.back();
    freeList.pop_back();
  } else {
    slots.push_back(std::make_unique<Slot>());
    index = static_cast<std::uint32_t>(slots.size());
    slots.back()->index = index;
  }
  Slot& s = *slots[index - 1];
  s.used = true;
  return s;
}

// Replaces a slot by a fresh one of the next generation; the old one must not be used after.
template <class Slot>
void Release(std::vector<std::unique_ptr<Slot>>& slots, std::vector<std::uint32_t>& freeList, Slot& s) {
  // Both values are copied first because the assignment into slots destroys s.
  const std::uint32_t index = s.index, generation = s.generation + 1;
  auto fresh = std::make_unique<Slot>();
  fresh->index = index;
  fresh->generation = generation;
  slots[index - 1] = std::move(fresh);
  freeList.push_back(index);
}

}  // namespace

World::World()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
  world_->setGravity(ToBt(gravity_));
  // Gameplay reads the body's own pose; there is no in-between pose to interpolate.
  world_->setLatencyMotionStateInterpolation(false);
  world_->setForceUpdateAllAabbs(false);  // static colliders are updated when they move
  matrix_.fill(kAllLayers);
  gContactAddedCallback = &OnContactAdded;
}

// Objects leave while their shapes, the broadphase and the dispatcher still exist, since removal
// clears cached pairs through them. The world then goes before the slots that own its objects.
World::~World() {
  for (auto& b : bodies_)
    if (b->inWorld) world_->removeRigidBody(b->body.get());
  for (auto& c : colliders_)
    if (c->inWorld) world_->removeCollisionObject(c->object.get());
  world_.reset();
  bodies_.clear();
  colliders_.clear();
}

// --- Bodies ---------------------------------------------------------------------------------

BodyId World::CreateBody(RigidBody& owner, const BodySettings& settings, const Vector3& velocity,
                         const Vector3& angularVelocity) {
  // The new body has an empty compound and is not in the world. Being stale, it gets its real
  // shape, mass and inertia from Rebuild in the next pass, and it enters only once SetBodyWanted
  // has asked for it. Serials come from one counter shared with colliders, so a reused slot still
  // gets a new one.
  BodySlot& b = Allocate(bodies_, freeBodies_);
  b.isBody = true;
  b.serial = nextSerial_++;
  b.owner = Ref<RigidBody>(&owner);
  b.settings = settings;
  b.compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(settings.kinematic ? 0.0f : settings.mass, nullptr,
                                                b.compound.get(), btVector3(0, 0, 0));
  b.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b.body;
  body.setUserPointer(static_cast<Party*>(&b));
  body.setFlags(body.getFlags() & ~kGyroscopicFlags);
  body.setActivationState(DISABLE_DEACTIVATION);  // forces alone would not wake a sleeping body
  body.setSleepingThresholds(0.0f, 0.0f);
  body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  const btTransform pose = ToBt(owner.transform().position(), owner.transform().rotation());
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  // This is the velocity at the object's origin; Rebuild converts it when the centre of mass moves
  // away from there.
  body.setLinearVelocity(ToBt(velocity));
  body.setAngularVelocity(ToBt(angularVelocity));
  b.stale = true;
  dirty_ = true;
  return {b.index, b.generation};
}

// The slot only gets marked, so the id still resolves until ApplyPending frees it; meanwhile the
// setters ignore a dead body.
void World::DestroyBody(BodyId id) {
  if (BodySlot* b = FindBody(id)) {
    b->dead = true;
    b->wanted = false;
    dirty_ = true;
  }
}

// Only the latest wish counts: switching off and on again before the next pass leaves the body in
// the world and ends no contacts.
void World::SetBodyWanted(BodyId id, bool wanted) {
  BodySlot* b = FindBody(id);
  if (!b || b->dead || b->wanted == wanted) return;
  b->wanted = wanted;
  dirty_ = true;
}

void World::SetBodySettings(BodyId id, const BodySettings& settings) {
  BodySlot* b = FindBody(id);
  if (!b || b->dead) return;
  b->settings = settings;
  b->stale = true;
  dirty_ = true;
}

BodySlot* World::FindBody(BodyId id) { return Lookup(bodies_, id.index, id.generation); }
const BodySlot* World::FindBody(BodyId id) const { return Lookup(bodies_, id.index, id.generation); }
ColliderSlot* World::FindCollider(ColliderId id) { return Lookup(colliders_, id.index, id.generation); }

// Undoes the offset that Teleport applies. With com (0, 1, 0), an unrotated Bullet body at (0, 5,
// 0) belongs to an object at (0, 4, 0).
void World::RootPose(const BodySlot& b, Vector3& position, Quaternion& rotation) const {
  const btTransform root = b.body->getWorldTransform() * ComFrame(b.com).inverse();
  position = FromBt(root.getOrigin());
  rotation = FromBt(root.getRotation());
}

void World::Teleport(BodySlot& b, const Vector3& position, const Quaternion& rotation, bool move) {
  const btTransform t = ToBt(position, rotation) * ComFrame(b.com);
  btRigidBody& body = *b.body;
  body.setWorldTransform(t);
  // A kinematic move leaves the last step's pose in place, so the step derives a velocity.
  if (!(move && b.settings.kinematic)) body.setInterpolationWorldTransform(t);
  // World-space inertia depends on the rotation, and the bounds decide what a ray can find before
  // the next step, so both follow the pose at once. Outside the world there is no broadphase entry
  // to update.
  body.updateInertiaTensor();
  if (b.inWorld) world_->updateSingleAabb(&body);
}

// A written transform is a jump, not a move: passing false resets the interpolation pose too, so
// even a kinematic body derives no velocity from it.
void World::BodyTransformWritten(BodyId id) {
  BodySlot* b = FindBody(id);
  if (!b || b->dead) return;
  if (RigidBody* rb = b->owner.Get()) Teleport(*b, rb->transform().position(), rb->transform().rotation(), false);
}

// --- Colliders ------------------------------------------------------------------------------

ColliderId World::CreateCollider(Collider& owner, float friction, float restitution) {
  // No shape or Bullet object exists yet. The stale flag makes PlaceCollider build the shape in
  // the next pass, and the place is chosen there as well.
  ColliderSlot& c = Allocate(colliders_, freeColliders_);
  c.isBody = false;
  c.serial = nextSerial_++;
  c.owner = Ref<Collider>(&owner);
  c.friction = friction;
  c.restitution = restitution;
  c.geometryStale = true;
  dirty_ = true;
  return {c.index, c.generation};
}

void World::DestroyCollider(ColliderId id) {
  if (ColliderSlot* c = FindCollider(id)) {
    c->dead = true;
    c->wanted = false;
    dirty_ = true;
  }
}

void World::SetColliderWanted(ColliderId id, bool wanted) {
  ColliderSlot* c = FindCollider(id);
  if (!c || c->dead || c->wanted == wanted) return;
  c->wanted = wanted;
  dirty_ = true;
}

void World::ColliderGeometryChanged(ColliderId id) {
  if (ColliderSlot* c = FindCollider(id)) {
    c->geometryStale = true;
    dirty_ = true;
  }
}

// Nothing goes stale here, because OnContactAdded reads these values from the slot whenever Bullet
// reports a contact point.
void World::SetColliderMaterial(ColliderId id, float friction, float restitution) {
  if (ColliderSlot* c = FindCollider(id)) {
    c->friction = friction;
    c->restitution = restitution;
  }
}

// Sorts out the cheap cases, so that a moved transform causes a full pass only when the shape, the
// owning body or the pose within that body has changed.
void World::ColliderTransformWritten(ColliderId id) {
  ColliderSlot* c = FindCollider(id);
  if (!c || c->dead) return;
  const Collider* o = c->owner.Get();
  if (!o) return;
  const Transform& t = o->transform();
  // The scale is built into the shape, so a new scale needs a new shape and not just a new pose.
  if (t.lossyScale() != c->builtScale) {
    c->geometryStale = true;
    dirty_ = true;
    return;
  }
  BodySlot* slot = nullptr;
  const RigidBody* rb = ResolveBody(*c, slot);
  switch (c->place) {
    case ColliderSlot::Place::Body: {
      BodySlot* b = FindBody(c->body);
      // The body found through the hierarchy now is not the one the collider was placed in, so
      // PlaceCollider has to choose again. Past this check slot is not null, and therefore rb is
      // not null either.
      if (slot != b || !b) {
        dirty_ = true;
        return;
      }
      const Transform& root = rb->transform();
      const Quaternion inv = glm::inverse(root.rotation());
      const Vector3 rel = inv * (t.TransformPoint(c->geometry.center) - root.position());
      // When the whole body moves, its colliders move along and their relative poses stay the
      // same: shifting both by 10 units changes nothing here and spares the rebuild.
      if (!SamePose(rel, inv * t.rotation(), c->relPosition, c->relRotation)) {
        b->stale = true;
        dirty_ = true;
      }
      return;
    }
    case ColliderSlot::Place::Static:
      if (rb) {
        dirty_ = true;  // it now sits under a body
        return;
      }
      // A static collider that stays static is moved directly, without waiting for a pass.
      if (c->object) {
        c->object->setWorldTransform(ToBt(t.TransformPoint(c->geometry.center), t.rotation()));
        if (c->inWorld) world_->updateSingleAabb(c->object.get());
      }
      return;
    case ColliderSlot::Place::None:
      if (c->wanted) dirty_ = true;  // a new parent may give it a place
      return;
  }
}

// A collider inside a body has no Bullet object in the world of its own, so the answer is that of
// its body.
bool World::ColliderInWorld(ColliderId id) {
  Flush();
  const ColliderSlot* c = FindCollider(id);
  if (!c) return false;
  if (c->place == ColliderSlot::Place::Static) return c->inWorld;
  if (c->place == ColliderSlot::Place::Body) {
    const BodySlot* b = FindBody(c->body);
    return b && b->inWorld;
  }
  return false;
}

// There are three outcomes. A null result means no body above the collider, so it may stand as
// static; a body with a null slot means that body is dead or has no live slot, so the collider
// must wait; both set means it can join the compound.
RigidBody* World::ResolveBody(const ColliderSlot& c, BodySlot*& slot) const {
  slot = nullptr;
  const Collider* o = c.owner.Get();
  if (!o) return nullptr;
  RigidBody* rb = o->attachedRigidbody();
  if (!rb) return nullptr;
  const BodySlot* b = FindBody(rb->bodyId());
  if (b && !b->dead) slot = const_cast<BodySlot*>(b);
  return rb;
}

void World::MaterialOf(const btCollisionObject* object, int childIndex, float& friction, float& restitution) {
  friction = 0.6f;
  restitution = 0.0f;
  const Party* p = PartyOf(object);
  if (!p) return;
  const ColliderSlot* c = nullptr;
  if (p->isBody) {
    // Rebuild fills children in the same order as the compound's shapes, so Bullet's child index
    // can be used directly. An index out of range falls back to the first child, and a body
    // without children keeps the defaults above.
    const auto& kids = static_cast<const BodySlot*>(p)->children;
    if (kids.empty()) return;
    c = childIndex >= 0 && childIndex < static_cast<int>(kids.size()) ? kids[static_cast<size_t>(childIndex)]
                                                                       : kids.front();
  } else {
    c = static_cast<const ColliderSlot*>(p);
  }
  friction = c->friction;
  restitution = c->restitution;
}

// --- Applying changes -------------------------------------------------------------------------

void World::ApplyPending() {
  // Cleared before the work, so that a change recorded during the pass asks for another one.
  dirty_ = false;
  // Bodies that went leave first, so that their colliders can find a new place.
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodySlot& b = *bodies_[i];
    if (!b.used) continue;
    // A slot whose owner is gone counts as destroyed even if nobody called DestroyBody.
    if (!b.owner) b.dead = true;
    if (b.dead) FreeBody(b);
  }
  // Every live collider is placed again, as a body that left or a changed parent may affect it.
  // This has to precede the rebuilds, because PlaceCollider marks bodies stale and Rebuild reads
  // the places chosen here.
  for (size_t i = 0; i < colliders_.size(); ++i) {
    ColliderSlot& c = *colliders_[i];
    if (!c.used) continue;
    if (!c.owner) c.dead = true;
    if (c.dead)
      FreeCollider(c);
    else
      PlaceCollider(c);
  }
  for (auto& p : bodies_) {
    BodySlot& b = *p;
    if (!b.used) continue;
    // Rebuild takes a body out of the world and leaves it out; the test below puts it back when it
    // is still wanted.
    if (b.stale) Rebuild(b);
    if (b.wanted && !b.inWorld)
      AddBody(b);
    else if (!b.wanted && b.inWorld)
      RemoveBody(b, true);
  }
  // Replaced shapes are kept until now because old compounds and static objects pointed at them
  // until the loops above had finished.
  graveyard_.clear();
}

// Renews the shape if needed, works out where the collider belongs, then carries out the
// difference. The owner must be alive, which ApplyPending has checked.
void World::PlaceCollider(ColliderSlot& c) {
  const Collider& o = *c.owner.Get();
  const Vector3 scale = o.transform().lossyScale();
  bool rebuilt = false;
  if (c.geometryStale || scale != c.builtScale) {
    // The object is taken out without ending its contacts, since it usually returns below with the
    // new shape. If it goes elsewhere instead, the second RemoveStatic ends them.
    if (c.place == ColliderSlot::Place::Static) RemoveStatic(c, false);
    graveyard_.push_back(std::move(c.geometry));
    c.geometry = BuildShape(o, scale);
    c.builtScale = scale;
    c.geometryStale = false;
    rebuilt = true;
  }

  ColliderSlot::Place want = ColliderSlot::Place::None;
  BodyId wantBody;
  // A collider that is not wanted or has no shape keeps None. One under a body without a live slot
  // does too, rather than standing as static in the meantime.
  if (c.wanted && c.geometry.shape) {
    BodySlot* slot = nullptr;
    if (!ResolveBody(c, slot)) {
      want = ColliderSlot::Place::Static;
    } else if (slot && c.geometry.concave) {
      // The pass visits this collider again and again, so the flag limits the warning to one per
      // slot.
      if (!c.warnedMesh)
        LogWarning("MeshCollider on '" + o.gameObject().name() +
                   "' sits under a RigidBody and takes no part: triangle meshes are static only");
      c.warnedMesh = true;
    } else if (slot) {
      want = ColliderSlot::Place::Body;
      wantBody = {slot->index, slot->generation};
    }
  }

  // The body id is compared as well, because moving from one body to another leaves the place at
  // Body. Both bodies then go stale: the old one to drop the child, the new one to take it.
  if (want != c.place || !(wantBody == c.body)) {
    if (c.place == ColliderSlot::Place::Static) RemoveStatic(c, true);
    if (c.place == ColliderSlot::Place::Body)
      if (BodySlot* old = FindBody(c.body)) old->stale = true;
    c.place = want;
    c.body = wantBody;
    if (want == ColliderSlot::Place::Body) FindBody(wantBody)->stale = true;
    if (want == ColliderSlot::Place::Static) AddStatic(c);
  } else if (rebuilt) {
    if (c.place == ColliderSlot::Place::Static) AddStatic(c);
    if (c.place == ColliderSlot::Place::Body)
      if (BodySlot* b = FindBody(c.body)) b->stale = true;
  }
}

void World::AddStatic(ColliderSlot& c) {
  const Collider& o = *c.owner.Get();
  // The object is created once and reused for later returns; only its shape, pose and filter are
  // set anew.
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserPointer(static_cast<Party*>(&c));
    c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  }
  // Shape and pose must be set before the object is added, since Bullet computes its bounds from
  // them at that point.
  c.object->setCollisionShape(c.geometry.shape.get());
  const Transform& t = o.transform();
  c.object->setWorldTransform(ToBt(t.TransformPoint(c.geometry.center), t.rotation()));
  c.object->setActivationState(ISLAND_SLEEPING);  // statics need no per-step bounds update
  Filter(o.gameObject().layer(), c.group, c.mask);
  world_->addCollisionObject(c.object.get(), c.group, c.mask);
  c.inWorld = true;
}

void World::RemoveStatic(ColliderSlot& c, bool endContacts) {
  if (c.inWorld) {
    world_->removeCollisionObject(c.object.get());
    c.inWorld = false;
  }
  // This runs even when the object is already out, because PlaceCollider may have removed it
  // earlier while keeping its contacts.
  if (endContacts) EndPairsOf(c.serial);
}

// Collects the body's colliders, derives centre of mass and inertia from them, and swaps in a new
// compound while the object keeps its pose and motion. Colliders must have been placed already.
void World::Rebuild(BodySlot& b) {
  b.stale = false;
  const RigidBody* rb = b.owner.Get();
  if (!rb) return;
  // Shape, mass and flags are changed outside the world: Bullet sorts a body as static or not when
  // it is added, and removal drops the pairs cached for the old shape.
  if (b.inWorld) {
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;  // comes back below when wanted; contacts carry on
  }
  Vector3 rootPos;
  Quaternion rootRot;
  // Read while b.com still holds the old centre; with the new one the object would jump by the
  // difference.
  RootPose(b, rootPos, rootRot);

  // Children and their poses relative to the body's object.
  const Transform& root = rb->transform();
  // Both poses come from transforms and not from Bullet, so the relative pose holds even if the
  // simulation has moved the body since they were last written.
  const Vector3 objPos = root.position();
  const Quaternion invObj = glm::inverse(root.rotation());
  const BodyId self{b.index, b.generation};
  std::vector<ColliderSlot*> kids;
  for (auto& p : colliders_) {
    ColliderSlot& c = *p;
    if (!c.used || c.dead || c.place != ColliderSlot::Place::Body || !(c.body == self) || !c.geometry.shape)
      continue;
    const Collider* o = c.owner.Get();
    if (!o) continue;
    const Transform& t = o->transform();
    c.relPosition = invObj * (t.TransformPoint(c.geometry.center) - objPos);
    c.relRotation = invObj * t.rotation();
    kids.push_back(&c);
  }
  auto centroidOf = [](const ColliderSlot& c) { return c.relPosition + c.relRotation * c.geometry.centroid; };

  const BodySettings& s = b.settings;
  float totalVolume = 0.0f;
  Vector3 weighted(0.0f), plain(0.0f);
  // The volume acts as mass at uniform density. Volumes 1 and 3 with centroids at x = 0 and x = 4
  // put the centre at 12 / 4 = 3. If no shape has volume, the plain mean is used, here 2.
  for (const ColliderSlot* c : kids) {
    totalVolume += c->geometry.volume;
    weighted += c->geometry.volume * centroidOf(*c);
    plain += centroidOf(*c);
  }
  Vector3 com = s.centerOfMass;
  if (s.autoCenterOfMass)
    com = totalVolume > 0.0f ? weighted / totalVolume
                             : (kids.empty() ? Vector3(0.0f) : plain / static_cast<float>(kids.size()));

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(kids.size()));
  // The compound's origin is the centre of mass, so each child is shifted by -com: with the centre
  // at x = 3, children at 0 and 4 sit at -3 and 1. The compound does not own the child shapes; the
  // collider slots do.
  for (const ColliderSlot* c : kids)
    compound->addChildShape(btTransform(ToBt(c->relRotation), ToBt(c->relPosition - com)), c->geometry.shape.get());

  Vector3 inertia = s.inertiaTensor;
  if (s.autoInertia) {
    // A solid ball has 2/5 * m * r^2, so 0.4 * 0.25 = 0.1 times the mass. Bullet would read zero
    // inertia as a body that cannot be turned.
    if (kids.empty()) {
      inertia = Vector3(0.1f * s.mass);  // a ball of 0.5 m radius
    } else {
      glm::mat3 sum(0.0f);
      for (const ColliderSlot* c : kids) {
        const float share = totalVolume > 0.0f ? c->geometry.volume / totalVolume : 1.0f / static_cast<float>(kids.size());
        const float m = s.mass * share;
        const glm::mat3 r = glm::mat3_cast(c->relRotation);
        const glm::mat3 local(glm::vec3(m * c->geometry.unitInertia.x, 0, 0), glm::vec3(0, m * c->geometry.unitInertia.y, 0),
                              glm::vec3(0, 0, m * c->geometry.unitInertia.z));
        const Vector3 d = centroidOf(*c) - com;  // parallel axes
        // Turns the child's inertia into the body's axes, then adds the parallel-axis term. A
        // child of mass 3 at d = (2, 0, 0) adds nothing about x and 3 * 4 = 12 about y and z.
        sum += r * local * glm::transpose(r) + m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
      }
      // Bullet takes three moments about the object's own axes, so only the diagonal is kept.
      inertia = Vector3(sum[0][0], sum[1][1], sum[2][2]);
    }
  }

  btRigidBody& body = *b.body;
  // Taken before the transform is replaced, for the velocity correction below.
  const Vector3 oldCom = FromBt(body.getCenterOfMassPosition());
  // The body is pointed at the new compound before b.compound lets go of the old one.
  body.setCollisionShape(compound.get());
  b.compound = std::move(compound);
  b.children = std::move(kids);
  b.com = com;
  b.inertia = inertia;

  // Bullet marks a body of mass 0 static; a kinematic body is moved, so it is not.
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
  if (s.kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setMassProps(s.mass, ToBt(inertia));
  }
  // setMassProps sets Bullet's static bit itself when the mass is 0, so the flags worked out above
  // must be stored after it.
  body.setCollisionFlags(flags);
  body.setDamping(s.linearDamping, s.angularDamping);
  body.setGravity(ToBt(gravity_));

  // The object stays where it is; the centre of mass moves inside it.
  const btTransform t = ToBt(rootPos, rootRot) * ComFrame(com);
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  // The new centre is another point of the same turning body, so its velocity is v + w x r. With w
  // = (0, 0, 2) and a shift of (1, 0, 0) this adds (0, 2, 0); without it a spinning body would
  // change course whenever its colliders change.
  if (!s.kinematic)
    body.setLinearVelocity(body.getLinearVelocity() + body.getAngularVelocity().cross(ToBt(FromBt(t.getOrigin()) - oldCom)));
  body.updateInertiaTensor();

  // Swept-sphere motion clamping, so a fast body cannot pass through a thin wall in one step.
  float thinnest = 0.0f;
  // Bounds of 1 x 2 x 0.2 give a threshold of 0.1 and a sphere radius of 0.08, so movement beyond
  // 0.1 in one step is swept. Kinematic and childless bodies keep 0, which turns the sweep off.
  if (!b.children.empty() && !s.kinematic) {
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 e = hi - lo;
    thinnest = std::min({e.x(), e.y(), e.z()});
  }
  body.setCcdMotionThreshold(0.5f * thinnest);
  body.setCcdSweptSphereRadius(0.4f * thinnest);
}

void World::AddBody(BodySlot& b) {
  Filter(b.owner->gameObject().layer(), b.group, b.mask);
  world_->addRigidBody(b.body.get(), b.group, b.mask);
  b.body->setActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
  world_->updateSingleAabb(b.body.get());
}

void World::RemoveBody(BodySlot& b, bool endContacts) {
  if (b.inWorld) {
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  if (endContacts) {
    // Forces gathered so far are dropped, so they do not act when the body returns later.
    b.body->clearForces();
    EndPairsOf(b.serial);
  }
}

void World::FreeBody(BodySlot& b) {
  RemoveBody(b, true);  // its colliders find a new place in the pass that follows
  // The Bullet body goes before the compound it points at. Release then destroys b, so nothing may
  // follow it.
  b.body.reset();
  b.compound.reset();
  Release(bodies_, freeBodies_, b);
}

void World::FreeCollider(ColliderSlot& c) {
  RemoveStatic(c, true);
  // The body's children still hold this slot's address. Marking it stale makes the rebuild later
  // in the same pass replace that list.
  if (c.place == ColliderSlot::Place::Body)
    if (BodySlot* b = FindBody(c.body)) b->stale = true;
  graveyard_.push_back(std::move(c.geometry));
  c.object.reset();
  Release(colliders_, freeColliders_, c);
}

// The group is the single bit of the layer, the mask its row in the matrix. Bullet tests both
// directions, so two objects collide only if each row accepts the other's layer. A layer outside
// the range is clamped, -3 to 0 for example.
void World::Filter(int layer, int& group, int& mask) const {
  const int l = std::clamp(layer, 0, kLayerCount - 1);
  group = static_cast<int>(LayerBit(l));
  mask = static_cast<int>(matrix_[static_cast<size_t>(l)]);
}

// Layers and the matrix may change at any time; the filters catch up before each step.
void World::SyncFilters() {
  int group, mask;
  for (auto& p : bodies_) {
    BodySlot& b = *p;
    if (!b.used || !b.inWorld || !b.owner) continue;
    Filter(b.owner->gameObject().layer(), group, mask);
    if (group == b.group && mask == b.mask) continue;
    // Bullet stores group and mask in the broadphase entry made when an object is added, so
    // changing them takes a removal and a new entry. Unchanged objects are skipped because this
    // throws away their cached pairs.
    world_->removeRigidBody(b.body.get());
    b.group = group;
    b.mask = mask;
    world_->addRigidBody(b.body.get(), group, mask);
    b.body->setActivationState(DISABLE_DEACTIVATION);
  }
  for (auto& p : colliders_) {
    ColliderSlot& c = *p;
    if (!c.used || !c.inWorld || !c.owner) continue;
    Filter(c.owner->gameObject().layer(), group, mask);
    if (group == c.group && mask == c.mask) continue;
    world_->removeCollisionObject(c.object.get());
    c.group = group;
    c.mask = mask;
    world_->addCollisionObject(c.object.get(), group, mask);
  }
}

void World::SetGravity(const Vector3& g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));  // bodies outside the world take it when they enter
  for (auto& p : bodies_)
    if (p->used && !p->inWorld && p->body) p->body->setGravity(ToBt(g));
}

// --- The step ---------------------------------------------------------------------------------

void World::Step(float dt) {
  // Both calls come before the velocities are recorded, since they may add bodies. stepping_ rises
  // after that and stays set when Step returns, until EndStep.
  Flush();
  SyncFilters();
  // Saved before the solver runs, because contacts overwrite the velocities the bodies arrived
  // with.
  for (auto& p : bodies_)
    if (p->used && p->inWorld) p->preStepVelocity = FromBt(p->body->getLinearVelocity());
  stepping_ = true;
  world_->stepSimulation(dt, 0);  // exactly one integration of dt; forces are cleared after it
  world_->updateAabbs();          // rays cast after the step see the bodies where they are now
  ++stepCount_;
}

void World::SyncTransforms() {
  std::vector<std::pair<int, BodySlot*>> order;
  bool nested = false;
  for (auto& p : bodies_) {
    if (!p->used || p->dead || !p->inWorld || !p->owner) continue;
    int depth = 0;
    // Depth counts all ancestors, with or without a body: a root has 0, a grandchild 2. If every
    // body is a root, no sorting is needed.
    for (const GameObject* o = p->owner->gameObject().parent(); o; o = o->parent()) ++depth;
    nested = nested || depth > 0;
    order.emplace_back(depth, p.get());
  }
  // Parents first, so that a body under another body lands where its own pose says.
  if (nested)
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [depth, b] : order) {
    Vector3 pos;
    Quaternion rot;
    // RootPose removes the centre-of-mass offset, so the transform receives the object's origin
    // and not Bullet's.
    RootPose(*b, pos, rot);
    b->owner->transform().SetPoseSilently(pos, rot);
  }
}

void World::EndStep() {
  stepping_ = false;
  Flush();
}

int World::bodiesInWorld() const {
  int n = 0;
  for (const auto& p : bodies_) n += p->used && p->inWorld ? 1 : 0;
  return n;
}

int World::staticCollidersInWorld() const {
  int n = 0;
  // Only AddStatic sets inWorld on a collider slot, so colliders inside bodies are not counted.
  for (const auto& p : colliders_) n += p->used && p->inWorld ? 1 : 0;
  return n;
}

// --- Ray casts --------------------------------------------------------------------------------

namespace {

// Reads the layer the object has now and not the stored group, so a layer change counts for rays
// before the next step.
bool LayerAccepts(const ColliderSlot& c, std::uint32_t mask) {
  const Collider* o = c.owner.Get();
  return o && (mask & LayerBit(o->gameObject().layer())) != 0;
}

// The nearest hit, filtered by each collider's layer at the time of the cast (a compound
// body's children one by one) and leaving one body out.
class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, const btCollisionObject* ignore)
      : ClosestRayResultCallback(from, to), mask_(mask), ignore_(ignore) {
    // Triangles are not hit from behind, and convex shapes are tested with Bullet's GJK-based
    // cast.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == ignore_) return false;
    const Party* p = PartyOf(o);
    if (!p) return false;
    // A body passes without a layer test because its children may lie on different layers;
    // addSingleResult tests the one that was hit.
    return p->isBody || LayerAccepts(*static_cast<const ColliderSlot*>(p), mask_);
  }

  // Bullet reports a hit only when it is no farther than the nearest so far, so the stored
  // collider can be overwritten without comparing. Returning the unchanged fraction rejects a hit
  // and lets the ray go on to what lies behind.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const Party* p = PartyOf(r.m_collisionObject);
    if (!p) return m_closestHitFraction;
    const ColliderSlot* c = nullptr;
    const BodySlot* body = nullptr;
    if (p->isBody) {
      body = static_cast<const BodySlot*>(p);
      // For a compound Bullet puts the child's index in m_triangleIndex. No real triangle number
      // can appear here, since PlaceCollider keeps concave shapes out of bodies.
      const int i = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
      if (i < 0 || i >= static_cast<int>(body->children.size())) return m_closestHitFraction;
      c = body->children[static_cast<size_t>(i)];
      if (!LayerAccepts(*c, mask_)) return m_closestHitFraction;
    } else {
      c = static_cast<const ColliderSlot*>(p);
    }
    collider = c->owner;
    rigidbody = body ? body->owner : Ref<RigidBody>();
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }

  Ref<Collider> collider;
  Ref<RigidBody> rigidbody;

 private:
  std::uint32_t mask_;
  const btCollisionObject* ignore_;
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

std::optional<RaycastHit> World::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                         std::uint32_t layerMask, const RigidBody* ignoreBody) {
  Flush();
  // An infinite maxDistance is allowed and is cut to kMaxRayDistance below; NaN, zero and negative
  // distances find nothing.
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0.0f)) return std::nullopt;
  const float length = glm::length(direction);
  if (!(length > 1e-6f)) return std::nullopt;
  const Vector3 dir = direction / length;
  const float reach = std::min(maxDistance, kMaxRayDistance);
  const btCollisionObject* ignore = nullptr;
  // If the id finds no slot, nothing is left out of the cast.
  if (ignoreBody)
    if (const BodySlot* b = FindBody(ignoreBody->bodyId())) ignore = b->body.get();

  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  RayCallback cb(from, to, layerMask, ignore);
  world_->rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.collider) return std::nullopt;
  RaycastHit hit;
  hit.point = FromBt(cb.m_hitPointWorld);
  const Vector3 n = FromBt(cb.m_hitNormalWorld);
  const float nl = glm::length(n);
  // A hit without a usable normal gets one facing back along the ray, so the result has unit
  // length either way.
  hit.normal = nl > 0.0f ? n / nl : -dir;
  // The ray is reach units long, so the hit fraction scales straight to a distance: 0.25 of 40 is
  // 10.
  hit.distance = cb.m_closestHitFraction * reach;
  hit.collider = cb.collider;
  hit.rigidbody = cb.rigidbody;
  return hit;
}

}  // namespace engine::bullet
