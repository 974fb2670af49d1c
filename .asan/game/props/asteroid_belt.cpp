/*
 * Start spawns the rocks one by one, gives each orbit component its starting angle, picture, pivot
 * and speed, then scatters the rock around the start point. AsteroidBeltOrbit::Start reads the
 * angle, pivot and position, so all of them must be set before it runs.
 */
#include "game/props/asteroid_belt.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "game/props/asteroid_belt_orbit.h"
#include "game/props/prop_rules.h"

namespace game {

void AsteroidBelt::Start() {
    engine::Transform* start = startPoint.get();
    // The count check also keeps the step below from dividing by zero.
    if (asteroidCount < 1 || !start || !asteroidTemplate) return;
    engine::Random& random = engine::Random::Shared();
    const float step = 360.0f / static_cast<float>(asteroidCount);
    std::size_t picture = 0;
    for (int i = 0; i < asteroidCount; ++i) {
        engine::GameObject* rock = props::Spawn(asteroidTemplate, start->position(),
                                                start->rotation(), transform()->parent());
        if (!rock) return;
        auto* orbit = rock->GetComponentInChildren<AsteroidBeltOrbit>(true);
        const float density = random.Range(minDensity, maxDensity);
        if (orbit) {
            // With 36 rocks the step is 10 degrees, so rock 3 at density 2 starts at 60. Density
            // is drawn anew for each rock, which makes the gaps uneven.
            orbit->offset = step * density * static_cast<float>(i);
            if (!asteroids.empty()) {
                if (engine::SpriteRenderer* sprite = orbit->spriteRenderer.get())
                    sprite->sprite = asteroids[picture];
                // Wraps round the list: three pictures are handed out as 0, 1, 2, 0.
                picture = (picture + 1) % asteroids.size();
            }
            orbit->pivotObject = transform();
            orbit->direction1 = transform();
            orbit->speed = random.Range(minSpeed, maxSpeed);
        }
        const float dx = random.Range(minSpread.x, maxSpread.x);
        const float dy = random.Range(minSpread.y, maxSpread.y);
        // The scatter also decides the orbit's radius, which is measured from this position to the
        // pivot.
        rock->transform()->SetPosition(start->position() + engine::Vector3(dx, dy, 0));
    }
}

}  // namespace game
