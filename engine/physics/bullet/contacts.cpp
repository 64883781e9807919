// Contact reports: after each integration the pairs touching within kContactDistance are
// compared with the last step's, giving begin, stay and end calls on both objects.
#include <utility>

#include "engine/core/engine.h"
#include "engine/physics/bullet/bullet_world.h"
#include "engine/physics/bullet/convert.h"
#include "engine/physics/colliders.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine::bullet {

// Resolves one side into references plus its velocity before the step. For a body, childIndex
// selects the compound child; an index outside the list falls back to the first child, and a body
// without children leaves the collider null. A static collider keeps a null body and zero
// velocity.
World::PartyView World::ViewOf(const Party& p, int childIndex) const {
  PartyView v;
  if (p.isBody) {
    // isBody decides which slot type this Party is the base of, so the casts here and in the else
    // branch depend on it being right.
    const auto& b = static_cast<const BodySlot&>(p);
    if (RigidBody* rb = b.owner.Get()) {
      v.object = Ref<GameObject>(&rb->gameObject());
      v.body = b.owner;
    }
    v.velocity = b.preStepVelocity;
    if (!b.children.empty())
      v.collider = childIndex >= 0 && childIndex < static_cast<int>(b.children.size())
                       ? b.children[static_cast<size_t>(childIndex)]->owner
                       : b.children.front()->owner;
  } else {
    const auto& c = static_cast<const ColliderSlot&>(p);
    if (Collider* o = c.owner.Get()) {
      v.object = Ref<GameObject>(&o->gameObject());
      v.collider = c.owner;
    }
  }
  return v;
}

// Moves the pairs of a departing party out of touching_ so the next ReportContacts sends their
// End. If the same two touch again before that, the key is gone from touching_, and they get End
// followed by Begin, not Stay.
void World::EndPairsOf(std::uint64_t serial) {
  for (auto it = touching_.begin(); it != touching_.end();) {
    if (it->first.first == serial || it->first.second == serial) {
      pendingEnds_.push_back(std::move(it->second));
      it = touching_.erase(it);
    } else {
      ++it;
    }
  }
}

void World::ReportContacts() {
  std::map<PairKey, Touch> now;
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    const auto* p0 = static_cast<const Party*>(m->getBody0()->getUserPointer());
    const auto* p1 = static_cast<const Party*>(m->getBody1()->getUserPointer());
    // A collision object without a user pointer has no Party behind it and is left out of the
    // reports.
    if (count == 0 || !p0 || !p1) continue;
    // Pairs are kept in creation order: side a is the older party.
    const bool swap = p1->serial < p0->serial;
    const Party& pa = swap ? *p1 : *p0;
    const Party& pb = swap ? *p0 : *p1;
    // Created at the first point within range, so a manifold holding just distant points does not
    // count as touching. Manifolds with the same key add to one Touch.
    Touch* t = nullptr;
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      const float d = pt.getDistance();
      if (d > PhysicsWorld::kContactDistance) continue;
      if (!t) t = &now[{pa.serial, pb.serial}];
      // Bullet's normal points from body 1 toward body 0; its impulses act on body 0.
      const Vector3 n = FromBt(pt.m_normalWorldOnB);
      const Vector3 impulse = n * pt.m_appliedImpulse + FromBt(pt.m_lateralFrictionDir1) * pt.m_appliedImpulseLateral1 +
                              FromBt(pt.m_lateralFrictionDir2) * pt.m_appliedImpulseLateral2;
      const Vector3 on0 = FromBt(pt.getPositionWorldOnA()), on1 = FromBt(pt.getPositionWorldOnB());
      if (swap)
        t->points.push_back({on1, on0, -n, d});
      else
        t->points.push_back({on0, on1, n, d});
      // The sum is kept as acting on side a. With serial 7 as body 0 and serial 3 as body 1, swap
      // is true: a is body 1, so points trade places and normal and impulse change sign.
      t->impulseOnA += swap ? -impulse : impulse;
      // The deepest point names the colliders for the whole pair. With distances 0.0, -0.02 and
      // -0.01, the second point's children are reported. The huge starting value lets the first
      // point fill both views.
      if (d < t->deepest) {
        t->deepest = d;
        t->a = ViewOf(pa, swap ? pt.m_index1 : pt.m_index0);
        t->b = ViewOf(pb, swap ? pt.m_index0 : pt.m_index1);
      }
    }
  }

  // Events are collected and touching_ is replaced before the first callback, so one that leads to
  // EndPairsOf changes the new set and not a map being walked.
  std::vector<Event> events;
  events.reserve(pendingEnds_.size() + touching_.size() + now.size());
  for (Touch& t : pendingEnds_) events.push_back({Phase::End, std::move(t)});
  pendingEnds_.clear();
  // Only the value is moved out; the key stays in touching_ for the Stay or Begin test below. From
  // old pairs 1-2, 1-3 and new pairs 1-3, 1-4 come End 1-2, Stay 1-3 and Begin 1-4.
  for (auto& [key, t] : touching_)
    if (!now.count(key)) events.push_back({Phase::End, std::move(t)});
  // The Touch is copied because `now` must keep its own for the End of a later step.
  for (const auto& [key, t] : now) events.push_back({touching_.count(key) ? Phase::Stay : Phase::Begin, t});
  touching_ = std::move(now);
  for (const Event& e : events) Deliver(e);
}

void World::Deliver(const Event& e) const {
  const Touch& t = e.touch;
  auto send = [&](const PartyView& self, const PartyView& other, bool sideA) {
    // Looked up when sending, since an earlier callback may have destroyed or deactivated the
    // object.
    GameObject* object = self.object.Get();
    if (!object || !object->activeInHierarchy()) return;
    ContactInfo info;
    info.otherCollider = other.collider;
    info.otherObject = other.object;
    info.otherBody = other.body;
    info.thisCollider = self.collider;
    info.relativeVelocity = self.velocity - other.velocity;
    if (e.phase != Phase::End) {
      info.points.reserve(t.points.size());
      // Side a takes the points on b's surface and the normal as stored, toward a. Side b takes
      // the opposite surface and the flipped normal.
      for (const RawPoint& p : t.points)
        info.points.push_back(sideA ? ContactPoint{p.onB, p.normalOnB, p.distance}
                                    : ContactPoint{p.onA, -p.normalOnB, p.distance});
      info.impulse = sideA ? t.impulseOnA : -t.impulseOnA;
    }
    // A snapshot of references, so callbacks may add or remove components without disturbing this
    // loop; each one is checked again just before its call.
    std::vector<Ref<Component>> receivers;
    receivers.reserve(object->components().size());
    for (const auto& c : object->components()) receivers.emplace_back(c.get());
    Engine& engine = object->engine();
    for (const Ref<Component>& r : receivers) {
      Component* c = r.Get();
      if (!c || !c->isActiveAndEnabled()) continue;
      switch (e.phase) {
        case Phase::Begin: engine.Guard(*c, "OnContactBegin", [&] { c->OnContactBegin(info); }); break;
        case Phase::Stay: engine.Guard(*c, "OnContactStay", [&] { c->OnContactStay(info); }); break;
        case Phase::End: engine.Guard(*c, "OnContactEnd", [&] { c->OnContactEnd(info); }); break;
      }
    }
  };
  send(t.a, t.b, true);
  send(t.b, t.a, false);
}

}  // namespace engine::bullet
