/*
 * Fills a fresh container with one spawn function per player bike and the opponents' templates.
 */
#include "game/bike/bikes_data_container.h"

#include "engine/core/game_object.h"
#include "game/bike/bike_templates.h"
#include "game/bike/rider_templates.h"
#include "game/opponents/opponent_bike_templates.h"

namespace game {

BikesDataContainer BikesDataContainer::Default() {
    BikesDataContainer c;
    for (int bike = 0; bike < kBikeCount; ++bike)
        c.gameBikes.push_back([bike](engine::Vector3 position, engine::Quaternion rotation) {
            // Paint and outfit are looked up when the template runs, so a garage change after
            // Default() still shows on the next spawn.
            engine::GameObject* o = BuildBike(bike, ChosenPaint(bike), nullptr, ChosenOutfit());
            o->transform()->SetPositionAndRotation(position, rotation);
            return o;
        });
    c.aiBikes = OpponentBikeTemplates();
    return c;
}

}  // namespace game
