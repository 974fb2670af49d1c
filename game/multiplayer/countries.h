#pragma once
// The ten countries a rider can ride for: the name shown beside the flag, the rivals' names
// each country draws from, and the flag picture. Indexed 0-9 in one fixed order that the
// stored country indices ("playerCountry", "AICountryIndex") rely on: India, Brazil,
// Indonesia, Egypt, Pakistan, Russia, USA, Mexico, Thailand, UK.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/sprite.h"

namespace game::countries {

inline constexpr int kCount = 10;

// A stored index outside 0-9 (a damaged or foreign save) reads as the first country.
int Clamp(int index);
// The country's name as the panels show it, in capitals ("BRAZIL").
const std::string& Name(int index);
// The rivals' names of the country: several, none empty.
const std::vector<std::string>& RiderNames(int index);
// The flag: made once, shared; its sprite's name is the country's name.
std::shared_ptr<engine::Sprite> CountryFlag(int index);

}  // namespace game::countries
