/*
 * Builds the free cash view under the given view's transform and returns the component that
 * receives its video requests. The requests component goes on `host`, while the ladder component
 * goes on the view's own object and is handed the buttons and marks of the four cards. Each card
 * is filled from kFreeCashLadder and its button sends the card's amount to the requests component;
 * the quick button goes to the same component by a separate call.
 */
#include "game/scenes/menu_free_cash.h"

#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/menus/new_menu_ads_manager.h"
#include "game/menus/new_rewarded_videos_manager_menu.h"
#include "game/menus/new_ui_manager_views.h"
#include "game/scenes/menu_art.h"
#include "game/scenes/menu_view_names.h"
#include "game/scenes/menu_widgets.h"

namespace game {

namespace {

// Hands back the pointer it was given, so it can wrap a label call in one expression; `t` must not
// be null.
engine::Text* Normal(engine::Text* t) {
    t->fontStyle = engine::FontStyle::Normal;
    return t;
}

// The offer's glow: the open step's card breathes while there is a step left to take.
engine::Animator* Glow(GameObject* row) {
    auto controller = std::make_shared<engine::AnimatorController>("free cash offer");
    auto clip = std::make_shared<engine::AnimationClip>("Glow", engine::WrapMode::Loop);
    // The first and last keys are equal, so the loop restarts without a jump: scale 1, 1.03 at 0.7
    // s, 1 again at 1.4 s.
    clip->SetLocalScale("", {{0, {1, 1, 1}}, {0.7f, {1.03f, 1.03f, 1}}, {1.4f, {1, 1, 1}}});
    controller->AddState("Glow", clip);
    return row->AddComponent<engine::Animator>(controller);
}

}  // namespace

NewMenuAdsManager* BuildFreeCashView(UIViews* view, GameObject* host, engine::AudioSource* click,
                                     UIViews* garageView, GameObject* notEnoughCash) {
    auto* ads = host->AddComponent<NewMenuAdsManager>();
    ads->source = click;
    ads->garageView = garageView;
    ads->notEnoughCash = notEnoughCash;

    Transform* t = view->transform();
    engine::UiImage* dim = uf::CreateImage(t, "Dim", Color(0.02f, 0.03f, 0.06f, 0.7f));
    uf::RectOf(dim->gameObject())->Stretch();
    mw::Heading(t, "FREE CASH");
    Normal(mw::Label(t, "Hint", "Watch the videos in order: every step pays more.", 28, {0.5f, 1},
                     {0, -200}, {1000, 44}));

    GameObject* row = uf::CreateObject("Ladder", t);
    uf::RectOf(row)->Place({0.5f, 0.5f}, {0, -50}, {1000, 300});
    auto* ladder = view->gameObject()->AddComponent<NewRewardedVideosManagerMenu>();
    // The animator sits on the row, the parent of the cards, so the four swell together and keep
    // their spacing in proportion.
    ladder->freeCashAnim = Glow(row);

    constexpr float kCard = 210, kGap = 26;
    // Centre of the first card when the group is centred on the row: -(840 + 78) / 2 + 105 = -354.
    // With a pitch of 236 the centres fall at -354, -118, 118 and 354.
    const float left = -(4 * kCard + 3 * kGap) / 2 + kCard / 2;
    // These tables let the loop fill the ladder's numbered fields by index; their order must
    // follow kFreeCashLadder, or a mark would belong to another step's amount.
    engine::Ref<Button>* buttons[4] = {&ladder->videoObjectDeal1, &ladder->videoObjectDeal2,
                                       &ladder->videoObjectDeal3, &ladder->videoObjectDeal4};
    engine::Ref<GameObject>* marks[4] = {&ladder->rewardTxt1, &ladder->rewardTxt2,
                                         &ladder->rewardTxt3, &ladder->rewardTxt4};
    for (int step = 0; step < 4; ++step) {
        const float x = left + static_cast<float>(step) * (kCard + kGap);
        engine::UiImage* card =
            uf::CreatePanel(row->transform(), "Step" + std::to_string(step + 1), pal::panel, 22);
        uf::RectOf(card->gameObject())->Place({0.5f, 0.5f}, {x, 0}, {kCard, 290});
        Transform* c = card->transform();
        mw::Label(c, "Step", "STEP " + std::to_string(step + 1), 28, {0.5f, 1}, {0, -30}, {200, 40},
                  pal::gold);
        engine::UiImage* coin = uf::CreateImage(c, "Coin", Color::white(), menu_art::Coin());
        coin->raycastTarget = false;
        coin->preserveAspect = true;
        uf::RectOf(coin->gameObject())->Place({0.5f, 0.5f}, {0, 34}, {64, 64});
        mw::Label(c, "Cash", std::to_string(kFreeCashLadder[step]), 44, {0.5f, 0.5f}, {0, -26},
                  {200, 56});
        Button* watch = mw::BigButton(c, "Watch", "WATCH", pal::green, {0.5f, 0}, {0, 18},
                                      {170, 64}, 28, engine::ui_sprites::Icon(UiIcon::Play));
        // Only the first step is open until the ladder lays itself out.
        watch->interactable = step == 0;
        // Copied into the click handler, so each button keeps its own amount. The amount is all
        // the request receives, not the step: the third card sends 2000.
        const int cash = kFreeCashLadder[step];
        mw::OnClick(watch, [ads, cash] { ads->RewardedVideoCallingFreeCashPanel(cash); });
        // The claimed mark covers the step's button.
        engine::UiImage* claimed =
            uf::CreatePanel(c, "Claimed", Color::FromBytes(30, 70, 44, 250), 14);
        // Larger than the 170 by 64 button beneath: it spans 12 to 88 from the card's bottom
        // against 18 to 82, so no edge of the button shows.
        uf::RectOf(claimed->gameObject())->Place({0.5f, 0}, {0, 12}, {190, 76});
        mw::Label(claimed->transform(), "Text", "CLAIMED", 28, {0.5f, 0.5f}, {0, 0}, {180, 44},
                  pal::green);
        claimed->gameObject()->SetActive(false);
        *buttons[step] = watch;
        *marks[step] = claimed->gameObject();
    }
    engine::Text* all = mw::Label(t, "AllClaimed", "ALL CLAIMED! THE LADDER OPENS AGAIN NEXT TIME",
                                  24, {0.5f, 0}, {0, 134}, {1100, 32}, pal::gold);
    // Starts hidden; the ladder gets the reference and with it the control over when it shows.
    all->gameObject()->SetActive(false);
    ladder->allRewardClaimed = all->gameObject();

    Button* quick = mw::BigButton(t, "QuickCash", "ONE VIDEO: +1000", pal::orange, {0.5f, 0},
                                  {0, 50}, {420, 84}, 32, engine::ui_sprites::Icon(UiIcon::Play));
    mw::OnClick(quick, [ads] { ads->FreeVideoRewarded(); });
    ads->freeCashRewardedButton = quick;

    Button* close =
        mw::IconButton(t, "Close", UiIcon::Cross, pal::red, {0.5f, 0.5f}, {560, 200}, 70);
    // No click handler is attached here. The button is handed to the view when that is a
    // BackButtonView; for another kind of view the cast gives null and the field is left alone.
    if (auto* back = dynamic_cast<BackButtonView*>(view)) back->_playButton = close;
    return ads;
}

}  // namespace game
