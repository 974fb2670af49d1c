/*
 * Keeps a running diagnostic text in the Text component that Awake finds on its own object;
 * without that component, appending and clearing do nothing.
 */
#include "game/services/info_ads_script.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace game {

engine::Ref<infoAdsScript> infoAdsScript::instance;

void infoAdsScript::Awake() {
    instance = this;
    txtArea = gameObject()->GetComponent<engine::Text>();
}

void infoAdsScript::showText(const std::string& text) {
    if (engine::Text* t = txtArea.get()) t->SetText(t->text() + text + "\n");
}

void infoAdsScript::clearText() {
    if (engine::Text* t = txtArea.get()) t->SetText("");
}

}  // namespace game
