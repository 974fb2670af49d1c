/*
 * Builds a list of spawn functions, one per bike index, each making its bike in the selected paint
 * and placing it.
 */
#include "game/bike/bikes_data_container.h"

#include "engine/core/game_object.h"
#include "game/bike/bike_templates.h"
#include "game/progress/prefrences_manager.h"

namespace game {

BikesDataContainer BikesDataContainer::Default() {
    BikesDataContainer c;
    for (int bike = 0; bike < kBikeCount; ++bike)
        c.gameBikes.push_back([bike](engine::Vector3 position, engine::Quaternion rotation) {
            // Read at spawn time, so a paint chosen after the list was built still counts.
            const PrefrencesManager& p = PrefrencesManager::Shared();
            int paint = 0;
            if (bike < static_cast<int>(p.bikeSelection.size()))
                paint = p.bikeSelection[static_cast<std::size_t>(bike)].lastTextureSelected;
            // A stored paint outside 0..3 becomes 0.
            engine::GameObject* o = BuildBike(bike, paint >= 0 && paint < 4 ? paint : 0);
            o->transform()->SetPositionAndRotation(position, rotation);
            return o;
        });
    return c;
}

}  // namespace game
