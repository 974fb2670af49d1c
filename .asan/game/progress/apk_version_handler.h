#pragma once
// Shows the application's version string in a text widget.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

class APKVersionHandler : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> versionNumberText;
    void Start() override;
};

}  // namespace game
