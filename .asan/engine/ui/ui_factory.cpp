/*
 * Assembles ready-made widgets out of plain objects, images and text. The larger builders go
 * through CreateObject, CreateImage, CreatePanel and CreateText, add the behaviour component, and
 * then hand it the child parts it drives. Colours and default sizes come from one shared theme
 * that is read while a widget is being built. Returned pointers refer to components on the new
 * objects, and callers usually set the position and size afterwards.
 */
#include "engine/ui/ui_factory.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"

namespace engine::ui_factory {

// One modifiable instance for the whole program, created on first use. Widgets copy its colours
// when they are built, so changes affect only what is created later.
Theme& theme() {
    static Theme t;
    return t;
}

GameObject* CreateObject(const std::string& name, Transform* parent) {
    GameObject* o = GameObject::Create(name, parent);
    // Added straight away because the builders below use RectOf on new objects without checking
    // for null.
    o->AddComponent<RectTransform>();
    return o;
}

RectTransform* RectOf(const GameObject* object) {
    // Accepts null and passes it on, so a caller with an uncertain object must check the result.
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

Canvas* CreateCanvas(const std::string& name, int sortingOrder) {
    // A null parent makes the canvas a root object.
    GameObject* o = CreateObject(name, nullptr);
    Canvas* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

UiImage* CreateImage(Transform* parent, const std::string& name, Color color,
                     std::shared_ptr<Sprite> sprite) {
    UiImage* img = CreateObject(name, parent)->AddComponent<UiImage>();
    img->color = color;
    img->sprite = std::move(sprite);
    return img;
}

UiImage* CreatePanel(Transform* parent, const std::string& name, Color color, int radius) {
    // A radius of 0 or less selects the theme's radius; a positive one, such as the 8 used for
    // slider tracks, is taken as given.
    UiImage* img = CreateImage(parent, name, color,
                               ui_sprites::RoundedPanel(radius > 0 ? radius : theme().radius));
    img->type = UiImage::Type::Sliced;
    return img;
}

Text* CreateText(Transform* parent, const std::string& name, const std::string& text, int fontSize,
                 Color color, TextAnchor alignment) {
    Text* t = CreateObject(name, parent)->AddComponent<Text>();
    t->SetText(text);
    // A size of 0 or less means the theme's font size, which is what the builders below ask for by
    // passing 0.
    t->fontSize = fontSize > 0 ? fontSize : theme().fontSize;
    t->color = color;
    t->alignment = alignment;
    return t;
}

Button* CreateButton(Transform* parent, const std::string& name, const std::string& label) {
    UiImage* bg = CreatePanel(parent, name, theme().button);
    RectOf(bg->gameObject())->sizeDelta = {220, 64};
    // The Button shares an object with its background, so code holding the button can reach the
    // image through GetComponent.
    Button* b = bg->gameObject()->AddComponent<Button>();
    Text* t = CreateText(bg->transform(), "Text", label, 0, theme().buttonText);
    t->fontStyle = FontStyle::Bold;
    t->wrap = false;  // a long label shrinks rather than breaking
    t->resizeTextForBestFit = true;
    // The text may shrink to 12 but not grow past its normal size. This reads fontSize after
    // CreateText has settled it; a later change to fontSize does not carry over to this limit.
    t->resizeTextMaxSize = t->fontSize;
    t->resizeTextMinSize = 12;
    RectOf(t->gameObject())->Stretch(10, 4, 10, 4);
    return b;
}

EventTrigger* CreateHoldButton(Transform* parent, const std::string& name, UiIcon icon,
                               Color color) {
    // The trigger sits on the circle image itself, and the icon on top gives up hit testing so
    // that a press anywhere on the button belongs to the trigger.
    UiImage* bg = CreateImage(parent, name, color, ui_sprites::Circle());
    RectOf(bg->gameObject())->sizeDelta = {130, 130};
    EventTrigger* trigger = bg->gameObject()->AddComponent<EventTrigger>();
    UiImage* ic = CreateImage(bg->transform(), "Icon", Color::white(), ui_sprites::Icon(icon));
    ic->raycastTarget = false;
    ic->preserveAspect = true;
    RectOf(ic->gameObject())->Stretch(26, 26, 26, 26);
    return trigger;
}

// Builds a track, a fill and a handle under one root. The fill and the handle each get their own
// area object as parent, so the slider can position them relative to that area.
Slider* CreateSlider(Transform* parent, const std::string& name, float minValue, float maxValue,
                     bool wholeNumbers) {
    GameObject* root = CreateObject(name, parent);
    RectOf(root)->sizeDelta = {360, 40};
    UiImage* bg = CreatePanel(root->transform(), "Background", theme().track, 8);
    // Anchors from 0.3 to 0.7 of the height give a thin band in the middle: 16 of the 40 units,
    // from 12 to 28.
    RectOf(bg->gameObject())->SetAnchors({0, 0.3f}, {1, 0.7f});
    GameObject* fillArea = CreateObject("Fill Area", root->transform());
    // Matches the track's anchors so that the fill lies exactly over it.
    RectOf(fillArea)->SetAnchors({0, 0.3f}, {1, 0.7f}, {0, 0}, {0, 0});
    UiImage* fill = CreatePanel(fillArea->transform(), "Fill", theme().accent, 8);
    // With no extra size, the fill is exactly as large as its anchors make it.
    RectOf(fill->gameObject())->sizeDelta = {0, 0};
    fill->raycastTarget = false;
    GameObject* slideArea = CreateObject("Handle Slide Area", root->transform());
    RectOf(slideArea)->Stretch(0, 0, 0, 0);
    UiImage* handle =
        CreateImage(slideArea->transform(), "Handle", Color::white(), ui_sprites::Circle());
    RectOf(handle->gameObject())->sizeDelta = {40, 0};

    Slider* s = root->AddComponent<Slider>();
    s->fillRect = RectOf(fill->gameObject());
    s->handleRect = RectOf(handle->gameObject());
    s->targetGraphic = handle;
    // The range and the whole-number setting come before the first value, so that value is applied
    // with the final limits. It starts at the minimum without telling listeners.
    s->minValue = minValue;
    s->maxValue = maxValue;
    s->wholeNumbers = wholeNumbers;
    s->SetValueWithoutNotify(minValue);
    // The whole width catches presses, not just the thin track.
    UiImage* hit = root->AddComponent<UiImage>();
    hit->color = Color::clear();
    return s;
}

Toggle* CreateToggle(Transform* parent, const std::string& name, const std::string& label) {
    GameObject* root = CreateObject(name, parent);
    RectOf(root)->sizeDelta = {260, 48};
    // A clear image over the whole root, so the label side takes clicks as well as the box.
    UiImage* hit = root->AddComponent<UiImage>();
    hit->color = Color::clear();
    UiImage* box = CreatePanel(root->transform(), "Background", theme().field, 8);
    RectOf(box->gameObject())->Place({0, 0.5f}, {0, 0}, {44, 44});
    UiImage* check =
        CreateImage(box->transform(), "Checkmark", theme().accent, ui_sprites::Icon(UiIcon::Check));
    check->raycastTarget = false;
    RectOf(check->gameObject())->Stretch(5, 5, 5, 5);
    Text* t =
        CreateText(root->transform(), "Label", label, 0, Color::white(), TextAnchor::MiddleLeft);
    // The left inset of 56 clears the 44-unit box and leaves a gap of 12.
    RectOf(t->gameObject())->Stretch(56, 0, 0, 0);
    Toggle* toggle = root->AddComponent<Toggle>();
    // The box shows the interaction state, while the checkmark is the part that Toggle fades in
    // and out.
    toggle->targetGraphic = box;
    toggle->checkmark = check;
    return toggle;
}

InputField* CreateInputField(Transform* parent, const std::string& name,
                             const std::string& placeholder) {
    UiImage* bg = CreatePanel(parent, name, theme().field, 10);
    RectOf(bg->gameObject())->sizeDelta = {360, 60};
    Text* ph = CreateText(bg->transform(), "Placeholder", placeholder, 0, theme().placeholder,
                          TextAnchor::MiddleLeft);
    ph->wrap = false;
    // The placeholder and the typed text use the same insets, so the text does not jump when one
    // replaces the other.
    RectOf(ph->gameObject())->Stretch(16, 6, 16, 6);
    Text* t = CreateText(bg->transform(), "Text", "", 0, theme().fieldText, TextAnchor::MiddleLeft);
    t->wrap = false;
    RectOf(t->gameObject())->Stretch(16, 6, 16, 6);
    InputField* f = bg->gameObject()->AddComponent<InputField>();
    // The field works on these two children; the placeholder text is separate from the value,
    // which starts empty.
    f->textComponent = t;
    f->placeholder = ph;
    f->caretColor = theme().fieldText;
    return f;
}

Dropdown* CreateDropdown(Transform* parent, const std::string& name) {
    UiImage* bg = CreatePanel(parent, name, theme().field, 10);
    RectOf(bg->gameObject())->sizeDelta = {360, 60};
    UiImage* pic = CreateImage(bg->transform(), "Image", Color::white());
    pic->preserveAspect = true;
    pic->raycastTarget = false;
    RectOf(pic->gameObject())->Place({0, 0.5f}, {12, 0}, {60, 40});
    Text* label =
        CreateText(bg->transform(), "Label", "", 0, theme().fieldText, TextAnchor::MiddleLeft);
    label->wrap = false;
    // The insets keep the caption clear of its neighbours: the picture ends at 12 + 60 = 72 and
    // the arrow takes 14 + 30 = 44 on the right, so 84 and 56 leave 12 on each side.
    RectOf(label->gameObject())->Stretch(84, 4, 56, 4);
    UiImage* arrow = CreateImage(bg->transform(), "Arrow", theme().fieldText,
                                 ui_sprites::Icon(UiIcon::ChevronDown));
    arrow->raycastTarget = false;
    RectOf(arrow->gameObject())->Place({1, 0.5f}, {-14, 0}, {30, 30});
    Dropdown* d = bg->gameObject()->AddComponent<Dropdown>();
    d->captionText = label;
    d->captionImage = pic;
    // Comes last because the caption text and picture have to be attached before the shown value
    // can be written to them.
    d->RefreshShownValue();
    return d;
}

}  // namespace engine::ui_factory
