/*
 * Builds the menu's online race screens from code: the bet view with its stake buttons, a pop-up
 * for the player's name and country, and two search pop-ups of one design. Each builder creates
 * its widgets first and then hands pointers to them to a game behaviour, which does the work while
 * the menu runs. On a search panel the rival's name label is the shared state: the search
 * behaviour holds it as its searching text, and the spinner reads it to know whether to turn. The
 * stake labels follow the last selected mode and the current bet amount. The pop-ups are all left
 * inactive and stored on the level selection.
 */
#include "game/scenes/menu_multiplayer.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/texture2d.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/texture_painter.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/menus/level_selection_manager.h"
#include "game/menus/ui_views.h"
#include "game/multiplayer/countries.h"
#include "game/multiplayer/find_multi_player.h"
#include "game/multiplayer/get_player_info.h"
#include "game/multiplayer/multiplayer_coins_handler.h"
#include "game/progress/prefrences_manager.h"
#include "game/scenes/menu_art.h"
#include "game/scenes/menu_view_names.h"
#include "game/scenes/menu_widgets.h"

namespace game {

namespace {

// The value of lastSelectedMode that makes StakeLine show its labels; it has to stay equal to the
// number stored for the online bet mode.
constexpr int kBetRace = 4;

// Returns its argument so that it can wrap a mw::Label call in place; the pointer is used
// unchecked and must not be null.
engine::Text* Normal(engine::Text* t) {
    t->fontStyle = engine::FontStyle::Normal;
    return t;
}

// The picture takes no raycasts, so one laid on a button, like the coin on a bet card, leaves the
// press to that button. The sprite may be null: the flags start that way and get theirs later.
engine::UiImage* Picture(Transform* parent, const std::string& name,
                         std::shared_ptr<engine::Sprite> sprite, Vector2 pos, Vector2 size) {
    engine::UiImage* img = uf::CreateImage(parent, name, Color::white(), std::move(sprite));
    img->raycastTarget = false;
    img->preserveAspect = true;
    uf::RectOf(img->gameObject())->Place({0.5f, 0.5f}, pos, size);
    return img;
}

// A rider's portrait: a helmet in the rider's colours on a round badge. Looks 0-4 are rivals,
// 5 the unknown rival of the search, 6 the player. Made once per look.
constexpr int kPlayerLook = 6;
// `look` must be 0 to 6, since at() throws on anything else. The first call for a look paints it
// and later calls return the same sprite, so both search panels share their pictures and a change
// to one would show in each place that uses it.
std::shared_ptr<engine::Sprite> RivalPicture(int look) {
    const std::array<Color, 7> shells = {pal::red,    pal::blue, pal::green,
                                         pal::purple, pal::gold, Color::FromBytes(70, 74, 86),
                                         pal::orange};
    // Being static, the cache keeps its sprites alive after the menu's own objects are gone, so
    // rebuilding the menu paints nothing again.
    static std::array<std::shared_ptr<engine::Sprite>, 7> made;
    std::shared_ptr<engine::Sprite>& s = made.at(static_cast<std::size_t>(look));
    if (s) return s;
    auto tex = std::make_shared<engine::Texture2D>(128, 128, Color::clear());
    // Shapes cover what was painted before them, so the order runs from back to front: badge, rim,
    // shell, stripe, visor.
    engine::TexturePainter p(*tex);
    p.FillCircle({64, 64}, 62, Color::FromBytes(34, 40, 56));
    const Color shell = shells.at(static_cast<std::size_t>(look));
    // The rim is the shell colour at 70 percent brightness: look 5, with bytes 70, 74, 86, gets
    // roughly 49, 52, 60.
    p.StrokeCircle({64, 64}, 60, 4, shell * Color(0.7f, 0.7f, 0.7f, 1));
    p.FillCircle({60, 70}, 38, shell);
    p.FillRect({24, 34, 74, 34}, shell);
    p.FillPolygon({{78, 80}, {114, 70}, {110, 60}, {78, 62}}, shell);
    // A stripe over the crown and the dark visor.
    p.FillArc({60, 70}, 28, 34, 60, 160, Color(1, 1, 1, 0.85f));
    p.FillRoundedRect({64, 42, 34, 20}, 8, Color::FromBytes(20, 24, 34));
    // Apply has to follow the last paint call and come before the next statement, which moves
    // `tex` away and leaves it empty.
    tex->Apply();
    s = engine::Sprite::Create(std::move(tex), "rival " + std::to_string(look));
    return s;
}

// Turns while the rival is still being searched for.
class SearchSpinner : public engine::Behaviour {
  public:
    // The rival's name label, set by BuildSearchPanel; without it the spinner counts as not busy.
    engine::Ref<engine::Text> searching;
    void Update() override {
        const engine::Text* t = searching.get();
        // rfind with position 0 tests the start of the text only, so "SEARCHING..." counts as
        // busy, while a rival's name or the empty label the panel starts with does not. The match
        // is case-sensitive, so the wording of the search text matters here.
        const bool busy = t && t->text().rfind("SEARCHING", 0) == 0;
        // The ring is expected as the first child. It is switched in place of this object, which
        // has to stay active to keep getting updates.
        engine::GameObject* ring = gameObject()->transform()->childCount() > 0
                                       ? gameObject()->transform()->children()[0]->gameObject()
                                       : nullptr;
        if (ring && ring->activeSelf() != busy) ring->SetActive(busy);
        // Scaling by the frame time keeps the speed equal at any frame rate, and unscaled time
        // keeps the ring turning even when the game's time scale is zero.
        if (busy && ring)
            ring->transform()->Rotate({0, 0, -240 * engine::Time::unscaledDeltaTime()});
    }
};

// The stake line of a search panel: shown in the online bet mode only.
class StakeLine : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> stake, pot;
    void Update() override {
        // The mode is read on each update, so the labels follow a change of mode without being
        // told of it.
        const bool betRace = PrefrencesManager::Shared().lastSelectedMode == kBetRace;
        for (const auto& t : {stake, pot})
            if (engine::Text* text = t.get(); text && text->gameObject()->activeSelf() != betRace)
                text->gameObject()->SetActive(betRace);
        // The texts are rebuilt only when the amount differs from the one last written. A bet of
        // 2500 gives "STAKE 2500" and "WINNER TAKES 5000", as the pot is both riders' stakes.
        if (!betRace || shown_ == findMultiPlayer::betAmount) return;
        shown_ = findMultiPlayer::betAmount;
        if (engine::Text* t = stake.get()) t->SetText("STAKE " + std::to_string(shown_));
        if (engine::Text* t = pot.get()) t->SetText("WINNER TAKES " + std::to_string(2 * shown_));
    }

  private:
    // No real stake is -1, so the first update in the bet mode always writes the texts, even for
    // an amount of 0.
    int shown_ = -1;
};

// One side of a search panel: a picture, a name, a flag and its country.
struct Side {
    engine::UiImage* picture;
    engine::Text* name;
    engine::UiImage* flag;
    engine::Text* country;
    // Parent of `flag` and `country`, whose positions are offsets from it: for the player's side
    // at x -270 the flag lies at -350 and the country at -208.
    GameObject* flagGroup;
};

// `x` is the centre of the side's column and `who` prefixes the object names, which keeps the two
// sides of a panel apart. The name, flag and country start empty and the picture starts as the
// unknown rival; the caller wires them to the search.
Side BuildSide(Transform* panel, const std::string& who, float x, const std::string& caption,
               Color captionColor) {
    Side s{};
    mw::Label(panel, who + "Caption", caption, 26, {0.5f, 0.5f}, {x, 150}, {300, 36}, captionColor);
    s.picture = Picture(panel, who + "Picture", RivalPicture(5), {x, 50}, {150, 150});
    s.name = mw::Label(panel, who + "Name", "", 34, {0.5f, 0.5f}, {x, -54}, {330, 48});
    s.flagGroup = uf::CreateObject(who + "FlagGroup", panel);
    uf::RectOf(s.flagGroup)->Place({0.5f, 0.5f}, {x, -116}, {330, 60});
    s.flag = Picture(s.flagGroup->transform(), "Flag", nullptr, {-80, 0}, {75, 50});
    s.country = mw::Label(s.flagGroup->transform(), "Country", "", 26, {0.5f, 0.5f}, {62, 0},
                          {190, 40}, Color(1, 1, 1, 0.85f));
    s.country->alignment = engine::TextAnchor::MiddleLeft;
    return s;
}

// Returns the pop-up inactive. The two panels differ only in name and in `holdsBikePicture`.
GameObject* BuildSearchPanel(Transform* root, const std::string& name,
                             LevelSelectionManager* levels, bool holdsBikePicture) {
    Transform* panel = nullptr;
    GameObject* pop = mw::PopUp(root, name, {940, 500}, &panel);
    pop->SetActive(false);  // a search starts each time the panel is shown
    mw::Label(panel, "Title", "FINDING A RIVAL", 40, {0.5f, 1}, {0, -44}, {700, 56}, pal::gold);

    Side me = BuildSide(panel, "Player", -270, "YOU", pal::green);
    Side rival = BuildSide(panel, "Rival", 270, "RIVAL", pal::red);
    // The level selection has room for one such image, so only one panel may pass true; a second
    // would overwrite the first.
    if (holdsBikePicture) levels->bikeImageOnMultiPlayerPanel = me.picture;
    // BuildSide gave both sides the unknown look, which is right for the rival only.
    me.picture->sprite = RivalPicture(kPlayerLook);

    // The spinning ring around the rival's picture while the search runs.
    GameObject* spinner = uf::CreateObject("Spinner", panel);
    // Centred on the rival's picture, so the two positions must change together. At 190 against
    // the picture's 150 it stands out by 20 on each side.
    uf::RectOf(spinner)->Place({0.5f, 0.5f}, {270, 50}, {190, 190});
    engine::UiImage* ring = uf::CreateImage(spinner->transform(), "Ring", pal::gold,
                                            engine::ui_sprites::Icon(UiIcon::Restart));
    ring->raycastTarget = false;
    uf::RectOf(ring->gameObject())->Stretch();

    mw::Label(panel, "Versus", "VS", 72, {0.5f, 0.5f}, {0, 40}, {160, 90}, pal::orange);
    // These amounts are placeholders: StakeLine replaces them in the bet mode and hides both
    // labels in the others.
    engine::Text* stake =
        mw::Label(panel, "Stake", "STAKE 1000", 28, {0.5f, 0.5f}, {0, -40}, {220, 40}, pal::gold);
    engine::Text* pot = Normal(mw::Label(panel, "Pot", "WINNER TAKES 2000", 22, {0.5f, 0.5f},
                                         {0, -76}, {220, 32}, Color(1, 1, 1, 0.8f)));
    // Sits on the panel and not on the labels, because it switches the labels off and must go on
    // running to bring them back.
    auto* stakeLine = panel->gameObject()->AddComponent<StakeLine>();
    stakeLine->stake = stake;
    stakeLine->pot = pot;

    engine::Text* offline =
        mw::Label(panel, "NoConnection", "NO INTERNET CONNECTION: YOU RACE THE CPU", 26, {0.5f, 0},
                  {0, 36}, {860, 40}, pal::red);
    offline->gameObject()->SetActive(false);

    auto* search = pop->AddComponent<findMultiPlayer>();
    search->UseCountryTable();
    // The same label serves as the search text and as the place of the rival's name, and the
    // spinner below watches it too.
    search->searchingTxt = rival.name;
    search->playerNameTxt = me.name;
    search->flagImgOpponent = rival.flag;
    search->countryNameTxtOpponent = rival.country;
    search->flagImgPlayer = me.flag;
    search->countryNameTxtPlayer = me.country;
    search->noConnectivity = offline->gameObject();
    search->blackPlayer = rival.picture;
    search->selectedPlayer = RivalPicture(0);
    // Only looks 0 to 4 are offered as rivals; 5 stands for the unknown one and 6 for the player.
    for (int look = 0; look < 5; ++look)
        search->multiplayerBikes.push_back(RivalPicture(look));
    spinner->AddComponent<SearchSpinner>()->searching = rival.name;
    return pop;
}

// Returns the pop-up inactive, with the field, the country list and the alert handed to
// getPlayerInfo, whose continueBtn handles the press of CONTINUE.
GameObject* BuildDetailsPanel(Transform* root) {
    Transform* panel = nullptr;
    GameObject* pop = mw::PopUp(root, "NameEntry", {780, 500}, &panel);
    pop->SetActive(false);
    mw::Label(panel, "Title", "YOUR RIDER NAME", 40, {0.5f, 1}, {0, -44}, {700, 56}, pal::gold);
    Normal(mw::Label(panel, "Body", "Rivals see you by this name and flag.", 26, {0.5f, 1},
                     {0, -96}, {700, 36}));

    engine::InputField* field = uf::CreateInputField(panel, "Name", "TYPE YOUR NAME");
    uf::RectOf(field->gameObject())->Place({0.5f, 0.5f}, {0, 50}, {560, 70});
    // The typed text and the placeholder get one size so that the field looks the same before and
    // after typing. A missing child is skipped, but one that exists must carry a Text.
    for (const char* child : {"Text", "Placeholder"})
        if (Transform* t = field->transform()->Find(child))
            t->gameObject()->GetComponent<engine::Text>()->fontSize = 32;

    engine::Dropdown* list = uf::CreateDropdown(panel, "Country");
    uf::RectOf(list->gameObject())->Place({0.5f, 0.5f}, {0, -40}, {560, 70});
    std::vector<engine::DropdownOption> options;
    // Options are added in table order, so option i is country i; an extra entry at the front
    // would shift every country by one.
    for (int i = 0; i < countries::kCount; ++i)
        options.push_back({countries::Name(i), countries::CountryFlag(i)});
    list->AddOptions(options);
    list->style.itemHeight = 44;
    list->style.fontSize = 26;
    if (engine::Text* caption = list->captionText.get()) caption->fontSize = 30;

    engine::Text* alert = mw::Label(panel, "NameAlert", "PLEASE ENTER YOUR NAME", 26, {0.5f, 0.5f},
                                    {0, -104}, {560, 36}, pal::red);
    alert->gameObject()->SetActive(false);

    Button* go = mw::BigButton(panel, "Continue", "CONTINUE", pal::green, {0.5f, 0}, {0, 36},
                               {300, 90}, 38, engine::ui_sprites::Icon(UiIcon::Play));
    auto* info = pop->AddComponent<getPlayerInfo>();
    info->name = field;
    info->country = list;
    info->nameErrorAlert = alert->gameObject();
    // The click holds a Ref and looks the component up at each press, so a press does nothing once
    // the component is gone.
    engine::Ref<getPlayerInfo> self(info);
    mw::OnClick(go, [self] {
        if (getPlayerInfo* i = self.get()) i->continueBtn();
    });
    return pop;
}

}  // namespace

// The handler is added to the view's own object, above the buttons that call it, and is returned
// so that the caller can finish wiring it.
MultiplayerCoinsHandler* BuildBetView(UIViews* view, LevelSelectionManager* levels) {
    Transform* t = view->transform();
    engine::UiImage* dim = uf::CreateImage(t, "Dim", Color(0.02f, 0.03f, 0.06f, 0.8f));
    uf::RectOf(dim->gameObject())->Stretch();
    mw::Heading(t, "ONLINE BET");
    Normal(mw::Label(t, "Hint",
                     "Stake your cash on one race against a rival. Win it and take both stakes.",
                     26, {0.5f, 1}, {0, -200}, {1100, 40}));
    auto* handler = view->gameObject()->AddComponent<MultiplayerCoinsHandler>();
    handler->levelSelectionObject = levels;

    constexpr float kCard = 230, kGap = 30;
    // Centre of the first card in a row centred on 0. The row is 4 * 230 + 3 * 30 = 1010 wide, so
    // the centres are -390, -130, 130 and 390. The 4 here and in the loop must match the lengths
    // of kBetStakes and `colors`.
    const float left = -(4 * kCard + 3 * kGap) / 2 + kCard / 2;
    const Color colors[] = {pal::green, pal::blue, pal::purple, pal::red};
    for (int i = 0; i < 4; ++i) {
        const int stake = kBetStakes[i];
        const float x = left + static_cast<float>(i) * (kCard + kGap);
        // The button's own caption stays empty because the coin and two labels are laid on it as
        // children.
        Button* b = mw::BigButton(t, "Bet" + std::to_string(stake), "", colors[i], {0.5f, 0.5f},
                                  {x, -60}, {kCard, 300});
        Transform* c = b->transform();
        Picture(c, "Coin", menu_art::Coin(), {0, 70}, {80, 80});
        mw::Label(c, "Stake", std::to_string(stake), 52, {0.5f, 0.5f}, {0, -10}, {210, 64});
        mw::Label(c, "Win", "WIN " + std::to_string(2 * stake), 28, {0.5f, 0.5f}, {0, -70},
                  {210, 40}, pal::gold);
        // `stake` is captured by value, so each button passes its own amount. CheckforCoins gets
        // the single stake, not the doubled sum shown on the card.
        mw::OnClick(b, [handler, stake] { handler->CheckforCoins(stake); });
    }
    return handler;
}

// `levels` is dereferenced and must not be null. The first search panel is the one that supplies
// the bike picture.
void BuildMultiplayerPanels(Transform* root, LevelSelectionManager* levels) {
    levels->multiplayerOnceTimerPanel = BuildDetailsPanel(root);
    levels->multiplayerSearchingPanel = BuildSearchPanel(root, "Searching", levels, true);
    levels->onlineBetSystemPanel = BuildSearchPanel(root, "BetSearch", levels, false);
}

}  // namespace game
