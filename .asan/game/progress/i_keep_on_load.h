#pragma once
// Keeps its object across scene loads; a second copy (the first scene opened again) removes
// itself.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class I_KeepOnLoad : public engine::Behaviour {
  public:
    static engine::Ref<I_KeepOnLoad> _instance;
    void Awake() override;
};

}  // namespace game
