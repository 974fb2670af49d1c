// The complete screen's template: stars across the top, the cash breakdown, double cash, and
// home / restart / next at the bottom, popping in as the run's figures count up.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/audio/sound_source.h"
#include "game/content/dependencies_manager_gameplay.h"
#include "game/content/download_panels.h"
#include "game/level/complete_stats.h"
#include "game/level/screen_look.h"
#include "game/multiplayer/multiplayer_complete_stats.h"
#include "game/services/bs_share_time_checker.h"

namespace game {

namespace {

namespace uf = engine::ui_factory;
using engine::Color;
using engine::UiIcon;
using engine::Vector2;
using engine::Vector3;

// "entry": the panel pops in, then the stars land one by one; "completeAnimation": the end pose.
std::shared_ptr<const engine::AnimatorController> EntryController() {
    // Built on the first call and kept for the rest of the run; each later screen gets the same
    // pointer. That sharing is fine because the controller is handed out as const.
    static const std::shared_ptr<const engine::AnimatorController> c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>("CompleteScreen");
        auto entry = std::make_shared<engine::AnimationClip>("entry", engine::WrapMode::Once);
        // The empty path is the object that carries the Animator, which is the panel itself. It
        // grows past full size to 1.05 at 0.25 s and settles at 1 by 0.35 s, before the first star
        // starts.
        entry->SetLocalScale("", {{0, Vector3(0.2f, 0.2f, 1)},
                                  {0.25f, Vector3(1.05f, 1.05f, 1)},
                                  {0.35f, Vector3(1, 1, 1)}});
        // One key per path is enough here: this clip has no motion, it just holds the scales that
        // "entry" ends on, so passing from the end of one to the other shows no jump.
        auto done =
            std::make_shared<engine::AnimationClip>("completeAnimation", engine::WrapMode::Once);
        done->SetLocalScale("", {{0, Vector3(1, 1, 1)}});
        for (int i = 0; i < 3; ++i) {
            // The path is resolved by object name below the panel, so it must match what Build()
            // creates: "Result", "Stars", "Star1" to "Star3" and "Lit". Renaming one of them there
            // leaves its star without animation.
            const std::string star = "Result/Stars/Star" + std::to_string(i + 1) + "/Lit";
            // Star i starts at 0.5, 0.8 and 1.1 s, and takes 0.3 s to land, so each one starts
            // just as the one before it has settled; the last is done at 1.4 s. The two zero keys,
            // at 0 and at t, keep a star invisible until its turn.
            const float t = 0.5f + 0.3f * static_cast<float>(i);
            entry->SetLocalScale(star, {{0, Vector3(0, 0, 1)},
                                        {t, Vector3(0, 0, 1)},
                                        {t + 0.15f, Vector3(1.4f, 1.4f, 1)},
                                        {t + 0.3f, Vector3(1, 1, 1)}});
            done->SetLocalScale(star, {{0, Vector3(1, 1, 1)}});
        }
        ctl->AddState("entry", entry);
        ctl->AddState("completeAnimation", done);
        ctl->AddTransition("entry", "completeAnimation").ExitTime(1);
        return ctl;
    }();
    return c;
}

}  // namespace

// Creates the object tree from the back to the front, storing each part the screen needs later in
// the public fields of CompleteStats. The root stays inactive until the last step and is active
// when it is returned.
engine::GameObject* CompleteStats::Build() {
    engine::Canvas* canvas = uf::CreateCanvas("CompletePanel", 30);
    engine::GameObject* root = canvas->gameObject();
    root->SetActive(false);  // wired first, then woken
    auto* screen = root->AddComponent<CompleteStats>();
    engine::Ref<CompleteStats> self(screen);
    // The listener outlives this function, so it copies the reference and the method pointer
    // instead of capturing locals by reference. The null check turns a tap into nothing once the
    // screen object is gone.
    auto bind = [&](engine::Button* b, void (CompleteStats::*action)()) {
        b->onClick.AddListener([self, action] {
            if (CompleteStats* s = self.get()) (s->*action)();
        });
    };

    // Tapping the veil jumps to the end of the entry animation.
    engine::UiImage* veil = look::Veil(root->transform(), Color(0, 0, 0, 0.6f));
    auto* skip = veil->gameObject()->AddComponent<engine::Button>();
    bind(skip, &CompleteStats::SkipAnimationComplete);

    engine::GameObject* panel =
        look::Panel(root->transform(), "Panel", "LEVEL COMPLETE", {820, 620}, look::kGreen);
    uf::RectOf(panel)->anchoredPosition = {0, 10};
    // The Animator sits on the panel and not on the root, so clip paths start here, and the veil,
    // the no-video notice and the download screen, all children of the root, keep their size
    // during the pop.
    auto* anim = panel->AddComponent<engine::Animator>(EntryController());
    screen->whatYouDidAnim = anim;
    engine::Transform* p = panel->transform();

    engine::GameObject* starsPanel = uf::CreateObject("Result", p);
    uf::RectOf(starsPanel)->Stretch();
    screen->starsPanel = starsPanel;
    // A sibling of "Result" that fills the same area. Both are handed to the screen, so that one
    // result or the other can be shown without moving anything inside them.
    engine::GameObject* mpPanel = uf::CreateObject("MultiplayerResult", p);
    uf::RectOf(mpPanel)->Stretch();
    screen->multiplayerPanel = mpPanel;
    MultiplayerCompleteStats::Build(mpPanel, screen);

    engine::GameObject* stars = uf::CreateObject("Stars", starsPanel->transform());
    uf::RectOf(stars)->Place({0.5f, 1}, {0, -96}, {420, 130});
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* slot =
            uf::CreateObject("Star" + std::to_string(i + 1), stars->transform());
        // The middle star is larger (124 against 100) and sits 18 higher than its neighbours; the
        // centres are at x = -135, 0 and 135.
        const float size = i == 1 ? 124.0f : 100.0f;
        uf::RectOf(slot)->Place({0.5f, 1},
                                {-135.0f + 135.0f * static_cast<float>(i), i == 1 ? 0.0f : -18.0f},
                                {size, size});
        // Two icons share the slot: the dim one is never animated or handed out, while "Lit" is
        // what the clips scale and what goes into totalCompleteStarsEnd. With "Lit" hidden or at
        // zero scale, the dim star is still seen.
        look::Icon(slot->transform(), "Empty", UiIcon::Star, Color(1, 1, 1, 0.18f), size);
        engine::UiImage* lit =
            look::Icon(slot->transform(), "Lit", UiIcon::Star, look::kGold, size);
        screen->totalCompleteStarsEnd[static_cast<std::size_t>(i)] = lit->gameObject();
    }

    engine::Text* episode =
        look::Label(starsPanel->transform(), "EpisodeNumber", "EPISODE BONUS : 1", 30, look::kGold);
    uf::RectOf(episode->gameObject())->Place({0.5f, 1}, {0, -236}, {700, 40});
    screen->Episode_No_Text = episode;

    // Each row names the CompleteStats field that receives its value text, so a row and its field
    // cannot drift apart. The order of the table is the order on screen.
    const struct {
        const char* name;
        const char* label;
        engine::Ref<engine::Text> CompleteStats::*text;
    } rows[] = {
        {"EpisodeBonus", "EPISODE BONUS", &CompleteStats::_current_episode_text},
        {"FlipBonus", "FLIP BONUS", &CompleteStats::_current_flips_text},
        {"AirBonus", "AIR TIME BONUS", &CompleteStats::_current_INAIR_text},
        {"ExtraBonus", "RIDER BONUS", &CompleteStats::_current_crash_text},
    };
    // Offsets count down from the top edge of the panel: the four rows land at -280, -316, -352
    // and -388, and y leaves the loop at -424. The rule and the total are placed from that value,
    // so a fifth row would push them down by 36.
    float y = -280;
    for (const auto& r : rows) {
        engine::Text* l =
            look::Label(starsPanel->transform(), std::string(r.name) + "Label", r.label, 26,
                        Color(1, 1, 1, 0.85f), engine::TextAnchor::MiddleLeft);
        uf::RectOf(l->gameObject())->Place({0.5f, 1}, {-130, y}, {440, 36});
        engine::Text* v = look::Label(starsPanel->transform(), r.name, "0", 28, Color::white(),
                                      engine::TextAnchor::MiddleRight);
        uf::RectOf(v->gameObject())->Place({0.5f, 1}, {200, y}, {220, 36});
        screen->*r.text = v;
        y -= 36;
    }
    engine::UiImage* rule = uf::CreateImage(starsPanel->transform(), "Rule", Color(1, 1, 1, 0.3f));
    uf::RectOf(rule->gameObject())->Place({0.5f, 1}, {35, y + 4}, {660, 3});
    engine::Text* totalLabel = look::Label(starsPanel->transform(), "TotalLabel", "TOTAL", 36,
                                           look::kGold, engine::TextAnchor::MiddleLeft);
    uf::RectOf(totalLabel->gameObject())->Place({0.5f, 1}, {-130, y - 12}, {440, 48});
    engine::Text* total = look::Label(starsPanel->transform(), "Total", "0", 40, look::kGold,
                                      engine::TextAnchor::MiddleRight);
    uf::RectOf(total->gameObject())->Place({0.5f, 1}, {200, y - 12}, {300, 48});
    screen->_current_total_text = total;

    // The buttons belong to the stars' result: the bet race's result has buttons of its own.
    engine::Transform* own = starsPanel->transform();
    // Double cash beside the total; its claimed mark takes its place.
    engine::Button* doubler =
        look::WideButton(own, "DoubleCash", "   x2 CASH", look::kOrange, {220, 90}, 30);
    // The bottom row is tight: Restart ends at x = -150, this button covers -120 to 100, and NEXT
    // starts at 110. Widening one of them means moving the others. The claimed label below uses
    // the same rectangle, so keep the two in step.
    uf::RectOf(doubler->gameObject())->Place({0.5f, 0}, {-10, 33}, {220, 90});
    // The spaces at the start of the button's caption leave room for this icon at its left edge.
    engine::UiImage* video =
        look::Icon(doubler->transform(), "Video", UiIcon::Play, Color::white(), 30);
    uf::RectOf(video->gameObject())->Place({0, 0.5f}, {18, 0}, {30, 30});
    bind(doubler, &CompleteStats::DoubleCashRewardedCallingFunc);
    screen->doubleButton = doubler;
    engine::Text* claimed = look::Label(own, "RewardClaimed", "REWARD CLAIMED!", 26, look::kGreen);
    claimed->wrap = true;  // two lines in the button's place, clear of NEXT
    uf::RectOf(claimed->gameObject())->Place({0.5f, 0}, {-10, 33}, {220, 90});
    claimed->gameObject()->SetActive(false);
    screen->rewardClaimedText = claimed->gameObject();

    struct Choice {
        const char* name;
        UiIcon icon;
        Color color;
        float x, size;
        void (CompleteStats::*action)();
    };
    const Choice choices[] = {
        {"Home", UiIcon::Home, look::kBlue, -330, 100, &CompleteStats::HomeFunction},
        {"Restart", UiIcon::Restart, look::kBlue, -200, 100, &CompleteStats::RestartFunction},
    };
    for (const Choice& c : choices) {
        engine::Button* b = look::IconButton(own, c.name, c.icon, c.color, c.size);
        uf::RectOf(b->gameObject())->Place({0.5f, 0}, {c.x, 28}, {c.size, c.size});
        bind(b, c.action);
    }
    engine::Button* next = look::WideButton(own, "Next", "NEXT  >", look::kGreen, {260, 100}, 40);
    uf::RectOf(next->gameObject())->Place({0.5f, 0}, {240, 28}, {260, 100});
    bind(next, &CompleteStats::NextLevelClickedFunction);

    // Share for cash, at the top right beside the stars: the button shares the game through
    // the browser and marks the time; coming back more than 5 s later pays the bonus.
    engine::GameObject* share = uf::CreateObject("Share", own);
    // Stretched over the result area so that the corner anchors of the button and its note refer
    // to the panel's corner and not to a small box of this object's own.
    uf::RectOf(share)->Stretch();
    auto* checker = share->AddComponent<BS_ShareTimeChecker>();
    engine::Button* shareButton = look::WideButton(share->transform(), "ShareButton", "SHARE +2000",
                                                   look::kBlue, {180, 64}, 26);
    uf::RectOf(shareButton->gameObject())->Place({1, 1}, {-22, -150}, {180, 64});
    engine::Ref<BS_ShareTimeChecker> shareSelf(checker);
    // The click is reported to the checker before the share page opens, so the time is already
    // marked when the player leaves the game. The page opens even if the checker is gone.
    shareButton->onClick.AddListener([shareSelf] {
        if (BS_ShareTimeChecker* c = shareSelf.get()) c->OnShareForCashClick();
        OpenSharePage();
    });
    // The note over the button, between the last star and the panel's edge: one line of it at
    // this size is wider than that gap, so it wraps, and its box is as tall as the font's lines.
    engine::Text* shared =
        look::Label(share->transform(), "SharePaid", "+2000 FOR SHARING!", 22, look::kGreen);
    shared->wrap = true;
    constexpr float kNoteWidth = 200;
    // Wrapping must be switched on before this measurement, which asks for the height at the
    // note's width. A measured 51.2 becomes 52, which puts the note's top at -98 and its bottom
    // edge at -150, the top of the button; 28 is the least height.
    const float noteHeight = std::max(28.0f, std::ceil(shared->PreferredSize(kNoteWidth).y));
    uf::RectOf(shared->gameObject())
        ->Place({1, 1}, {-12, -150 + noteHeight}, {kNoteWidth, noteHeight});
    shared->gameObject()->SetActive(false);
    checker->rewardNotice = shared->gameObject();

    engine::UiImage* notice = uf::CreatePanel(root->transform(), "NoVideo", look::kPanel, 16);
    uf::RectOf(notice->gameObject())->Place({0.5f, 0}, {0, 20}, {520, 70});
    uf::RectOf(look::Label(notice->transform(), "Text", "NO VIDEO AVAILABLE", 30, look::kRed)
                   ->gameObject())
        ->Stretch();
    notice->gameObject()->SetActive(false);
    screen->noVideoAvailable = notice->gameObject();

    // The next environment's download screen (opened only when its content is missing).
    DependenciesManagerGameplay* dm = BuildGameplayDownloadPanel(root->transform());
    // Two references to the same download screen: the panel object that gets shown, and the
    // component that runs it.
    screen->dependeciesManager = dm->downloadDependenciesPanel;
    screen->dependency = dm;

    auto* click = AddSoundSource(root, "click");
    screen->source = click;
    // Waking the root comes last because Awake and OnEnable may use the fields set above. New
    // parts have to be created and stored before this line.
    root->SetActive(true);
    return root;
}

}  // namespace game
