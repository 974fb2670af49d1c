/*
 * Copies the application version into the linked text at Start, if one is linked.
 */
#include "game/progress/apk_version_handler.h"

#include "engine/platform/application.h"

namespace game {

void APKVersionHandler::Start() {
    if (engine::Text* t = versionNumberText.get()) t->SetText(engine::Application::version());
}

}  // namespace game
