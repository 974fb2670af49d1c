/*
 * Shows a plate with the rival's flag and name on a canvas of its own and keeps moving it to the
 * screen point above the bike. BuildOpponentBadge makes the UI, hands the label and flag image to
 * the bike's controller and puts the component on the bike, so the component's own position is the
 * bike's. LateUpdate then shows or hides the plate alone, while OnEnable and OnDisable switch the
 * whole canvas, so neither undoes the other's choice.
 */
#include "game/opponents/opponent_badge.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/affine2.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/level/screen_look.h"
#include "game/opponents/ai_bike_controller.h"

namespace game {

namespace uf = engine::ui_factory;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {
// Under the display (10) so its buttons and counters stay on top.
constexpr int kBadgeSortingOrder = 5;
const Color kRivalAccent = Color::FromBytes(225, 40, 60);
}  // namespace

bool OpponentBadge::PlaceOver(Vector3 world) {
    engine::Camera* cam = engine::Camera::main();
    engine::RectTransform* r = plate.get();
    if (!cam || !r || !r->transform()->parent()) return false;
    const Vector3 s = cam->WorldToScreenPoint(world + offset);
    // A point behind the camera can still give an x and y, so the depth is checked before they are
    // used.
    if (s.z <= 0) return false;
    auto* parent = r->transform()->parent()->gameObject()->GetComponent<engine::RectTransform>();
    if (!parent) return false;
    engine::Affine2 toLocal;
    if (!parent->localToScreen().Inverse(toLocal)) return false;
    const engine::UiRect pr = parent->rect();
    // The local point is measured from the parent's pivot, but anchoredPosition from the plate's
    // anchor at the parent's centre. With a rect starting at 0 and 1280 wide, local x 700 becomes
    // 700 - 640 = 60.
    r->anchoredPosition =
        toLocal.Apply({s.x, s.y}) - Vector2(pr.x + pr.width * 0.5f, pr.y + pr.height * 0.5f);
    return true;
}

void OpponentBadge::LateUpdate() {
    engine::RectTransform* r = plate.get();
    if (!r) return;
    const bool shown = PlaceOver(transform()->position());
    if (r->gameObject()->activeSelf() != shown) r->gameObject()->SetActive(shown);
}

void OpponentBadge::OnEnable() {
    if (engine::GameObject* c = canvas.get()) c->SetActive(true);
}

void OpponentBadge::OnDisable() {
    if (engine::GameObject* c = canvas.get()) c->SetActive(false);
}

// The canvas is not a child of the bike, so destroying the bike alone would leave it in the scene.
void OpponentBadge::OnDestroy() {
    if (engine::GameObject* c = canvas.get()) engine::Destroy(c);
}

OpponentBadge* BuildOpponentBadge(AIBikeController& bike) {
    engine::Canvas* canvas = uf::CreateCanvas("OpponentBadge", kBadgeSortingOrder);
    engine::Transform* root = canvas->transform();

    engine::UiImage* plate = uf::CreatePanel(root, "plate", look::kPanel, 12);
    engine::RectTransform* pr = uf::RectOf(plate->gameObject());
    // Both anchors must stay at the parent's centre, because PlaceOver subtracts that centre.
    pr->anchorMin = pr->anchorMax = {0.5f, 0.5f};
    pr->pivot = {0.5f, 0.0f};  // the plate stands on the point over the rider
    pr->sizeDelta = {230, 46};
    // A red stripe along the bottom: the rival's colour.
    engine::UiImage* stripe = uf::CreateImage(plate->transform(), "stripe", kRivalAccent);
    engine::RectTransform* sr = uf::RectOf(stripe->gameObject());
    sr->anchorMin = {0, 0};
    sr->anchorMax = {1, 0};
    sr->pivot = {0.5f, 0};
    sr->sizeDelta = {-16, 4};
    sr->anchoredPosition = {0, 3};

    engine::UiImage* flag = uf::CreateImage(plate->transform(), "flag", Color::white());
    engine::RectTransform* fr = uf::RectOf(flag->gameObject());
    fr->anchorMin = fr->anchorMax = {0, 0.5f};
    fr->pivot = {0, 0.5f};
    fr->sizeDelta = {42, 28};
    fr->anchoredPosition = {9, 1};
    flag->preserveAspect = true;

    engine::Text* name = look::Label(plate->transform(), "name", "", 24, Color::white(),
                                     engine::TextAnchor::MiddleLeft);
    engine::RectTransform* nr = uf::RectOf(name->gameObject());
    nr->anchorMin = {0, 0};
    nr->anchorMax = {1, 1};
    nr->pivot = {0.5f, 0.5f};
    // Stretched over the 230 wide plate, the label is 230 - 66 = 164 wide and centred at 115 + 26
    // = 141. It runs from 59 to 223, clear of the flag, which ends at 9 + 42 = 51.
    nr->sizeDelta = {-66, 0};
    nr->anchoredPosition = {26, 1};
    name->resizeTextForBestFit = true;

    bike.nameText = name;
    bike.flagImage = flag;
    auto* badge = bike.gameObject()->AddComponent<OpponentBadge>();
    badge->canvas = canvas->gameObject();
    badge->plate = pr;
    return badge;
}

}  // namespace game
