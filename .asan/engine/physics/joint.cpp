/*
 * Keeps a joint's settings and tells the physics backend what kind of change was made. Enabling
 * registers the joint; disabling or destroying it unregisters it. Setters check the value, store
 * it, then notify, so the backend finds the new value in place. While backend_ is null they only
 * store.
 */
#include "engine/physics/joint.h"

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/physics/backend.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using physics_detail::JointChange;

Joint::~Joint() {
    if (backend_) backend_->Unregister(*this);
}

void Joint::OnEnable() {
    if (physics_detail::Backend* b = physics_detail::BackendFor(*this)) b->Register(*this);
}

void Joint::OnDisable() {
    if (backend_) backend_->Unregister(*this);
}

bool Joint::Refuse(bool finite, const char* what) const {
    if (finite) return false;
    Log("Joint " + name() + ": refused a non-finite " + what);
    return true;
}

float Joint::MeasuredAngle(int axis) const {
    return backend_ ? backend_->JointAngle(*this, axis) : 0.0f;
}

Rigidbody* Joint::connectedBody() const {
    return connected_.get();
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connected_ = body;
    // A destroyed body and a world joint both leave connected_ null; this flag tells them apart.
    connectedSet_ = body != nullptr;
    FramesChanged();
}

void Joint::SetAnchor(Vector3 a) {
    if (Refuse(a.isFinite(), "anchor")) return;
    anchor_ = a;
    FramesChanged();
}

void Joint::SetAxis(Vector3 a) {
    if (Refuse(a.isFinite(), "axis")) return;
    axis_ = a;
    FramesChanged();
}

void Joint::SetAutoConfigureConnectedAnchor(bool on) {
    if (on == autoConfigure_) return;
    autoConfigure_ = on;
    // Turning it off alters no stored anchor, so only turning it on retakes the frames.
    if (on) FramesChanged();
}

void Joint::SetConnectedAnchor(Vector3 a) {
    if (Refuse(a.isFinite(), "connected anchor")) return;
    connectedAnchor_ = a;
    // An anchor given by hand must not be replaced by the computed one.
    autoConfigure_ = false;
    if (backend_) backend_->JointChanged(*this, JointChange::ConnectedAnchor);
}

void Joint::SetEnableCollision(bool on) {
    if (on == enableCollision_) return;
    enableCollision_ = on;
    if (backend_) backend_->JointChanged(*this, JointChange::Reconnect);
}

void Joint::SettingsChanged() {
    if (backend_) backend_->JointChanged(*this, JointChange::Settings);
}

void Joint::FramesChanged() {
    if (backend_) backend_->JointChanged(*this, JointChange::Frames);
}

}  // namespace engine
