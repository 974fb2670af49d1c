// The bet race's result panel: the riders' names and coins on either side of the pot, the
// coins flying to the winner, home and rematch, and the two notices of the rematch.
#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/level/complete_stats.h"
#include "game/level/screen_look.h"
#include "game/multiplayer/find_multi_player.h"
#include "game/multiplayer/multiplayer_complete_stats.h"

namespace game {

namespace {

namespace uf = engine::ui_factory;
using engine::Color;
using engine::UiIcon;
using engine::Vector2;
using engine::Vector3;

// Columns are measured from the panel's centre line, so the player sits at -250 and the rival at
// +250.
constexpr float kSideX = 250;  // the riders' columns, either side of the pot
constexpr float kRowY = -300;  // the coins' row, from the panel's top
constexpr int kFlyingCoins = 6;
// The last coin lands at 1.85 s, so the count changes just after it. A change to kFlyingCoins or
// to the coin timing has to be matched here.
constexpr float kCountAt = 1.9f;  // seconds: the coins have landed
const Color kCoinGold = Color::FromBytes(255, 206, 60);

// Each coin hangs under a holder at the winner's purse, offset back to the pot; shrinking the
// holder from 1 to 0 carries the coin from the pot into the purse (a layout position does not
// animate, a scale does).
std::shared_ptr<const engine::AnimatorController> CoinsController() {
    // Built on the first call and shared by every panel after that; the clips address objects by
    // name, so they hold no reference to a particular panel.
    static const std::shared_ptr<const engine::AnimatorController> c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>("MultiplayerResult");
        // This state keeps both coin groups hidden.
        auto rest = std::make_shared<engine::AnimationClip>("Rest", engine::WrapMode::Once);
        rest->SetActive("ToPlayer", {{0, 0}});
        rest->SetActive("ToRival", {{0, 0}});
        ctl->AddState("Rest", rest);
        for (bool win : {true, false}) {
            // Clip and state carry the names that Start passes to Play, so the two constants tie
            // the animation to the outcome.
            auto clip = std::make_shared<engine::AnimationClip>(
                win ? MultiplayerCompleteStats::kWinAnimation
                    : MultiplayerCompleteStats::kLossAnimation,
                engine::WrapMode::Once);
            const std::string flying = win ? "ToPlayer" : "ToRival";
            clip->SetActive(flying, {{0, 1}});
            // The other side's group is switched off explicitly, so just one stream of coins is
            // visible in either clip.
            clip->SetActive(win ? "ToRival" : "ToPlayer", {{0, 0}});
            for (int i = 0; i < kFlyingCoins; ++i) {
                // Coins leave 0.16 s apart and take 0.55 s each: the first flies from 0.5 to 1.05
                // s, the sixth from 1.3 to 1.85 s. The repeated full-size key holds a coin at the
                // pot until its turn.
                const float t = 0.5f + 0.16f * static_cast<float>(i);
                // The path must match the objects made in Build, such as "ToPlayer/Coin1"; the
                // index in the name starts at 1.
                clip->SetLocalScale(
                    flying + "/Coin" + std::to_string(i + 1),
                    {{0, Vector3(1, 1, 1)}, {t, Vector3(1, 1, 1)}, {t + 0.55f, Vector3(0, 0, 1)}});
            }
            // The winner's coins give a little jump as the last coin lands.
            const std::string purse = win ? "PlayerCoins" : "RivalCoins";
            // The purse swells to 1.35 at 2.0 s and is back to normal at 2.2 s, so the new figure
            // appears during the jump.
            clip->SetLocalScale(purse, {{0, Vector3(1, 1, 1)},
                                        {kCountAt - 0.1f, Vector3(1, 1, 1)},
                                        {kCountAt + 0.1f, Vector3(1.35f, 1.35f, 1)},
                                        {kCountAt + 0.3f, Vector3(1, 1, 1)}});
            // The event carries the name under which Start registered CountCoins; without a match
            // the labels would keep the stakes.
            clip->AddEvent(kCountAt, MultiplayerCompleteStats::kCountCoinsEvent);
            // The clip lasts 2.3 s, which leaves room for the jump to finish.
            clip->SetLength(kCountAt + 0.4f);
            ctl->AddState(clip->name(), clip);
        }
        return ctl;
    }();
    return c;
}

engine::UiImage* Coin(engine::Transform* parent, const std::string& name, Vector2 pos, float size) {
    engine::UiImage* coin = uf::CreateImage(parent, name, kCoinGold, engine::ui_sprites::Circle());
    // Coins are decoration, so neither disc takes pointer hits from the buttons.
    coin->raycastTarget = false;
    uf::RectOf(coin->gameObject())->Place({0.5f, 0.5f}, pos, {size, size});
    engine::UiImage* rim = uf::CreateImage(coin->transform(), "Rim", Color::FromBytes(200, 140, 20),
                                           engine::ui_sprites::Circle());
    rim->raycastTarget = false;
    // The darker disc is inset by 18% of the size on each side: a 56-unit coin keeps a gold ring
    // of about 10 units.
    uf::RectOf(rim->gameObject())->Stretch(size * 0.18f, size * 0.18f, size * 0.18f, size * 0.18f);
    return coin;
}

// Anchors a label to the panel's top centre, so y is negative going down, and hands the label back
// so it can be stored in the same expression.
engine::Text* Place(engine::Text* t, Vector2 pos, Vector2 size) {
    uf::RectOf(t->gameObject())->Place({0.5f, 1}, pos, size);
    return t;
}

// A banner over the screen's title bar: the race's outcome.
engine::GameObject* Outcome(engine::Transform* panel, const std::string& name,
                            const std::string& text, Color accent) {
    engine::UiImage* bar = uf::CreatePanel(panel, name, accent, 22);
    // Spans the full width and the top 78 units. Both outcomes are built in this same place, and
    // Start shows one and hides the other.
    uf::RectOf(bar->gameObject())->SetAnchors({0, 1}, {1, 1}, {0, -78}, {0, 0});
    engine::Text* t = look::Label(bar->transform(), "Title", text, 44);
    uf::RectOf(t->gameObject())->Stretch(20, 0, 20, 0);
    return bar->gameObject();
}

// A notice over the result with its own close button; returns the object to show.
engine::GameObject* Notice(engine::Transform* parent, const std::string& name,
                           const std::string& title, const std::string& body, Color accent) {
    engine::GameObject* n = look::Panel(parent, name, title, {560, 300}, accent);
    engine::Text* text = look::Label(n->transform(), "Body", body, 28);
    text->wrap = true;
    uf::RectOf(text->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {500, 110});
    engine::Button* close =
        look::IconButton(n->transform(), "Close", UiIcon::Cross, look::kRed, 64);
    uf::RectOf(close->gameObject())->Place({1, 1}, {16, 16}, {64, 64});
    // The button is a child of the notice, so the plain pointer it captures refers to its own
    // ancestor.
    close->onClick.AddListener([n] { n->SetActive(false); });
    // Built hidden; the caller shows it through the returned object.
    n->SetActive(false);
    return n;
}

}  // namespace

// Creates the component, wires its fields and returns it. The labels, banners and animator have to
// be in place before Start runs, because Start fills the labels and plays the clip.
MultiplayerCompleteStats* MultiplayerCompleteStats::Build(engine::GameObject* panel,
                                                          CompleteStats* screen) {
    engine::Transform* p = panel->transform();
    auto* result = panel->AddComponent<MultiplayerCompleteStats>();
    result->completeStatsObject = screen;
    // The listeners keep this Ref and look it up at each press, so a press that finds the
    // component gone does nothing.
    engine::Ref<MultiplayerCompleteStats> self(result);

    result->winObjects = Outcome(p, "Won", "YOU WIN THE RACE!", look::kGreen);
    result->lossObjects = Outcome(p, "Lost", "YOUR RIVAL WINS", look::kRed);

    // Pointers to members let one loop fill the fields of both sides. The who text also builds the
    // object names that the clips look for, "PlayerCoins" and "ToPlayer" for instance, so a rename
    // has to be made in both places.
    struct Column {
        const char* who;
        const char* caption;
        float x;
        engine::Ref<engine::Text> MultiplayerCompleteStats::*name;
        engine::Ref<engine::Text> MultiplayerCompleteStats::*coins;
    };
    const Column columns[] = {
        {"Player", "YOU", -kSideX, &MultiplayerCompleteStats::playerName,
         &MultiplayerCompleteStats::playerCoinsAmount},
        {"Rival", "RIVAL", kSideX, &MultiplayerCompleteStats::aiName,
         &MultiplayerCompleteStats::aiCoinsAmount},
    };
    for (const Column& c : columns) {
        const std::string who = c.who;
        Place(look::Label(p, who + "Caption", c.caption, 26, Color(1, 1, 1, 0.7f)), {c.x, -120},
              {300, 34});
        // The name stays empty until Start writes it.
        result->*c.name = Place(look::Label(p, who + "Name", "", 36), {c.x, -160}, {320, 48});
        // Coin and amount share this parent, so scaling it in the clip makes both jump together.
        engine::GameObject* purse = uf::CreateObject(who + "Coins", p);
        uf::RectOf(purse)->Place({0.5f, 1}, {c.x, kRowY + 40}, {240, 80});
        Coin(purse->transform(), "Coin", {-70, 0}, 56);
        engine::Text* coins = look::Label(purse->transform(), "Amount", "0", 40, look::kGold,
                                          engine::TextAnchor::MiddleLeft);
        uf::RectOf(coins->gameObject())->Place({0.5f, 0.5f}, {40, 0}, {150, 56});
        // Start replaces the "0" with the stake, and CountCoins with the final figure.
        result->*c.coins = coins;
    }
    // The rival's flag under its name when the search found one online.
    if (std::shared_ptr<engine::Sprite> flag = findMultiPlayer::OpponentFlag()) {
        engine::UiImage* img = uf::CreateImage(p, "RivalFlag", Color::white(), flag);
        img->raycastTarget = false;
        uf::RectOf(img->gameObject())->Place({0.5f, 1}, {kSideX, -214}, {54, 36});
    }

    Place(look::Label(p, "PotCaption", "POT", 28, look::kGold), {0, kRowY + 86}, {200, 36});
    engine::GameObject* pot = uf::CreateObject("Pot", p);
    uf::RectOf(pot)->Place({0.5f, 1}, {0, kRowY + 40}, {200, 80});
    Coin(pot->transform(), "Coin", {0, 0}, 80);
    engine::Text* total = look::Label(pot->transform(), "Amount", "0", 34);
    // The amount hangs below the large coin; CountCoins sets it to 0 once the pot is empty.
    uf::RectOf(total->gameObject())->Place({0.5f, 0.5f}, {0, -62}, {200, 44});
    result->totalBetAmount = total;

    // The flying coins, one group per winner.
    for (const Column& c : columns) {
        engine::GameObject* group = uf::CreateObject(std::string("To") + c.who, p);
        // The group fills the panel, so its holders use the same coordinates as the purses.
        uf::RectOf(group)->Stretch();
        for (int i = 0; i < kFlyingCoins; ++i) {
            engine::GameObject* holder =
                uf::CreateObject("Coin" + std::to_string(i + 1), group->transform());
            // This is the place of the purse's own coin, 70 left of the column's centre: -320 for
            // the player and 180 for the rival. Moving the coin in the purse means changing this
            // too.
            const float purseX = c.x - 70;
            uf::RectOf(holder)->Place({0.5f, 1}, {purseX, kRowY}, {0, 0});
            // A fixed scatter instead of a random one: for i from 0 to 5 it gives -18, 0, 18, -9,
            // 9 and -18, so the coins form a small heap on the pot.
            const float jitter = static_cast<float>((i * 37) % 5 - 2) * 9.0f;
            // The offset undoes the holder's position: -320 + 320 puts the player's coins at the
            // pot's x of 0. As the holder shrinks, the offset shrinks with it and the coin slides
            // to the purse.
            Coin(holder->transform(), "Image", {-purseX + jitter, jitter * 0.6f}, 44);
        }
        // Hidden until the winning side's clip switches the group on.
        group->SetActive(false);
    }

    engine::Text* left =
        look::Label(p, "RivalLeft", "YOUR RIVAL HAS LEFT: NO REMATCH", 28, look::kRed);
    uf::RectOf(left->gameObject())->Place({0.5f, 0}, {0, 140}, {720, 40});
    // Rematch shows this line when Start's draw was 1, so the player learns of it on pressing the
    // button.
    left->gameObject()->SetActive(false);
    result->opponantLeftPanel = left->gameObject();

    engine::Button* home = look::IconButton(p, "Home", UiIcon::Home, look::kBlue, 100);
    uf::RectOf(home->gameObject())->Place({0.5f, 0}, {-200, 28}, {100, 100});
    home->onClick.AddListener([self] {
        if (MultiplayerCompleteStats* r = self.get()) r->HomeFunction();
    });
    engine::Button* rematch =
        look::WideButton(p, "Rematch", "REMATCH", look::kOrange, {300, 100}, 40);
    uf::RectOf(rematch->gameObject())->Place({0.5f, 0}, {90, 28}, {300, 100});
    rematch->onClick.AddListener([self] {
        if (MultiplayerCompleteStats* r = self.get()) r->RematchButtonClickced();
    });

    // Short of cash for a rematch: a free one for a video.
    engine::GameObject* shortOfCash = Notice(p, "NotEnoughCash", "NOT ENOUGH CASH",
                                             "Watch a video for a free rematch.", look::kOrange);
    engine::Button* free = look::WideButton(shortOfCash->transform(), "FreeRematch", "FREE REMATCH",
                                            look::kGreen, {300, 80}, 30);
    uf::RectOf(free->gameObject())->Place({0.5f, 0}, {0, 24}, {300, 80});
    engine::Ref<CompleteStats> owner(screen);
    // This goes straight to the complete screen and bypasses Rematch, so neither its cash check
    // nor its deduction applies.
    free->onClick.AddListener([owner] {
        if (CompleteStats* s = owner.get()) s->FreeRematch();
    });
    result->notEnoughCash = shortOfCash;

    // The animator sits on the panel itself because the clip paths, such as "ToRival/Coin1", start
    // from its direct children.
    engine::Animator* coins = panel->AddComponent<engine::Animator>(CoinsController());
    coins->keepAnimatorStateOnDisable = true;  // a screen shown again goes on where it was
    result->animMultiplayer = coins;
    return result;
}

}  // namespace game
