#pragma once
// What the level props ask of the run around them: the selected level and mode, whether an
// entering collider belongs to a scripted opponent, and creating copies of templates.
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "game/level/object_template.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace game::props {

// The selected level (0-based) and mode (1-based) of the shared progress record.
int SelectedLevel();
int SelectedMode();

// An opponent's colliders sit on a child of the object that carries its controller: true when
// that parent carries a scripted opponent (never, until the opponents install their test).
bool IsScriptedOpponent(const engine::Collider& other);

// Activates or deactivates the object when the reference is set.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active);

// A copy of `tmpl` at a world pose (under `parent` when given, keeping the pose); null when the
// template is not set or builds nothing.
engine::GameObject* Spawn(const ObjectTemplate& tmpl, engine::Vector3 position,
                          engine::Quaternion rotation, engine::Transform* parent = nullptr);

// A copy of `tmpl` under `parent`, keeping the pose the template gives it relative to the
// parent, as the engine places a copy made under a parent.
engine::GameObject* SpawnUnder(const ObjectTemplate& tmpl, engine::Transform* parent);

}  // namespace game::props
