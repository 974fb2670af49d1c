#pragma once
// Static access to the current world's environment (ambient light, fog, sky), in the engine's
// spelling. ambientLight is the sky colour of the ambient gradient (the only colour in flat
// mode). Reset() restores the defaults, for scene builders that want a clean start.
#include <memory>

#include "engine/math/color.h"
#include "engine/render/environment.h"

namespace engine {

class RenderSettings {
  public:
    static Environment& current();  // of World::Current(); throws when there is no world
    static void Reset();

    static Color ambientLight() { return current().ambientSkyColor; }
    static void SetAmbientLight(Color c) { current().ambientSkyColor = c; }
    static Color ambientSkyColor() { return current().ambientSkyColor; }
    static void SetAmbientSkyColor(Color c) { current().ambientSkyColor = c; }
    static Color ambientGroundColor() { return current().ambientGroundColor; }
    static void SetAmbientGroundColor(Color c) { current().ambientGroundColor = c; }
    static AmbientMode ambientMode() { return current().ambientMode; }
    static void SetAmbientMode(AmbientMode m) { current().ambientMode = m; }
    static float ambientIntensity() { return current().ambientIntensity; }
    static void SetAmbientIntensity(float v) { current().ambientIntensity = v; }

    static bool fog() { return current().fog; }
    static void SetFog(bool on) { current().fog = on; }
    static Color fogColor() { return current().fogColor; }
    static void SetFogColor(Color c) { current().fogColor = c; }
    static FogMode fogMode() { return current().fogMode; }
    static void SetFogMode(FogMode m) { current().fogMode = m; }
    static float fogStartDistance() { return current().fogStartDistance; }
    static void SetFogStartDistance(float d) { current().fogStartDistance = d; }
    static float fogEndDistance() { return current().fogEndDistance; }
    static void SetFogEndDistance(float d) { current().fogEndDistance = d; }
    static float fogDensity() { return current().fogDensity; }
    static void SetFogDensity(float d) { current().fogDensity = d; }

    static std::shared_ptr<Material> skybox() { return current().skybox; }
    static void SetSkybox(std::shared_ptr<Material> m) { current().skybox = std::move(m); }
    static void SetSkyGradient(Color top, Color horizon, Color ground);
};

}  // namespace engine
