#pragma once
// A picture for images: a texture, the part of it used, and the border widths that stay
// unstretched when an image draws it sliced (rounded panels). Its name is what a designer
// calls it, and some screens show it (a flag's name is its country's).
#include <memory>
#include <string>

#include "engine/math/vector2.h"
#include "engine/render/texture2d.h"
#include "engine/ui/ui_rect.h"

namespace engine {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;  // texture pixels
};

struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    UiRect textureRect;  // texture pixels, origin bottom-left
    SpriteBorder border;

    // The whole texture (or `rect` of it). Null texture gives null.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, std::string name = {},
                                          SpriteBorder border = {});
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, UiRect rect,
                                          std::string name, SpriteBorder border = {});

    Vector2 size() const { return textureRect.size(); }
    Vector2 uvMin() const;
    Vector2 uvMax() const;
};

}  // namespace engine
