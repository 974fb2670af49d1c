/*
 * Builds shared materials and the round, soft-edged texture that the particle one uses. Each
 * object is made on the first call and kept in a function-local static, so a change made through
 * one returned pointer shows for every user of it.
 */
#include "engine/render/default_materials.h"

#include <algorithm>
#include <cmath>

namespace engine::DefaultMaterials {

const std::shared_ptr<Material>& Lit() {
    static const auto m = std::make_shared<Material>(Color::white(), "Default-Lit");
    return m;
}

const std::shared_ptr<Material>& Sprite() {
    // The lambda sets the fields before the static counts as initialised, so no caller sees a
    // half-configured material.
    static const std::shared_ptr<Material> m = [] {
        auto s = std::make_shared<Material>(Color::white(), "Default-Sprite");
        s->lit = false;
        s->blendMode = BlendMode::Transparent;
        s->doubleSided = true;
        return s;
    }();
    return m;
}

const std::shared_ptr<Material>& Particle() {
    static const std::shared_ptr<Material> m = [] {
        auto p = std::make_shared<Material>(Color::white(), "Default-Particle");
        p->lit = false;
        p->blendMode = BlendMode::Additive;
        p->doubleSided = true;
        p->mainTexture = SoftDot();
        return p;
    }();
    return m;
}

const std::shared_ptr<Texture2D>& SoftDot() {
    static const std::shared_ptr<Texture2D> t = [] {
        constexpr int kSize = 32;
        auto tex = std::make_shared<Texture2D>(kSize, kSize);
        tex->name = "SoftDot";
        tex->wrapMode = TextureWrapMode::Clamp;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // The half-texel shift samples pixel centres, so columns 0 and 31 land on -0.969
                // and 0.969 and the dot stays symmetric.
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
                // Smoothstep fade: a of 0.5 stays 0.5 and 0.25 drops to about 0.16, while corners,
                // beyond radius 1, are fully transparent.
                tex->SetPixel(x, y, Color(1, 1, 1, a * a * (3.0f - 2.0f * a)));
            }
        tex->Apply();
        return tex;
    }();
    return t;
}

}  // namespace engine::DefaultMaterials
