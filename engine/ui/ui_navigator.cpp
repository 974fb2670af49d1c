#include "engine/ui/ui_navigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "engine/window/input_system.h"

namespace engine {
namespace {
// Presses made for the focused button use a pointer id of their own, far from fingers, the
// mouse and the named controls.
constexpr int kNavigatorPointer = (1 << 24) - 7;
constexpr int kFrameSortingOrder = 1000;  // above every screen of the game

bool AnyDown(const InputState& s, std::initializer_list<KeyCode> keys,
             std::initializer_list<GamepadButton> buttons) {
    for (KeyCode k : keys)
        if (s.GetKeyDown(k)) return true;
    for (GamepadButton b : buttons)
        if (s.GetButtonDown(b)) return true;
    return false;
}
}  // namespace

Button* UiNavigator::focused() const {
    return focus_.get();
}

bool UiNavigator::Centre(const Button* button, Vector2& out) const {
    const UiSystem* ui = UiSystem::Find(gameObject()->world());
    return ui && button && ui->ScreenCenter(*button->gameObject(), out);
}

bool UiNavigator::CanFocus(Button* button) const {
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
    const UiSystem* ui = UiSystem::Find(gameObject()->world());
    Vector2 c;
    if (!ui || !Centre(button, c)) return false;
    // Reachable as a finger would reach it: nothing else on top at its centre.
    GameObject* hit = ui->Raycast(c);
    return hit && hit->transform()->IsChildOf(button->transform());
}

void UiNavigator::Collect() {
    candidates_.clear();
    UiSystem* ui = UiSystem::Find(gameObject()->world());
    if (!ui) return;
    // Topmost canvas first, so the starting button is on the screen in front.
    std::vector<Canvas*> canvases(ui->canvases());
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder > b->sortingOrder ||
               (a->sortingOrder == b->sortingOrder && a->enableOrder() > b->enableOrder());
    });
    for (Canvas* c : canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas())
            c->gameObject()->GetComponentsInChildren<Button>(candidates_);
    std::erase_if(candidates_, [&](Button* b) { return !CanFocus(b); });
}

Button* UiNavigator::Starting() {
    for (const Ref<Button>& p : preferred)
        if (CanFocus(p.get())) return p.get();
    Collect();
    return candidates_.empty() ? nullptr : candidates_.front();
}

bool UiNavigator::Focus(Button* button) {
    if (!CanFocus(button)) return false;
    focus_ = button;
    if (UiSystem* ui = UiSystem::Find(gameObject()->world()))
        ui->SetSelectedObject(button->gameObject());
    return true;
}

bool UiNavigator::Move(Vector2 direction) {
    frameVisible_ = true;
    Button* from = focus_.get();
    if (!CanFocus(from)) return Focus(Starting());
    if (direction.x == 0 && direction.y == 0) return false;
    Vector2 origin;
    Centre(from, origin);
    const Vector2 dir = direction.normalized();
    Collect();
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : candidates_) {
        if (b == from) continue;
        Vector2 c;
        if (!Centre(b, c)) continue;
        const Vector2 d = c - origin;
        const float along = Vector2::Dot(d, dir);
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Within about 60 degrees of the direction: down from the last button of a row does
        // not jump sideways into another column.
        if (along <= 1 || across > 1.75f * along) continue;
        // Straight ahead beats closer but off to the side.
        const float score = along + 2.5f * across;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    return best && Focus(best);
}

bool UiNavigator::Submit() {
    Button* b = focus_.get();
    UiSystem* ui = UiSystem::Find(gameObject()->world());
    Vector2 c;
    if (!ui || !CanFocus(b) || !Centre(b, c)) return false;
    ui->HandlePointer(kNavigatorPointer, PointerPhase::Down, c);
    ui->HandlePointer(kNavigatorPointer, PointerPhase::Up, c);
    return true;
}

void UiNavigator::Update() {
    InputSystem* input = InputSystem::active();
    if (!input) return;
    const InputState& s = input->state();
    if (!s.pointerEvents().empty()) frameVisible_ = false;
    using K = KeyCode;
    using G = GamepadButton;
    if (AnyDown(s, {K::UpArrow, K::W}, {G::DpadUp, G::LeftStickUp})) Move({0, 1});
    if (AnyDown(s, {K::DownArrow, K::S}, {G::DpadDown, G::LeftStickDown})) Move({0, -1});
    if (AnyDown(s, {K::LeftArrow, K::A}, {G::DpadLeft, G::LeftStickLeft})) Move({-1, 0});
    if (AnyDown(s, {K::RightArrow, K::D}, {G::DpadRight, G::LeftStickRight})) Move({1, 0});
    if (AnyDown(s, {K::Return, K::Space}, {G::A})) {
        // The first press only shows where the focus is, so it never clicks blindly.
        if (!frameVisible_ || !CanFocus(focus_.get()))
            Move({0, 0});
        else
            Submit();
    }
    if (AnyDown(s, {K::Escape}, {G::B, G::Back})) Cancel();
}

void UiNavigator::EnsureFrame() {
    if (frame_) return;
    namespace uf = ui_factory;
    GameObject* root = uf::CreateObject("Focus Frame Canvas", transform());
    root->AddComponent<Canvas>()->sortingOrder = kFrameSortingOrder;
    UiImage* img = uf::CreateImage(root->transform(), "Focus Frame", frameColor,
                                   ui_sprites::RoundedOutline(22, 8));
    img->type = UiImage::Type::Sliced;
    img->raycastTarget = false;
    frame_ = root;
    frameRect_ = uf::RectOf(img->gameObject());
    frameImage_ = img;
}

void UiNavigator::PlaceFrame() {
    Button* b = focus_.get();
    const bool show = frameVisible_ && CanFocus(b);
    if (!show) {
        if (GameObject* f = frame_.get()) f->SetActive(false);
        return;
    }
    EnsureFrame();
    frame_->SetActive(true);
    const Canvas* canvas = frame_->GetComponent<Canvas>();
    const RectTransform* target = b->GetComponent<RectTransform>();
    if (!canvas || !target) return;
    const float scale = canvas->scale();
    const UiRect r = target->screenRect();
    frameRect_->Place({0, 0}, {r.x / scale - framePadding, r.y / scale - framePadding},
                      {r.width / scale + 2 * framePadding, r.height / scale + 2 * framePadding});
    // A slow glow so the eye finds it.
    pulse_ += Time::unscaledDeltaTime();
    Color c = frameColor;
    c.a *= 0.85f + 0.15f * std::sin(pulse_ * 6.0f);
    frameImage_->color = c;
}

void UiNavigator::LateUpdate() {
    // A press that changed the screen took the focused button away: the focus moves on to the
    // new screen's starting button, so the next key acts there at once.
    if (frameVisible_ && !CanFocus(focus_.get())) Focus(Starting());
    PlaceFrame();
}

void UiNavigator::OnDisable() {
    if (GameObject* f = frame_.get()) f->SetActive(false);
}

}  // namespace engine
