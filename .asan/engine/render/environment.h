#pragma once
// The scene-wide look: ambient light, fog and sky. One set per world, reached through the
// RenderSettings statics.
#include <memory>

#include "engine/math/color.h"

namespace engine {

class Material;

enum class AmbientMode {
    Gradient,  // hemispheric: sky colour from above blending to ground colour from below
    Flat,      // the sky colour from every direction
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct Environment {
    AmbientMode ambientMode = AmbientMode::Gradient;
    Color ambientSkyColor = Color(0.62f, 0.68f, 0.78f);
    Color ambientGroundColor = Color(0.42f, 0.38f, 0.34f);
    float ambientIntensity = 1.0f;

    bool fog = false;
    Color fogColor = Color(0.76f, 0.84f, 0.92f);
    FogMode fogMode = FogMode::Linear;
    float fogStartDistance = 30.0f;
    float fogEndDistance = 300.0f;
    float fogDensity = 0.01f;  // exponential modes

    // The sky drawn by cameras that clear to the sky: a skybox material (its colour times its
    // texture, wrapped around the view as longitude and latitude) or, without one, a gradient.
    std::shared_ptr<Material> skybox;
    Color skyTopColor = Color(0.26f, 0.52f, 0.90f);
    Color skyHorizonColor = Color(0.80f, 0.89f, 0.97f);
    Color skyGroundColor = Color(0.56f, 0.53f, 0.50f);
    bool sun = true;  // a soft glow in the sky opposite the main light's direction
};

}  // namespace engine
