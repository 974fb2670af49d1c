/*
 * Answers a component's questions about transform, name and tag by asking its GameObject, so
 * gameObject_ must be set before these calls.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"

namespace engine {

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->CompareTag(t);
}

}  // namespace engine
