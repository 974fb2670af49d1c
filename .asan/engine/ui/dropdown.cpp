/*
 * Keeps a selected index over the options and builds the open list anew each time Show() runs. A
 * click leads to Show(), which creates a separate canvas holding a full-screen blocker and a panel
 * of item buttons. An item's click goes through Choose() to SetValue() and then Hide(), while the
 * blocker's click only hides. list_ doubles as the open state, so Hide() clears it and can be
 * called repeatedly.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace engine {

// An empty list is handled first because std::clamp needs its upper bound not to be below the
// lower, and size - 1 would be -1. The 0 returned then is not a usable index, so callers check for
// emptiness.
int Dropdown::Clamp(int index) const {
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValueWithoutNotify(int index) {
    if (options.empty()) return;
    value_ = Clamp(index);
    RefreshShownValue();
}

// Compares after clamping: with three options and value 2, SetValue(9) lands on 2 again and raises
// no event.
void Dropdown::SetValue(int index) {
    if (options.empty()) return;
    const int before = value_;
    SetValueWithoutNotify(index);
    if (value_ != before) onValueChanged.Invoke(value_);
}

// Clamps only the index used for the lookup; value_ itself stays as it was. Without options the
// caption text is emptied and the picture disabled.
void Dropdown::RefreshShownValue() {
    const DropdownOption* o =
        options.empty() ? nullptr : &options[static_cast<std::size_t>(Clamp(value_))];
    if (Text* t = captionText.get()) t->SetText(o ? o->text : std::string());
    if (UiImage* img = captionImage.get()) {
        img->sprite = o ? o->image : nullptr;
        img->SetEnabled(img->sprite != nullptr);
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts)
        options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

// Resets the selection to 0 without raising onValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Show();
}

void Dropdown::Show() {
    if (isExpanded() || options.empty() || !IsInteractable() || !isActiveAndEnabled()) return;
    Canvas* root = ui_layout::RootCanvasOf(*transform());
    RectTransform* self = GetComponent<RectTransform>();
    if (!root || !self) return;
    int sw = 0, sh = 0;
    UiSystem::ScreenSize(gameObject()->world(), sw, sh);
    const float s = root->ScaleFor(sw, sh);
    const UiRect me = self->screenRect();
    // The list's own canvas is scaled like ours, so canvas units match; its origin is the
    // screen's centre.
    const float left = (me.x - static_cast<float>(sw) * 0.5f) / s;
    // Pixels to centred canvas units: on a 1920x1080 screen at scale 1.5, a lower edge at 300
    // gives (300 - 540) / 1.5 = -160, and halfH is 360.
    const float bottom = (me.y - static_cast<float>(sh) * 0.5f) / s;
    const float width = me.width / s, height = me.height / s;
    const float halfH = static_cast<float>(sh) * 0.5f / s;

    GameObject* listObject = GameObject::Create("Dropdown List");
    listObject->AddComponent<RectTransform>();
    Canvas* c = listObject->AddComponent<Canvas>();
    c->scaleMode = root->scaleMode;
    c->referenceResolution = root->referenceResolution;
    c->screenMatchMode = root->screenMatchMode;
    c->matchWidthOrHeight = root->matchWidthOrHeight;
    c->scaleFactor = root->scaleFactor;
    c->sortingOrder = style.sortingOrder;
    list_ = listObject;
    Transform* listT = listObject->transform();
    // The click handlers hold this reference and test it before use, as the drop-down may be gone
    // when they run.
    Ref<Dropdown> me_ = this;

    // Created before the panel, so the panel draws on top of it as the later sibling.
    UiImage* blocker = ui_factory::CreateImage(listT, "Blocker", style.blockerColor);
    ui_factory::RectOf(blocker->gameObject())->Stretch();
    Button* close = blocker->gameObject()->AddComponent<Button>();
    close->colors.pressedColor = Color::white();
    close->onClick.AddListener([me_] {
        if (Dropdown* d = me_.get()) d->Hide();
    });

    const int n = static_cast<int>(options.size());
    const float pad = style.padding;
    float itemH = style.itemHeight > 0 ? style.itemHeight : height;
    float total = static_cast<float>(n) * itemH + 2 * pad;
    // With halfH 360, padding 6 and 30 items of 40, the total of 1212 exceeds 720, so each item
    // shrinks to (720 - 12) / 30 = 23.6.
    if (total > 2 * halfH) {  // taller than the screen: squeeze the items
        itemH = (2 * halfH - 2 * pad) / static_cast<float>(n);
        total = 2 * halfH;
    }
    UiImage* panel = ui_factory::CreatePanel(listT, "Content", style.listColor, 10);
    RectTransform* prt = ui_factory::RectOf(panel->gameObject());
    prt->anchorMin = prt->anchorMax = {0.5f, 0.5f};
    prt->sizeDelta = {width, total};
    // The pivot is the panel corner that touches the drop-down. With bottom -160 and total 132 the
    // list would end at -292, above the screen edge at -360, so it opens below.
    if (bottom - total >= -halfH) {  // below the drop-down
        prt->pivot = {0, 1};
        prt->anchoredPosition = {left, bottom};
    } else if (bottom + height + total <= halfH) {  // above it
        prt->pivot = {0, 0};
        prt->anchoredPosition = {left, bottom + height};
    } else {  // from the top of the screen
        prt->pivot = {0, 1};
        prt->anchoredPosition = {left, halfH};
    }

    const int fontSize = style.fontSize > 0             ? style.fontSize
                         : captionText.get() != nullptr ? captionText->fontSize
                                                        : ui_factory::theme().fontSize;
    for (int i = 0; i < n; ++i) {
        const DropdownOption& o = options[static_cast<std::size_t>(i)];
        GameObject* item =
            ui_factory::CreateObject("Item " + std::to_string(i), panel->transform());
        // Offsets run down from the panel's top edge: with padding 6 and height 40, item 1 spans
        // -46 to -86.
        const float top = -pad - static_cast<float>(i) * itemH;
        ui_factory::RectOf(item)->SetAnchors({0, 1}, {1, 1}, {pad, top - itemH}, {-pad, top});
        UiImage* bg = item->AddComponent<UiImage>();
        bg->color = i == value_ ? style.selectedItemColor : style.itemColor;
        Button* b = item->AddComponent<Button>();
        b->onClick.AddListener([me_, i] {
            if (Dropdown* d = me_.get()) d->Choose(i);
        });
        float textLeft = 12;
        if (o.image) {
            UiImage* pic =
                ui_factory::CreateImage(item->transform(), "Item Image", Color::white(), o.image);
            pic->preserveAspect = true;
            pic->raycastTarget = false;
            const float ph = itemH * 0.7f;
            ui_factory::RectOf(pic->gameObject())->Place({0, 0.5f}, {10, 0}, {ph * 1.5f, ph});
            textLeft = 20 + ph * 1.5f;
        }
        Text* label = ui_factory::CreateText(item->transform(), "Item Label", o.text, fontSize,
                                             style.textColor, TextAnchor::MiddleLeft);
        ui_factory::RectOf(label->gameObject())->Stretch(textLeft, 0, 8, 0);
    }
}

// list_ is cleared before the object is touched, so a nested or later call finds nothing to close.
void Dropdown::Hide() {
    GameObject* l = list_.get();
    list_.reset();
    if (!l || l->isBeingDestroyed()) return;
    l->SetActive(false);  // out of the way now; gone at the end of the frame
    l->world().Destroy(l);
}

// onValueChanged handlers run while the list is still open. Picking the current option raises no
// event and just closes the list.
void Dropdown::Choose(int index) {
    SetValue(index);
    Hide();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() {
    Hide();
}

}  // namespace engine
