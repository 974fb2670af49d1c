/*
 * Gives string-named access to a surface's settings. Names with a visible effect map straight to
 * member fields, while other colours and floats go into short lists searched in order. Getters
 * fall back to a neutral value for an unknown name instead of failing. The keyword list and the
 * emission flag are changed together, so drawing can test a bool rather than compare strings.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace engine {
namespace {
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kEmissionColor = "_EmissionColor";
constexpr std::string_view kMainTex = "_MainTex";
constexpr std::string_view kEmission = "_EMISSION";
}  // namespace

Material::Material(Color c, std::string n) : name(std::move(n)), color(c) {}

// Any negative stored value means no override. The default is worked out on each call, so a later
// change of blend mode moves the material to the other queue.
int Material::renderQueue() const {
    if (renderQueue_ >= 0) return renderQueue_;
    return isTransparent() ? 3000 : 2000;
}

// The two built-in names never enter the list, and an existing entry is overwritten, so each name
// is stored once.
void Material::SetColor(std::string_view property, Color c) {
    if (property == kColor) {
        color = c;
    } else if (property == kEmissionColor) {
        emissionColor_ = c;
    } else {
        for (auto& p : colors_)
            if (p.name == property) {
                p.value = c;
                return;
            }
        colors_.push_back({std::string(property), c});
    }
}

// An unknown colour reads as black, so use HasProperty to tell it from a stored black.
Color Material::GetColor(std::string_view property) const {
    if (property == kColor) return color;
    if (property == kEmissionColor) return emissionColor_;
    for (const auto& p : colors_)
        if (p.name == property) return p.value;
    return Color::black();
}

void Material::SetFloat(std::string_view property, float v) {
    for (auto& p : floats_)
        if (p.name == property) {
            p.value = v;
            return;
        }
    floats_.push_back({std::string(property), v});
}

float Material::GetFloat(std::string_view property) const {
    for (const auto& p : floats_)
        if (p.name == property) return p.value;
    return 0.0f;
}

// Only "_MainTex" has a slot; any other name is ignored here and reads back as null.
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
    if (property == kMainTex) mainTexture = std::move(texture);
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
    return property == kMainTex ? mainTexture : nullptr;
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    if (property == kMainTex) mainTextureOffset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    return property == kMainTex ? mainTextureOffset : Vector2::zero();
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    if (property == kMainTex) mainTextureScale = scale;
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    return property == kMainTex ? mainTextureScale : Vector2::one();
}

// The built-in names count as present even when no texture is assigned. Keywords are not
// properties and are not searched.
bool Material::HasProperty(std::string_view property) const {
    if (property == kColor || property == kEmissionColor || property == kMainTex) return true;
    for (const auto& p : colors_)
        if (p.name == property) return true;
    for (const auto& p : floats_)
        if (p.name == property) return true;
    return false;
}

void Material::EnableKeyword(std::string_view keyword) {
    // Returning early keeps the list free of duplicates.
    if (IsKeywordEnabled(keyword)) return;
    keywords_.emplace_back(keyword);
    if (keyword == kEmission) emissionOn_ = true;
}

void Material::DisableKeyword(std::string_view keyword) {
    keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), keyword), keywords_.end());
    // The emission colour itself is kept, so enabling the keyword again brings back the same glow.
    if (keyword == kEmission) emissionOn_ = false;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

Color Material::emissionInEffect() const {
    return emissionOn_ ? emissionColor_ : Color::black();
}

}  // namespace engine
