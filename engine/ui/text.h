#pragma once
// A text widget: the string it shows and how. The canvas draws it; behaviours only set it.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Behaviour {
  public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    int fontSize = 24;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;

  private:
    std::string text_;
};

}  // namespace engine
