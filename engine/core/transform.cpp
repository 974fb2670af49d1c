/*
 * Places objects in a tree and derives their world pose from local values. A setter stores the
 * local value and calls Touch, which stamps that one transform from a shared counter; children are
 * not visited. Readers take the largest stamp on the way to the root and compose again when it
 * differs from the one kept with the cached value. World setters convert through the parent and
 * end in the local setters. A child must stand in its parent's list, since the erase calls rely on
 * finding it.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {
// Shared by all transforms, so a new stamp exceeds every earlier one and the maximum up a chain
// shows the latest change. Transforms start at stamp 1 and empty caches at 0, so a first read
// composes.
std::uint64_t g_stampCounter = 1;

// A flattened axis gives 0 instead of infinity: (2, 0, 4) becomes (0.5, 0, 0.25).
Vector3 SafeInverseScale(Vector3 s) {
    auto inv = [](float v) { return v != 0.0f ? 1.0f / v : 0.0f; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

// Children die with their object; the world deletes a whole subtree at once, so there is
// nothing to unlink here.
Transform::~Transform() = default;

void Transform::Touch() {
    stamp_ = ++g_stampCounter;
}

std::uint64_t Transform::changeStamp() const {
    std::uint64_t s = stamp_;
    for (const Transform* p = parent_; p; p = p->parent_)
        s = std::max(s, p->stamp_);
    return s;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// A transform counts as its own child, which lets SetParent refuse the transform itself and its
// descendants with one test.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log("SetParent refused: " + name() + " cannot become a child of its own descendant");
        return;
    }
    // World values depend on the current parent, so they are read before the link is cut.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        localScale_ =
            parent_ ? Vector3::Scale(scale, SafeInverseScale(parent_->lossyScale())) : scale;
    }
    // Needed even when the local values stay the same: a stamp newer than either chain had makes
    // the cached world values stale.
    Touch();
    gameObject()->RefreshActive();
}

void Transform::ReserveChildren(int count) {
    if (count > 0) children_.reserve(children_.size() + static_cast<std::size_t>(count));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("Transform child out of bounds: " + std::to_string(index));
    return children_[static_cast<std::size_t>(index)];
}

// Each part takes the first child of that name and does not go back, so with two children "a" just
// the first is searched for "a/b". An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so the index is the final place: A moved to 1 in A, B, C gives B,
    // A, C.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// A refused value leaves the old pose, since one NaN would spread to everything below in the tree.
void Transform::SetLocalPosition(Vector3 p) {
    if (!p.isFinite()) {
        Log("Transform " + name() + ": refused a non-finite position");
        return;
    }
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(Quaternion q) {
    if (!q.isFinite()) {
        Log("Transform " + name() + ": refused a non-finite rotation");
        return;
    }
    localRotation_ = q.normalized();
    Touch();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Up the chain, innermost first: the same sums in the same order as composing each level.
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, p);
    return p;
}

// Undoes the levels from the root down, the reverse of TransformPoint. Unrotated, with a parent at
// x 10 of scale 2 and this at x 1 of scale 1, 18 becomes 4 and then 3.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 q = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Vector3::Scale(Quaternion::Inverse(localRotation_) * (q - localPosition_),
                          SafeInverseScale(localScale_));
}

Vector3 Transform::TransformVector(Vector3 v) const {
    return TransformPoint(v) - TransformPoint(Vector3::zero());
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    const std::uint64_t stamp = changeStamp();
    if (stamp != positionStamp_) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        positionStamp_ = stamp;
    }
    return worldPosition_;
}

// The stamp comes back from the same recursion that composes, so one read climbs the chain once
// instead of once per level.
const Quaternion& Transform::WorldRotation(std::uint64_t& stamp) const {
    if (!parent_) {
        stamp = stamp_;
        return localRotation_;
    }
    std::uint64_t parentStamp = 0;
    const Quaternion& parentRotation = parent_->WorldRotation(parentStamp);
    stamp = std::max(stamp_, parentStamp);
    if (stamp != rotationStamp_) {
        worldRotation_ = parentRotation * localRotation_;
        rotationStamp_ = stamp;
    }
    return worldRotation_;
}

Quaternion Transform::rotation() const {
    std::uint64_t stamp = 0;
    return WorldRotation(stamp);
}

const Vector3& Transform::WorldScale(std::uint64_t& stamp) const {
    if (!parent_) {
        stamp = stamp_;
        return localScale_;
    }
    std::uint64_t parentStamp = 0;
    const Vector3& parentScale = parent_->WorldScale(parentStamp);
    stamp = std::max(stamp_, parentStamp);
    if (stamp != scaleStamp_) {
        worldScale_ = Vector3::Scale(parentScale, localScale_);
        scaleStamp_ = stamp;
    }
    return worldScale_;
}

Vector3 Transform::lossyScale() const {
    std::uint64_t stamp = 0;
    return WorldScale(stamp);
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulers, bool worldSpace) {
    Quaternion r = Quaternion::Euler(eulers);
    // Multiplying on the left turns about world axes, on the right about the transform's own.
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - position();
    // A point within a millionth of a unit gives no usable direction, and the rotation stays.
    if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

}  // namespace engine
