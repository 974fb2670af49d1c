#pragma once
// Settings for a whole subtree: its opacity, whether its selectables react, and whether its
// graphics take part in hit testing (an invisible overlay that lets touches through).
#include "engine/core/component.h"

namespace engine {

class CanvasGroup final : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
