/*
 * Builds the menus' common widgets by combining the interface factory's plain objects into styled
 * ones. Builders return the object a caller wires up or shows, so a typical use is to build a
 * button and hand it to OnClick, or to build a pop-up, fill its panel and toggle its blocker.
 * Pop-ups share one animation clip and one controller, created on the first call and kept for the
 * rest of the run.
 */
#include "game/scenes/menu_widgets.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/menus/ui_panel.h"

namespace game::menu_widgets {

namespace uf = engine::ui_factory;
using engine::Color;
using engine::Vector2;

engine::GameObject* Screen(engine::Transform* parent, const std::string& name) {
    engine::GameObject* o = uf::CreateObject(name, parent);
    uf::RectOf(o)->Stretch();
    return o;
}

engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text,
                    int size, Vector2 anchor, Vector2 pos, Vector2 box, Color color) {
    engine::Text* t = uf::CreateText(parent, name, text, size, color);
    t->fontStyle = engine::FontStyle::Bold;
    t->effect = engine::Text::Effect::Shadow;
    t->effectColor = Color(0, 0, 0, 0.45f);
    t->effectDistance = {2, -2};
    // One line that shrinks to fit; body texts turn wrapping back on.
    t->wrap = false;
    // Best fit picks a size between 12 and the requested one, so a long text in a small box
    // shrinks instead of overflowing, and a short one never grows past `size`.
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = size;
    t->resizeTextMinSize = 12;
    uf::RectOf(t->gameObject())->Place(anchor, pos, box);
    return t;
}

engine::Button* BigButton(engine::Transform* parent, const std::string& name,
                          const std::string& label, Color color, Vector2 anchor, Vector2 pos,
                          Vector2 size, int fontSize, std::shared_ptr<engine::Sprite> icon) {
    engine::Button* b = uf::CreateButton(parent, name, label);
    uf::RectOf(b->gameObject())->Place(anchor, pos, size);
    // The button's own image is the darker lip under the face: the pair reads as a pressable
    // slab, and presses land on either.
    auto* lip = b->GetComponent<engine::UiImage>();
    lip->sprite = engine::ui_sprites::RoundedPanel(22);
    // Multiplying darkens each channel to 58% and keeps the alpha, so the lip follows whatever
    // colour the caller picks.
    lip->color = color * Color(0.58f, 0.58f, 0.58f, 1);
    engine::UiImage* face = uf::CreatePanel(b->transform(), "Face", color, 22);
    // The inset of 9 at the bottom is what leaves the lip visible.
    uf::RectOf(face->gameObject())->Stretch(0, 9, 0, 0);
    // The factory has already made the label, so a face added later would be drawn over it. Moving
    // it to the front of the child list puts it behind the label and the icon.
    face->transform()->SetAsFirstSibling();
    // State tints go to the face; the lip keeps its darker colour.
    b->targetGraphic = face;
    auto* text = b->GetComponentInChildren<engine::Text>(true);
    text->fontSize = fontSize;
    text->resizeTextMaxSize = fontSize;
    text->effect = engine::Text::Effect::Shadow;
    text->effectColor = Color(0, 0, 0, 0.35f);
    text->effectDistance = {2, -2};
    if (icon) {
        engine::UiImage* ic = uf::CreateImage(b->transform(), "Icon", Color::white(), icon);
        ic->raycastTarget = false;
        ic->preserveAspect = true;
        // Everything scales with the button's height: at 100 the icon is 55 wide and offset by 28,
        // so the label's left inset becomes 28 + 55 = 83 and the text stays clear of the picture.
        const float s = size.y * 0.55f;
        uf::RectOf(ic->gameObject())->Place({0, 0.5f}, {size.y * 0.28f, 0}, {s, s});
        uf::RectOf(text->gameObject())->Stretch(size.y * 0.28f + s, 4, 14, 4);
    }
    return b;
}

engine::Button* IconButton(engine::Transform* parent, const std::string& name, engine::UiIcon icon,
                           Color color, Vector2 anchor, Vector2 pos, float size) {
    engine::UiImage* bg = uf::CreatePanel(parent, name, color, 18);
    uf::RectOf(bg->gameObject())->Place(anchor, pos, {size, size});
    engine::Button* b = bg->gameObject()->AddComponent<engine::Button>();
    engine::UiImage* ic =
        uf::CreateImage(bg->transform(), "Icon", Color::white(), engine::ui_sprites::Icon(icon));
    // The picture ignores presses, leaving them to the background that carries the button.
    ic->raycastTarget = false;
    ic->preserveAspect = true;
    // A margin of a fifth on each side: a button of 80 shows an icon of 48.
    uf::RectOf(ic->gameObject())->Stretch(size * 0.2f, size * 0.2f, size * 0.2f, size * 0.2f);
    return b;
}

engine::GameObject* PopUp(engine::Transform* parent, const std::string& name, Vector2 size,
                          engine::Transform** panel) {
    engine::UiImage* dim = uf::CreateImage(parent, name, Color(0, 0, 0, 0.62f));
    uf::RectOf(dim->gameObject())->Stretch();
    // Opaque: a notice can open over another pop-up, whose texts must not show through.
    Color solid = palette::panel;
    // The palette colour has an alpha of 235 out of 255; only this copy is made solid.
    solid.a = 1;
    engine::UiImage* p = uf::CreatePanel(dim->transform(), "Panel", solid, 26);
    uf::RectOf(p->gameObject())->Place({0.5f, 0.5f}, {0, 0}, size);
    engine::UiImage* rim = uf::CreateImage(p->transform(), "Rim", Color(1, 1, 1, 0.12f),
                                           engine::ui_sprites::RoundedOutline(26, 3));
    rim->type = engine::UiImage::Type::Sliced;
    rim->raycastTarget = false;
    uf::RectOf(rim->gameObject())->Stretch();
    *panel = p->transform();
    // Each time it is shown the panel pops in: a short overshoot of its scale.
    static const auto clip = [] {
        auto c = std::make_shared<engine::AnimationClip>("PopIn");
        // The curve finds its target by the child name "Panel", so the name given to the panel
        // above must stay the same. Scale goes from 0.82 to 1.04 at 0.14 s and settles at exactly
        // 1 at 0.22 s.
        c->SetLocalScale("Panel",
                         {{0, {0.82f, 0.82f, 1}}, {0.14f, {1.04f, 1.04f, 1}}, {0.22f, {1, 1, 1}}});
        return c;
    }();
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("pop-up");
        c->AddFloat("Speed", 1);
        c->AddState("PopIn", clip).SetSpeedParameter("Speed");
        return c;
    }();
    auto* anim = dim->gameObject()->AddComponent<engine::Animator>(controller);
    auto* animated = dim->gameObject()->AddComponent<Ui_Panel>();
    animated->Animated = true;
    animated->controller = anim;
    animated->Clip = clip;
    animated->autostart = true;
    // Pop-ups are built hidden; the caller activates the returned blocker to show one.
    dim->gameObject()->SetActive(false);
    return dim->gameObject();
}

engine::Text* Heading(engine::Transform* parent, const std::string& text) {
    return Label(parent, "Heading", text, 50, {0.5f, 1}, {0, -96}, {900, 70});
}

// Adds to the button's listeners instead of replacing them, so calling this twice on one button
// runs both handlers on a press.
void OnClick(engine::Button* button, std::function<void()> handler) {
    button->onClick.AddListener(std::move(handler));
}

}  // namespace game::menu_widgets
