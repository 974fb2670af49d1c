/*
 * Writes a fixed heading into the text element at start; without an element it does nothing.
 */
#include "game/menus/top_bar_textmanager_main_menu.h"

#include "engine/ui/text.h"

namespace game {

engine::Ref<TopBarTextmanagerMainMenu> TopBarTextmanagerMainMenu::topBarTextIns;

void TopBarTextmanagerMainMenu::Start() {
    if (engine::Text* t = menuText.get()) t->SetText("Level Selection");
}

}  // namespace game
