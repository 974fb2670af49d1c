/*
 * Builds the loading overlay and turns its ring. Build creates the canvas, backdrop, title, ring
 * and tip, then hands the ring's transform to the component, whose Update rotates it each frame. A
 * counter shared by all panels moves the tip on by one per Build.
 */
#include "game/level/loading_panel.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/level/screen_look.h"

namespace game {

namespace {
int g_loads = 0;
}

const std::string& LoadingPanel::Tip(int n) {
    static const std::array<std::string, 5> tips = {
        "TIP: LEAN BACK IN THE AIR FOR A BACK FLIP",
        "TIP: LAND ON BOTH WHEELS TO KEEP YOUR SPEED",
        "TIP: NITRO WORKS BEST ON THE STRAIGHTS",
        "TIP: THE LONGER YOU FLY, THE BIGGER THE AIR BONUS",
        "TIP: CHECKPOINTS SAVE YOUR PLACE AFTER A CRASH",
    };
    // In C++ the remainder of a negative number is zero or negative, so 5 is added before the
    // second remainder: n = -1 gives -1, then 4, the last tip; n = 7 gives 2, then 7, then 2.
    return tips[static_cast<std::size_t>((n % 5 + 5) % 5)];
}

void LoadingPanel::Update() {
    // Adds a step to the current rotation: at 300 degrees per second, a frame of 0.02 s turns the
    // ring by 6 degrees.
    if (engine::Transform* r = ring.get())
        r->SetLocalRotation(
            r->localRotation() *
            engine::Quaternion::Euler(0, 0, -turnSpeed * engine::Time::unscaledDeltaTime()));
}

engine::GameObject* LoadingPanel::Build() {
    namespace uf = engine::ui_factory;
    using engine::Color;
    engine::Canvas* canvas = uf::CreateCanvas("LoadingPanel", 100);
    engine::GameObject* root = canvas->gameObject();
    engine::Transform* t = root->transform();
    engine::UiImage* back = uf::CreateImage(
        t, "Backdrop", Color::white(),
        engine::ui_sprites::Gradient(Color::FromBytes(18, 12, 8), Color::FromBytes(120, 70, 30)));
    uf::RectOf(back->gameObject())->Stretch();
    back->raycastTarget = true;
    engine::Text* title = look::Label(t, "Loading", "LOADING", 64, look::kGold);
    uf::RectOf(title->gameObject())->Place({0.5f, 0.5f}, {0, 40}, {600, 90});
    engine::UiImage* track =
        uf::CreateImage(t, "RingTrack", Color(1, 1, 1, 0.15f), engine::ui_sprites::Ring(0.22f));
    uf::RectOf(track->gameObject())->Place({0.5f, 0.5f}, {0, -80}, {110, 110});
    engine::UiImage* ring =
        uf::CreateImage(t, "Ring", look::kGold, engine::ui_sprites::Ring(0.22f));
    ring->type = engine::UiImage::Type::Filled;
    // Only a partial arc shows the turning; a full ring would look the same at every angle. It
    // shares the track's place and size, so the two line up.
    ring->fillAmount = 0.3f;
    uf::RectOf(ring->gameObject())->Place({0.5f, 0.5f}, {0, -80}, {110, 110});
    // The counter is read before it is raised, so the first panel shows tip 0.
    engine::Text* tip = look::Label(t, "Tip", Tip(g_loads++), 26, Color(1, 1, 1, 0.85f));
    uf::RectOf(tip->gameObject())->Place({0.5f, 0}, {0, 60}, {1100, 50});
    auto* panel = root->AddComponent<LoadingPanel>();
    panel->ring = ring->transform();
    return root;
}

}  // namespace game
