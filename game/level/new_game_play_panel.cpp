#include "game/level/new_game_play_panel.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/window/binding_table.h"
#include "engine/window/input_system.h"

namespace game {

engine::Ref<NewGamePlayPanel> NewGamePlayPanel::instanceGamePlay;

namespace {
// The key bindings name controls; these are the display's widgets that play them.
void BindKeysToWidgets() {
    engine::InputSystem* input = engine::InputSystem::active();
    if (!input) return;
    engine::BindingTable table = input->bindings();
    const std::pair<const char*, const char*> renames[] = {
        {"leanBack", "left"}, {"leanForward", "right"}, {"nitro", "N2O"}};
    for (const auto& [control, widget] : renames) {
        for (engine::KeyCode k : table.KeysFor(control))
            table.Bind(k, widget);
        for (engine::GamepadButton b : table.ButtonsFor(control))
            table.Bind(b, widget);
    }
    input->SetBindings(std::move(table));
}
}  // namespace

NewGamePlayPanel* NewGamePlayPanel::Build() {
    BindKeysToWidgets();
    namespace uf = engine::ui_factory;
    using engine::Color;
    using engine::UiIcon;
    using engine::Vector2;

    engine::Canvas* canvas = uf::CreateCanvas("GamePlayPanel", 10);
    engine::Transform* root = canvas->transform();
    auto* panel = canvas->gameObject()->AddComponent<NewGamePlayPanel>();

    const Color lean = Color::FromBytes(60, 130, 230, 210);
    const Color drive = Color::FromBytes(60, 190, 90, 210);
    const Color stop = Color::FromBytes(220, 70, 60, 210);
    auto hold = [&](const char* name, UiIcon icon, Color color, Vector2 anchor, Vector2 pos) {
        engine::EventTrigger* t = uf::CreateHoldButton(root, name, icon, color);
        uf::RectOf(t->gameObject())->Place(anchor, pos, {150, 150});
        return t;
    };
    panel->left = hold("left", UiIcon::LeanBack, lean, {0, 0}, {40, 40});
    panel->right = hold("right", UiIcon::LeanForward, lean, {0, 0}, {220, 40});
    panel->brake = hold("brake", UiIcon::ArrowLeft, stop, {1, 0}, {-220, 40});
    panel->accelerate = hold("accelerate", UiIcon::ArrowRight, drive, {1, 0}, {-40, 40});

    engine::Button* nitro = uf::CreateButton(root, "N2O", "N2O");
    uf::RectOf(nitro->gameObject())->Place({1, 0}, {-40, 215}, {150, 80});
    panel->N2O = nitro;
    // The gauge's two looks (ready / burning) are the button's first two children.
    for (const char* look : {"ready", "burning"}) {
        engine::GameObject* child = uf::CreateObject(look, nitro->transform());
        child->transform()->SetAsFirstSibling();
    }
    for (int i = 0; i < 2; ++i) {
        engine::Button* j = uf::CreateButton(root, "jump", "JUMP");
        uf::RectOf(j->gameObject())
            ->Place({i == 0 ? 0.0f : 1.0f, 0}, {i == 0 ? 40.0f : -220.0f, 215}, {150, 80});
        panel->jump.push_back(j);
    }
    return panel;
}

}  // namespace game
