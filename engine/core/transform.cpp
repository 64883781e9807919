#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/math/euler.h"

namespace engine {
namespace {

Quaternion SafeNormalize(const Quaternion& q) {
  const float len = glm::length(q);
  return len > 1e-6f ? q / len : Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::Written() { owner_->NotifyTransformWritten(); }

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  Written();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = SafeNormalize(q);
  Written();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  Written();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = p;
  localRotation_ = SafeNormalize(q);
  Written();
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vector3& world) {
  const Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
  Written();
}

void Transform::SetRotation(const Quaternion& world) {
  const Transform* p = parent();
  localRotation_ = SafeNormalize(p ? glm::inverse(p->rotation()) * world : world);
  Written();
}

void Transform::SetPositionAndRotation(const Vector3& world, const Quaternion& worldRotation) {
  const Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
  localRotation_ = SafeNormalize(p ? glm::inverse(p->rotation()) * worldRotation : worldRotation);
  Written();
}

void Transform::SetPoseSilently(const Vector3& world, const Quaternion& worldRotation) {
  const Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
  localRotation_ = SafeNormalize(p ? glm::inverse(p->rotation()) * worldRotation : worldRotation);
}

Vector3 Transform::eulerAngles() const { return QuaternionToEuler(rotation()); }
Vector3 Transform::localEulerAngles() const { return QuaternionToEuler(localRotation_); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(EulerToQuaternion(degrees)); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerToQuaternion(degrees)); }

Vector3 Transform::forward() const { return rotation() * kVectorForward; }
Vector3 Transform::right() const { return rotation() * kVectorRight; }
Vector3 Transform::up() const { return rotation() * kVectorUp; }

Vector3 Transform::TransformPoint(const Vector3& local) const {
  const Vector3 inParent = localRotation_ * (local * localScale_) + localPosition_;
  const Transform* p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }

Vector3 Transform::TransformVector(const Vector3& local) const {
  const Vector3 inParent = localRotation_ * (local * localScale_);
  const Transform* p = parent();
  return p ? p->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  const Transform* p = parent();
  const Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
  const Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  const Vector3 dir = worldPoint - position();
  if (glm::length(dir) <= 1e-5f) return;
  const Vector3 f = glm::normalize(dir);
  Vector3 r = glm::cross(worldUp, f);
  if (glm::length(r) <= 1e-5f) {
    // Looking straight along up: any right axis will do; keep the current one.
    r = glm::cross(up(), f);
    if (glm::length(r) <= 1e-5f) r = glm::cross(kVectorForward, f);
  }
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  const glm::mat3 basis(r, u, f);  // columns: x, y, z
  SetRotation(glm::quat_cast(basis));
}

void Transform::Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }

void Transform::Rotate(const Vector3& eulerDegrees) {
  SetLocalRotation(localRotation_ * EulerToQuaternion(eulerDegrees));
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4x4(1.0f), localScale_);
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

}  // namespace engine
