#pragma once
// Builders for the ground a level is made of. A piece is a profile of (z, y) points running
// towards −Z, swept across the track's width; the same mesh is drawn and collided with, so what
// the rider sees is what the wheels touch.
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace engine {
class GameObject;
class MeshCollider;
class Transform;
}  // namespace engine

namespace game {

inline constexpr float kTrackWidth = 5.0f;

// Replaces every corner of `points` by a curve of about `radius` (kept shorter than 45% of the
// neighbouring segments): a wheel meeting a sharp kink would see its suspension jump in one step.
std::vector<engine::Vector2> RoundCorners(const std::vector<engine::Vector2>& points, float radius);

// A piece of ground on the "ground" layer, drawn and collided alike. `thickness` is how far the
// solid reaches below the surface; `cornerRadius` 0 keeps the profile as given.
engine::GameObject* TrackPiece(const char* name, std::vector<engine::Vector2> profile,
                               engine::Color color, float cornerRadius = 25.0f,
                               float thickness = 3.0f, engine::Transform* parent = nullptr);

// A solid block of ground: a closed outline of (z, y) points (no crossing edges), its corners
// rounded like a piece's, swept across the track's width with both faces capped.
engine::GameObject* GroundBlock(const char* name, std::vector<engine::Vector2> outline,
                                engine::Color color, float cornerRadius = 25.0f,
                                engine::Transform* parent = nullptr);
// The closed-outline counterpart of RoundCorners.
std::vector<engine::Vector2> RoundOutline(const std::vector<engine::Vector2>& outline,
                                          float radius);

// A loop standing on flat ground at height `groundY`, entered at `bottomZ` by a bike running
// towards −Z. Seen from the side a loop crosses itself, so its two lower quarters take turns: the
// entry quarter collides until the rider passes the top, the exit quarter from then on, and
// riding into the loop again switches them back (`LoopSwitch` volumes do the switching).
struct TrackLoop {
    engine::MeshCollider* entryQuarter = nullptr;
    engine::MeshCollider* exitQuarter = nullptr;
};
TrackLoop BuildTrackLoop(float bottomZ, float groundY, float radius, engine::Color color,
                         engine::Transform* parent = nullptr);

}  // namespace game
