#pragma once
// Position, rotation and scale relative to a parent. World values are composed on demand from
// the chain of parents (this keeps setters trivially correct) and remembered until the change
// stamp says the chain moved, so repeated reads of a still pose cost a walk up the stamps.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class Transform final : public Component {
  public:
    Transform() = default;
    ~Transform() override;

    Transform* parent() const { return parent_; }
    Transform* root();
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Throws std::out_of_range for an index outside 0..childCount-1.
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/'. Inactive children count.
    Transform* Find(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Makes room for `count` more children, so that parenting them later (a platform taking
    // on a rider during a ride) allocates nothing.
    void ReserveChildren(int count);

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    // Product of the scales up the chain (ignores skew, as the engine's lossy scale does).
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulers, bool worldSpace = false);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const {
        return Quaternion::Inverse(rotation()) * d;
    }
    Vector3 TransformVector(Vector3 v) const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    // Bumped whenever this transform or an ancestor moves, so caches (physics bodies, renderers)
    // can tell that their pose is stale without a callback.
    std::uint64_t changeStamp() const;

  private:
    friend class GameObject;
    friend class World;
    void Touch();
    void DetachFromParent();
    // World rotation and scale, remembered with the change stamp they were composed at; `stamp`
    // receives this transform's change stamp.
    const Quaternion& WorldRotation(std::uint64_t& stamp) const;
    const Vector3& WorldScale(std::uint64_t& stamp) const;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t stamp_ = 1;
    // Composed world values (bit for bit what composing them again would give), valid while
    // changeStamp() still equals their stamp.
    mutable Quaternion worldRotation_;
    mutable Vector3 worldPosition_;
    mutable Vector3 worldScale_;
    mutable std::uint64_t rotationStamp_ = 0;
    mutable std::uint64_t positionStamp_ = 0;
    mutable std::uint64_t scaleStamp_ = 0;
};

}  // namespace engine
