#pragma once
// How a surface looks: base colour times texture, lit by the scene's light and ambient or
// unlit, optionally glowing, opaque or blended, fogged or not. Materials are shared between
// renderers (std::shared_ptr); a renderer's material() makes its own copy on first use.
//
// Named properties, as shaders name them:
//   "_Color"          base colour (also `color`)
//   "_EmissionColor"  glow added after lighting, only while the keyword "_EMISSION" is enabled
//   "_MainTex"        the texture (also `mainTexture`), with its offset and scale
// Other names can be set and read back but change nothing in the picture.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/texture2d.h"

namespace engine {

enum class BlendMode {
    Opaque,       // drawn first, writes depth
    Transparent,  // alpha-blended, drawn after the opaque pass from back to front
    Additive,     // adds light (sparks, glows), drawn with the transparent pass
};

class Material {
  public:
    Material() = default;
    explicit Material(Color color, std::string name = "Material");

    std::string name = "Material";
    Color color = Color::white();
    std::shared_ptr<Texture2D> mainTexture;  // none reads as white
    Vector2 mainTextureOffset;               // added to texture coordinates (scrolling)
    Vector2 mainTextureScale = Vector2::one();
    BlendMode blendMode = BlendMode::Opaque;
    bool lit = true;           // false: base colour only (sky domes, signs, effects)
    bool fog = true;           // false: the scene's fog leaves this material alone
    bool doubleSided = false;  // draw back faces too (thin sheets, tubes seen from inside)
    // Larger draws later within its pass; the default follows the blend mode.
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    bool isTransparent() const { return blendMode != BlendMode::Opaque; }

    void SetColor(std::string_view property, Color c);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureScale(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }

    // The glow colour in effect: the emission colour while "_EMISSION" is on, else black.
    Color emissionInEffect() const;

  private:
    struct ColorProperty {
        std::string name;
        Color value;
    };
    struct FloatProperty {
        std::string name;
        float value;
    };
    Color emissionColor_ = Color::black();
    bool emissionOn_ = false;  // mirrors the "_EMISSION" keyword for the draw path
    int renderQueue_ = -1;
    std::vector<std::string> keywords_;
    std::vector<ColorProperty> colors_;
    std::vector<FloatProperty> floats_;
};

}  // namespace engine
