#pragma once
// Transform: an object's pose relative to its parent. Writes take effect at once.
#include "engine/math/types.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 position() const;     // world
  Quaternion rotation() const;  // world
  Vector3 lossyScale() const;   // product of the scales up the chain
  void SetPosition(const Vector3& world);
  void SetRotation(const Quaternion& world);
  void SetPositionAndRotation(const Vector3& world, const Quaternion& worldRotation);

  Vector3 eulerAngles() const;       // degrees, each in [0, 360)
  Vector3 localEulerAngles() const;  // degrees, each in [0, 360)
  void SetEulerAngles(const Vector3& degrees);
  void SetLocalEulerAngles(const Vector3& degrees);

  Vector3 forward() const;  // world +z of this rotation
  Vector3 right() const;    // world +x
  Vector3 up() const;       // world +y

  Vector3 TransformPoint(const Vector3& local) const;       // scale included
  Vector3 TransformDirection(const Vector3& local) const;   // rotation only
  Vector3 TransformVector(const Vector3& local) const;      // rotation and scale
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 InverseTransformDirection(const Vector3& world) const;

  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = kVectorUp);
  void Translate(const Vector3& worldDelta);
  void Rotate(const Vector3& eulerDegrees);  // in local axes

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  // Sets the world pose without telling watchers (the physics sync uses this).
  void SetPoseSilently(const Vector3& worldPosition, const Quaternion& worldRotation);

 private:
  friend class Engine;
  friend class GameObject;
  void Written();
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale_{1.0f};
  GameObject* owner_;
};

}  // namespace engine
