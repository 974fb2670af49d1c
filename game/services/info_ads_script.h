#pragma once
// An on-screen diagnostic text for the video services: lines are appended as they come and the
// text can be emptied.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace game {

class infoAdsScript : public engine::Behaviour {
  public:
    static engine::Ref<infoAdsScript> instance;
    engine::Ref<engine::Text> txtArea;  // the text component of this object

    void Awake() override;
    // Appends `text` and a line break.
    void showText(const std::string& text);
    void clearText();
};

}  // namespace game
