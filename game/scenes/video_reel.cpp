/*
 * Draws the full-screen reel of a playing video as a canvas of its own, animated by one component.
 * InstallVideoReel registers OpenReel, which builds the canvas and its widgets, adds the
 * component, hands it references to them and makes the pictures and countdown texts in advance.
 * From then on Animate turns the elapsed time into a fraction of the video and derives the place,
 * the bikes' positions, the progress bar and the countdown from it. Place and countdown are
 * redrawn only when they differ from the remembered shownScene_ and shownCountdown_.
 */
#include "game/scenes/video_reel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/scenes/menu_art.h"
#include "game/scenes/menu_widgets.h"
#include "game/services/video_reel_screen.h"

namespace game {
namespace {

namespace uf = engine::ui_factory;
namespace mw = menu_widgets;
namespace pal = menu_widgets::palette;
using engine::Color;
using engine::Vector2;

// The video is cut into this many equal parts. Names, taglines and backdrops share one index, so a
// new place needs an entry in each.
constexpr int kPlaces = 4;
constexpr const char* kPlaceNames[kPlaces] = {"DESERT DUNES", "LAVA RUN", "ATLANTIC SNOW",
                                              "NIGHT CITY"};
// Short enough to be set without an allocation while the video plays (15 characters at most).
constexpr const char* kTaglines[kPlaces] = {"FLIP THE DUNES", "OUTRUN THE FIRE", "AIR ON THE ICE",
                                            "RACE THE ROOFS"};
// Sizes countdownTexts and bounds the index into it. A 45 s video therefore reads 30 until fewer
// seconds than that are left.
constexpr int kMaxCountdown = 30;
// The canvas sits over every screen of the game.
constexpr int kSortingOrder = 1000;

class VideoReel final : public VideoReelScreen {
  public:
    engine::Ref<engine::UiImage> backdrop;
    engine::Ref<engine::RectTransform> bike, rival;
    engine::Ref<engine::Text> place, tagline, countdown;
    engine::Ref<engine::UiImage> bar;
    engine::Ref<engine::GameObject> closeButton;

    // Every picture and text the reel shows, made when it opens, so a playing frame only
    // points at them.
    std::array<std::shared_ptr<engine::Sprite>, kPlaces> places;
    std::array<std::string, kMaxCountdown + 1> countdownTexts;

  protected:
    void Animate() override {
        // The floor of 0.01 s keeps the division below valid when the length is zero.
        const float length = std::max(seconds, 0.01f);
        const float t = std::clamp(elapsed() / length, 0.0f, 1.0f);
        // A 20 s video at 7 s has t = 0.35 and t * 4 = 1.4, which is place 1 with local 0.4. At t
        // = 1 the product is 4, so the min holds the last index, 3, and local ends at 1.
        const int scene = std::min(kPlaces - 1, static_cast<int>(t * kPlaces));
        // Where the ride is within this place's part of the video, 0..1.
        const float local = t * kPlaces - static_cast<float>(scene);
        if (scene != shownScene_) ShowPlace(scene);
        if (engine::RectTransform* b = bike.get()) Ride(*b, local, 0);
        // The rival runs 0.16 of a part late, so it has only reached x = 557.6 when the place
        // changes and both start again from the left.
        if (engine::RectTransform* r = rival.get()) Ride(*r, local, 0.16f);
        if (engine::UiImage* fill = bar.get()) fill->fillAmount = t;
        // Rounding up makes 12.7 s left read 13, and 0 appears only once the whole length has
        // passed.
        const int left =
            std::clamp(static_cast<int>(std::ceil(length - elapsed())), 0, kMaxCountdown);
        if (left != shownCountdown_) {
            shownCountdown_ = left;
            if (engine::Text* c = countdown.get()) c->SetText(countdownTexts[left]);
        }
        if (engine::GameObject* close = closeButton.get())
            if (close->activeSelf() != closable()) close->SetActive(closable());
    }

  private:
    // Indexes three arrays without a check, so scene must lie in 0..kPlaces - 1; the clamps in
    // Animate see to that.
    void ShowPlace(int scene) {
        shownScene_ = scene;
        if (engine::UiImage* b = backdrop.get())
            b->sprite = places[static_cast<std::size_t>(scene)];
        if (engine::Text* p = place.get()) p->SetText(kPlaceNames[scene]);
        if (engine::Text* l = tagline.get()) l->SetText(kTaglines[scene]);
    }
    // A bike crossing the screen: along the ground, up a jump in the middle with a back flip
    // in the air, down and on. `behind` delays it (the rival follows).
    static void Ride(engine::RectTransform& r, float local, float behind) {
        const float u = std::clamp(local - behind, 0.0f, 1.0f);
        const float x = -820 + 1640 * u;
        float y = -170, angle = 0;
        constexpr float kJumpFrom = 0.35f, kJumpTo = 0.7f;
        if (u > kJumpFrom && u < kJumpTo) {
            // The term 4 * a * (1 - a) is 0 at both ends of the jump and 1 in its middle, so y
            // climbs from -170 to 60 at u = 0.525 and comes back to -170. The turn ends at 360
            // degrees, which looks the same as the 0 used on the ground, so landing shows no jerk.
            const float a = (u - kJumpFrom) / (kJumpTo - kJumpFrom);
            y += 230 * 4 * a * (1 - a);  // the top of the jump stays below the captions
            angle = 360 * a;
        }
        r.anchoredPosition = {x, y};
        r.transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, angle));
    }

    // Neither -1 matches a real place or number of seconds, so the first Animate fills in both.
    int shownScene_ = -1;
    int shownCountdown_ = -1;
};

engine::Text* Caption(engine::Transform* parent, const char* name, int size, Vector2 anchor,
                      Vector2 pos, Vector2 box, Color color) {
    engine::Text* t = mw::Label(parent, name, "", size, anchor, pos, box, color);
    t->raycastTarget = false;
    return t;
}

VideoReelScreen* OpenReel() {
    engine::Canvas* canvas = uf::CreateCanvas("VideoReel", kSortingOrder);
    engine::Transform* root = canvas->transform();
    // Black behind the picture, and it takes every touch: nothing under the video is pressed.
    engine::UiImage* black = uf::CreateImage(root, "Black", Color::black());
    uf::RectOf(black->gameObject())->Stretch();
    // The widgets are made from back to front. Those above the black image, apart from the close
    // button, switch raycastTarget off so that touches reach the black.
    engine::UiImage* backdrop = uf::CreateImage(root, "Scenery", Color::white());
    backdrop->raycastTarget = false;
    uf::RectOf(backdrop->gameObject())->Stretch();
    engine::UiImage* road = uf::CreateImage(root, "Road", Color::FromBytes(30, 26, 24, 230));
    road->raycastTarget = false;
    uf::RectOf(road->gameObject())->SetAnchors({0, 0}, {1, 0}, {0, 0}, {0, 150});

    auto bikeImage = [&](const char* name, Color color) {
        engine::UiImage* img = uf::CreateImage(root, name, color, menu_art::BikeMark());
        img->raycastTarget = false;
        img->preserveAspect = true;
        engine::RectTransform* r = uf::RectOf(img->gameObject());
        // The same point Ride gives for u = 0, so the first animated frame does not make the bikes
        // jump.
        r->Place({0.5f, 0.5f}, {-820, -170}, {220, 140});
        return r;
    };
    engine::RectTransform* rival = bikeImage("Rival", pal::blue);
    engine::RectTransform* bike = bikeImage("Bike", pal::orange);

    engine::Text* title =
        Caption(root, "Title", 64, {0.5f, 1}, {0, -70}, {1100, 80}, Color::white());
    title->SetText("STUNT BIKE");
    engine::Text* place = Caption(root, "Place", 44, {0.5f, 1}, {0, -140}, {1100, 60}, pal::gold);
    engine::Text* tagline =
        Caption(root, "Tagline", 30, {0.5f, 1}, {0, -192}, {1100, 44}, Color::white());
    tagline->fontStyle = engine::FontStyle::Normal;

    engine::UiImage* badge = uf::CreatePanel(root, "Badge", Color(0, 0, 0, 0.55f), 10);
    badge->raycastTarget = false;
    uf::RectOf(badge->gameObject())->Place({0, 1}, {24, -24}, {300, 54});
    engine::Text* countdown = Caption(badge->transform(), "Countdown", 26, {0.5f, 0.5f}, {0, 0},
                                      {290, 50}, Color::white());

    engine::UiImage* track = uf::CreatePanel(root, "Progress", Color(1, 1, 1, 0.22f), 8);
    track->raycastTarget = false;
    // Anchored to both bottom corners: the track keeps 40 units from each side and is 16 high,
    // from 34 to 50.
    uf::RectOf(track->gameObject())->SetAnchors({0, 0}, {1, 0}, {40, 34}, {-40, 50});
    engine::UiImage* fill = uf::CreatePanel(track->transform(), "Fill", pal::gold, 8);
    fill->type = engine::UiImage::Type::Filled;
    fill->fillMethod = engine::UiImage::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    uf::RectOf(fill->gameObject())->Stretch();

    engine::Button* close = mw::IconButton(root, "CloseVideo", engine::UiIcon::Cross,
                                           Color(0, 0, 0, 0.6f), {1, 1}, {-24, -24}, 72);

    auto* reel = canvas->gameObject()->AddComponent<VideoReel>();
    reel->backdrop = backdrop;
    reel->bike = bike;
    reel->rival = rival;
    reel->place = place;
    reel->tagline = tagline;
    reel->countdown = countdown;
    reel->bar = fill;
    reel->closeButton = close->gameObject();
    for (int p = 0; p < kPlaces; ++p)
        reel->places[static_cast<std::size_t>(p)] = menu_art::EnvironmentBackdrop(p);
    reel->countdownTexts[0] = "REWARD EARNED";
    for (int s = 1; s <= kMaxCountdown; ++s)
        reel->countdownTexts[s] = "REWARD IN " + std::to_string(s) + " S";
    // The click handler holds a Ref instead of the raw pointer and asks it at each press, so a
    // press does nothing once the reel is gone.
    engine::Ref<VideoReel> self(reel);
    mw::OnClick(close, [self] {
        if (VideoReel* r = self.get()) r->Close();
    });
    return reel;
}

}  // namespace

void InstallVideoReel() {
    VideoReelScreen::SetOpener(&OpenReel);
}

}  // namespace game
