#pragma once
// A directional light shining along its transform's forward. Up to four enabled lights add
// up (the first enabled is the main light: the sky's sun glow follows it).
#include "engine/core/behaviour.h"
#include "engine/math/color.h"

namespace engine {

enum class LightType { Directional };

class Light : public Behaviour {
  public:
    LightType type = LightType::Directional;
    Color color = Color(1.0f, 0.96f, 0.88f);
    float intensity = 1.0f;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
