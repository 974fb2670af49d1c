/*
 * Builds sprites and converts their pixel rect to texture coordinates. The Create without a rect
 * measures the whole texture and hands over to the other, which stores its arguments as given.
 */
#include "engine/ui/sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, std::string name,
                                       SpriteBorder border) {
    if (!texture) return nullptr;
    // Measured before the call below moves the texture pointer away.
    const UiRect whole(0, 0, static_cast<float>(texture->width()),
                       static_cast<float>(texture->height()));
    return Create(std::move(texture), whole, std::move(name), border);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, UiRect rect,
                                       std::string name, SpriteBorder border) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = std::move(texture);
    s->textureRect = rect;
    s->border = border;
    return s;
}

Vector2 Sprite::uvMin() const {
    if (!texture) return {0, 0};
    // Pixels become fractions of the texture: x = 64 in a texture 256 wide gives 0.25.
    return {textureRect.x / static_cast<float>(texture->width()),
            textureRect.y / static_cast<float>(texture->height())};
}

Vector2 Sprite::uvMax() const {
    // With uvMin's (0, 0), a sprite without a texture spans the full range.
    if (!texture) return {1, 1};
    return {textureRect.xMax() / static_cast<float>(texture->width()),
            textureRect.yMax() / static_cast<float>(texture->height())};
}

}  // namespace engine
