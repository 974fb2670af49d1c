/*
 * Assembles the widgets and animation clips that the level screens share. The builders create
 * objects through the engine's interface factory, adjust their rectangles and style, and return
 * the part a caller needs to fill in or hook up. Label and Icon are also the building blocks of
 * the larger pieces, Panel and MakeContractRow. The clips address their targets by child name, so
 * an object that plays FlashClip or the hidden RestClip needs a child called "Content".
 */
#include "game/level/screen_look.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"

namespace game::look {

namespace uf = engine::ui_factory;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text,
                    int size, Color color, engine::TextAnchor align) {
    engine::Text* t = uf::CreateText(parent, name, text, size, color, align);
    t->fontStyle = engine::FontStyle::Bold;
    t->wrap = false;
    t->effect = engine::Text::Effect::Outline;
    t->effectColor = Color(0, 0, 0, 0.75f);
    t->effectDistance = {2, -2};
    return t;
}

engine::UiImage* Veil(engine::Transform* parent, Color color) {
    engine::UiImage* veil = uf::CreateImage(parent, "Veil", color);
    uf::RectOf(veil->gameObject())->Stretch();
    veil->raycastTarget = true;
    return veil;
}

engine::GameObject* Panel(engine::Transform* parent, const std::string& name,
                          const std::string& title, Vector2 size, Color accent) {
    engine::UiImage* panel = uf::CreatePanel(parent, name, kPanel, 22);
    uf::RectOf(panel->gameObject())->sizeDelta = size;
    engine::UiImage* bar = uf::CreatePanel(panel->transform(), "TitleBar", accent, 22);
    // Anchored to the panel's top edge across its full width and reaching 78 units down, so the
    // bar follows whatever width the panel is given.
    uf::RectOf(bar->gameObject())->SetAnchors({0, 1}, {1, 1}, {0, -78}, {0, 0});
    engine::Text* t = Label(bar->transform(), "Title", title, 44);
    uf::RectOf(t->gameObject())->Stretch(20, 0, 20, 0);
    return panel->gameObject();
}

engine::Button* IconButton(engine::Transform* parent, const std::string& name, engine::UiIcon icon,
                           Color color, float diameter) {
    engine::UiImage* bg = uf::CreateImage(parent, name, color, engine::ui_sprites::Circle());
    uf::RectOf(bg->gameObject())->sizeDelta = {diameter, diameter};
    auto* b = bg->gameObject()->AddComponent<engine::Button>();
    b->targetGraphic = bg;
    engine::UiImage* ic =
        uf::CreateImage(bg->transform(), "Icon", Color::white(), engine::ui_sprites::Icon(icon));
    // The icon lies over the button's own graphic and must not take the touch meant for it.
    ic->raycastTarget = false;
    ic->preserveAspect = true;
    // The inset applies to each side: a diameter of 110 gives 26.4, which leaves an icon area 57.2
    // across.
    const float inset = diameter * 0.24f;
    uf::RectOf(ic->gameObject())->Stretch(inset, inset, inset, inset);
    return b;
}

engine::Button* WideButton(engine::Transform* parent, const std::string& name,
                           const std::string& label, Color color, Vector2 size, int fontSize) {
    engine::Button* b = uf::CreateButton(parent, name, label);
    uf::RectOf(b->gameObject())->sizeDelta = size;
    if (auto* bg = b->gameObject()->GetComponent<engine::UiImage>()) bg->color = color;
    // The label is looked up by the child name "Text"; without such a child the button keeps its
    // default label style.
    if (engine::Transform* t = b->transform()->Find("Text"))
        if (auto* text = t->gameObject()->GetComponent<engine::Text>()) {
            text->fontSize = fontSize;
            // The best-fit limit moves together with the font size, so the two cannot disagree
            // about the largest text.
            text->resizeTextMaxSize = fontSize;
            text->effect = engine::Text::Effect::Shadow;
        }
    return b;
}

engine::UiImage* Icon(engine::Transform* parent, const std::string& name, engine::UiIcon icon,
                      Color color, float size) {
    engine::UiImage* i = uf::CreateImage(parent, name, color, engine::ui_sprites::Icon(icon));
    i->raycastTarget = false;
    i->preserveAspect = true;
    uf::RectOf(i->gameObject())->sizeDelta = {size, size};
    return i;
}

// Tick and cross sit on the same spot and neither is hidden here, so the caller has to show the
// one that applies. The text starts out empty, and state stays null unless withState is set.
ContractRow MakeContractRow(engine::Transform* parent, const std::string& name, Vector2 size,
                            bool withState, int fontSize) {
    ContractRow r;
    engine::UiImage* line = uf::CreatePanel(parent, name, Color(1, 1, 1, 0.08f), 12);
    uf::RectOf(line->gameObject())->sizeDelta = size;
    r.line = line->gameObject();
    engine::GameObject* row = uf::CreateObject("Row", line->transform());
    uf::RectOf(row)->Stretch();
    const float iconSize = size.y * 0.7f;
    r.tick = Icon(row->transform(), "Tick", engine::UiIcon::Check, kGreen, iconSize)->gameObject();
    r.cross = Icon(row->transform(), "Cross", engine::UiIcon::Cross, kRed, iconSize)->gameObject();
    for (engine::GameObject* mark : {r.tick, r.cross})
        uf::RectOf(mark)->Place({0, 0.5f}, {10, 0}, {iconSize, iconSize});
    const float stateWidth = withState ? 230.0f : 0.0f;
    r.text = Label(row->transform(), "Text", "", fontSize, Color::white(),
                   engine::TextAnchor::MiddleLeft);
    r.text->resizeTextForBestFit = true;
    r.text->resizeTextMaxSize = fontSize;
    r.text->resizeTextMinSize = 14;
    // The text takes what the marks and the state leave over. In a row 50 high the icons are 35,
    // so the text begins 59 from the left and ends 242 from the right, or 12 without a state.
    uf::RectOf(r.text->gameObject())->Stretch(iconSize + 24, 0, stateWidth + 12, 0);
    if (withState) {
        r.state = Label(row->transform(), "State", "", fontSize - 4, kGold,
                        engine::TextAnchor::MiddleRight);
        uf::RectOf(r.state->gameObject())->Place({1, 0.5f}, {-14, 0}, {stateWidth, size.y});
    }
    return r;
}

// The overshoot comes at 65% of the length: with 0.35 seconds the scale peaks at 1.08 after about
// 0.23 and is back at 1 when the clip ends.
std::shared_ptr<engine::AnimationClip> PopInClip(float length) {
    auto clip = std::make_shared<engine::AnimationClip>("popIn", engine::WrapMode::Once);
    clip->SetLocalScale("", {{0, Vector3(0.2f, 0.2f, 1)},
                             {length * 0.65f, Vector3(1.08f, 1.08f, 1)},
                             {length, Vector3(1, 1, 1)}});
    return clip;
}

// The pop takes 0.3 seconds and the exit 0.25 around the hold, so a hold of 1 hides the object at
// 1.55. Both curves drive the child "Content", so the object that carries the animator is not
// switched off by its own clip.
std::shared_ptr<engine::AnimationClip> FlashClip(float hold) {
    auto clip = std::make_shared<engine::AnimationClip>("flash", engine::WrapMode::Once);
    clip->SetActive("Content", {{0, 1}, {0.3f + hold + 0.25f, 0}});
    clip->SetLocalScale("Content", {{0, Vector3(0.3f, 0.3f, 1)},
                                    {0.2f, Vector3(1.25f, 1.25f, 1)},
                                    {0.3f, Vector3(1, 1, 1)},
                                    {0.3f + hold, Vector3(1, 1, 1)},
                                    {0.3f + hold + 0.25f, Vector3(0.6f, 0.6f, 1)}});
    return clip;
}

std::shared_ptr<engine::AnimationClip> RestClip(bool hidden) {
    auto clip =
        std::make_shared<engine::AnimationClip>(hidden ? "hidden" : "rest", engine::WrapMode::Once);
    if (hidden) clip->SetActive("Content", {{0, 0}});
    // Scale 1 also undoes the 0.6 that FlashClip leaves on "Content" at its end.
    clip->SetLocalScale(hidden ? "Content" : "", {{0, Vector3(1, 1, 1)}});
    // The only keys are at time 0, so the clip is given a short length of its own.
    clip->SetLength(0.05f);
    return clip;
}

engine::Animator* PopInOnOpen(engine::GameObject* object) {
    // Built on the first call and shared by the animators of later calls; it is const because a
    // change would reach all of them.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("PopIn");
        c->AddState("open", PopInClip());
        return c;
    }();
    auto* a = object->AddComponent<engine::Animator>(controller);
    a->updateMode = engine::Animator::UpdateMode::UnscaledTime;
    return a;
}

}  // namespace game::look
