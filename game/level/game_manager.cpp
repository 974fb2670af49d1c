/*
 * Keeps the state of one run: the clock, the progress bar, the pickup icons, the respawn after a
 * crash and the way to the completion screen. Awake clears the flags and publishes the instance;
 * _init then spawns the bike through the level controller, starts the progress loop and fills the
 * stocks of effects and icons. What the player sees is held by the gameplay panel, which is looked
 * up afresh on each use because _mission_complete_UI destroys it. isWin ends both the clock and
 * the progress loop. Several entry points swallow standard exceptions, so a failure there skips
 * the remaining steps of that method.
 */
#include "game/level/game_manager.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/bike/bike_controller.h"
#include "game/bike/camera_follow.h"
#include "game/level/body_trigger.h"
#include "game/level/checkpoint.h"
#include "game/level/game_level_manager_controller.h"
#include "game/level/level_manager.h"
#include "game/level/new_game_play_panel.h"
#include "game/level/reset_after_some_time.h"
#include "game/level/reset_hidden_objects.h"
#include "game/level/reset_pivot_positions.h"
#include "game/level/sound_manager.h"
#include "game/opponents/motorcycle_controller_ai.h"
#include "game/progress/prefrences_manager.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

engine::Ref<GameManager> GameManager::instance;

namespace {

// Screen-pixel centre of a user-interface object.
Vector2 ScreenCentre(const GameObject& o) {
    const engine::RectTransform* r = o.GetComponent<engine::RectTransform>();
    // Without a RectTransform the result is (0, 0), which a caller cannot tell from a real
    // position.
    if (!r) return {};
    const engine::UiRect s = r->screenRect();
    return {s.x + s.width * 0.5f, s.y + s.height * 0.5f};
}

// Puts a user-interface object centred on the screen pixel `p` (its anchors at its parent's
// centre).
void PlaceAtScreen(GameObject& o, Vector2 p) {
    auto* r = o.GetComponent<engine::RectTransform>();
    if (!r || !o.transform()->parent()) return;
    auto* parent = o.transform()->parent()->gameObject()->GetComponent<engine::RectTransform>();
    if (!parent) return;
    engine::Affine2 toLocal;
    // A parent whose transform cannot be inverted, such as one scaled to zero, offers no way back
    // from screen to local coordinates, so the object stays where it was.
    if (!parent->localToScreen().Inverse(toLocal)) return;
    const engine::UiRect pr = parent->rect();
    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    r->pivot = {0.5f, 0.5f};
    // With the anchors in the middle, the position is an offset from the centre of the parent's
    // rectangle. For a parent starting at x = 0 and 1920 wide, a local x of 1000 becomes 40.
    r->anchoredPosition =
        toLocal.Apply(p) - Vector2(pr.x + pr.width * 0.5f, pr.y + pr.height * 0.5f);
}

// Moves at most maxStep in a straight line and returns the target itself once it is within reach,
// so it cannot overshoot. From (0, 0) towards (30, 40) with a step of 10 the result is (6, 8). The
// test for zero length keeps the division valid.
Vector2 MoveTowards(Vector2 from, Vector2 to, float maxStep) {
    const Vector2 d = to - from;
    const float len = d.magnitude();
    return len <= maxStep || len == 0 ? to : from + d * (maxStep / len);
}

// Null when there is no gameplay panel, as after the completion screen has replaced it; callers
// have to check.
NewGamePlayPanel* Display() {
    return NewGamePlayPanel::instanceGamePlay.get();
}

}  // namespace

GameManager::GameManager() : prefManager(&PrefrencesManager::Shared()) {}

void GameManager::Awake() {
    isBeatenByAI = false;
    isDead = false;
    isWin = false;
    instance = this;
    if (gamePlayPanel) gamePlayPanel();
    // Sound is switched off first and comes back only if offAudios has entries and the stored
    // level is above -40.
    if (SoundManager* sounds = SoundManager::ins.get()) {
        sounds->OffSounds(false);
        // A key no screen of the game writes: a sound level of -40 dB or below keeps the run
        // silent; absent, it reads as 0.
        if (!offAudios.empty()) {
            if (engine::Prefs::GetFloat("_sound", 0.0f) <= -40.0f)
                sounds->OffSounds(false);
            else
                sounds->OnSounds(false);
        }
    }
    if (prefManager) prefManager->isGamePlayedOnce = true;
}

void GameManager::_init() {
    try {
        // The audio sources are found by child position, 0 for sounds and 2 for the 3D music, so
        // the order of this object's children matters. A missing child or component gives null.
        auto sourceOfChild = [&](int i) -> engine::AudioSource* {
            if (i >= transform()->childCount()) return nullptr;
            return transform()->GetChild(i)->gameObject()->GetComponent<engine::AudioSource>();
        };
        _sound_audio_source = sourceOfChild(0);
        _music_audio_source_3D = sourceOfChild(2);
        isWin = false;
        // The bike comes first: the progress loop reads the player and the starting position that
        // InstantiateBike stores. If that call throws, the loop is not started and the stocks stay
        // unfilled.
        if (GameLevelManagerController* level = GameLevelManagerController::ins.get())
            level->InstantiateBike();
        StartCoroutine(_pickup_update());
        PrepareStocks();
    } catch (const std::exception&) {
        // A broken reference must not stop the run.
    }
}

void GameManager::ClockParts(float seconds, std::string& minutes, std::string& secondsText) {
    const float m = std::floor(seconds / 60.0f);
    const float s = std::fmod(seconds, 60.0f);
    // Written as a negated condition so that NaN, which fails every comparison, also takes this
    // branch, along with negative and huge times. The limit of a million minutes keeps the digits
    // within the small buffer below.
    if (!(m >= 0 && m < 1e6f && s >= 0 && s < 60)) {  // never in a run; printf says it as ever
        char buf[64];
        std::snprintf(buf, sizeof buf, "%02.0f", m);
        minutes = buf;
        std::snprintf(buf, sizeof buf, "%05.2f", s);
        secondsText = buf;
        return;
    }
    // Large enough for both uses: up to six digits of minutes, or the five characters of the
    // seconds.
    char buf[8];
    int len = 0;
    // Collects the digits from the last to the first, pads with zeros and copies them back in
    // reverse. 7 at width 2 becomes "07"; the width is a minimum, so 125 keeps all three digits.
    // The do-while makes 0 yield a digit.
    auto digits = [&](long v, int width) {
        char rev[8];
        int n = 0;
        do {
            rev[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v > 0);
        while (n < width)
            rev[n++] = '0';
        while (n > 0)
            buf[len++] = rev[--n];
    };
    digits(static_cast<long>(m), 2);
    minutes.assign(buf, static_cast<std::size_t>(len));
    // A float times 100 is exact in a double, and nearbyint rounds a tie to even as printf does.
    const long hundredths = static_cast<long>(std::nearbyint(static_cast<double>(s) * 100.0));
    // The buffer is reused for the seconds. 0.125 s is a tie at 12.5 hundredths and rounds to 12,
    // which is split into 0 and 12 and written as "00.12".
    len = 0;
    digits(hundredths / 100, 2);
    buf[len++] = '.';
    digits(hundredths % 100, 2);
    secondsText.assign(buf, static_cast<std::size_t>(len));
}

std::string GameManager::ClockText(float seconds) {
    std::string minutes, secondsText;
    ClockParts(seconds, minutes, secondsText);
    return minutes + " : " + secondsText;
}

void GameManager::Update() {
    NewGamePlayPanel* d = Display();
    // The clock runs only between the start and the win. The elapsed time is stored in the panel,
    // so without a panel it does not advance.
    if (!isStart || isWin || !d) return;
    d->_play_time += engine::Time::deltaTime();
    ClockParts(d->_play_time, d->minutes, d->seconds);
    if (engine::Text* t = d->_play_time_text.get()) t->SetText(d->minutes + " : " + d->seconds);
}

// Measures straight lines, not the course of the track: with the finish 100 away from the start, a
// bike 25 away from it is at 0.75. A bike farther from the finish than the start gives a negative
// value.
float GameManager::Progress(Vector3 bike, Vector3 start, Vector3 finish) {
    const float whole = Vector3::Distance(start, finish);
    // Covers a start and finish at the same point and a distance that is NaN, either of which
    // would spoil the division.
    if (!(whole > 0)) return 0;
    return 1.0f - Vector3::Distance(bike, finish) / whole;
}

engine::Routine GameManager::_pickup_update() {
    // Every pass, 0.05 s apart, looks up the panel, bike and finish again, since each may be
    // absent for a while; such a pass just leaves the slider alone.
    while (!isWin) {
        NewGamePlayPanel* d = Display();
        GameLevelManagerController* level = GameLevelManagerController::ins.get();
        engine::Slider* slider = d ? d->_collectable_slider.get() : nullptr;
        GameObject* player = level ? level->_player.get() : nullptr;
        LevelManager* content = level ? level->_level_manager.get() : nullptr;
        Transform* finish = content ? content->_finish_point.get() : nullptr;
        if (slider && player && finish)
            slider->SetValue(Progress(player->transform()->position(),
                                      level->_collectables_starting_position, finish->position()));
        co_await engine::WaitForSeconds{0.05f};
    }
    // On a win the bar is filled completely, because the bike need not be exactly at the finish
    // point, where Progress would give 1.
    if (NewGamePlayPanel* d = Display())
        if (engine::Slider* slider = d->_collectable_slider.get())
            slider->SetValue(slider->maxValue);
}

// Counts the tagged objects in one pass and sizes the stocks to match, so that effects and icons
// are ready before they are needed. Objects already on their way out are not counted.
void GameManager::PrepareStocks() {
    int explosives = 0, collectables = 0, keptVolumes = 0, animationVolumes = 0;
    for (const auto& o : engine::World::Current().objects()) {
        if (o->isBeingDestroyed()) continue;
        if (o->CompareTag("blast")) ++explosives;
        if (o->CompareTag("collectables")) ++collectables;
        if (o->CompareTag("DontDie")) ++keptVolumes;
        if (o->CompareTag("AnimPlay")) ++animationVolumes;
    }
    // The volumes the rider passes are remembered in these lists: room for each once.
    resetObjects.reserve(static_cast<std::size_t>(keptVolumes));
    LastAnim.reserve(static_cast<std::size_t>(animationVolumes));
    blasts.Fill(blast, explosives);
    if (NewGamePlayPanel* d = Display())
        d->collectableIcons.Fill(d->_collectable_image_template, collectables,
                                 d->_HUD ? d->_HUD->transform() : nullptr);
}

GameObject* GameManager::SpawnBlast(Vector3 position) {
    GameObject* effect = blasts.Take();
    // An empty stock is no failure: the factory makes one more. Null comes back only if there is
    // no factory or it yields nothing.
    if (!effect) effect = blast ? blast() : nullptr;
    if (!effect) return nullptr;
    // Placed before it is activated, so it does not appear for a moment at its old position.
    effect->transform()->SetPositionAndRotation(position, engine::Quaternion::identity());
    effect->SetActive(true);
    return effect;
}

// Flies an icon from the collected object to its slot in the panel. The object is held by a Ref
// because it may disappear, and it is needed only for the starting point.
engine::Routine GameManager::_coin_pickup_collect(int index, engine::Ref<Transform> obj) {
    NewGamePlayPanel* d = Display();
    if (!d || !d->_collectable_image_template || !d->_HUD) co_return;
    GameObject* icon = d->collectableIcons.Take();
    if (!icon) icon = d->_collectable_image_template();
    if (!icon) co_return;
    icon->transform()->SetParent(d->_HUD->transform(), false);
    icon->transform()->SetLocalScale(Vector3::one());
    // With no main camera or no object left, the icon starts from wherever it lies under the HUD.
    if (engine::Camera* cam = engine::Camera::main(); cam && obj) {
        const Vector3 s = cam->WorldToScreenPoint(obj->position());
        PlaceAtScreen(*icon, {s.x, s.y});
    }
    icon->SetActive(true);
    // A time limit for every way out of the loop below: if the slot or the panel is missing, the
    // icon still goes after two seconds. At 2000 pixels a second that allows a flight of about
    // 4000 pixels.
    engine::Destroy(icon, 2.0f);
    const engine::Ref<GameObject> flying = icon;
    Vector2 at = ScreenCentre(*icon);
    for (;;) {
        // The icon may have been destroyed between frames, by the time limit or with the panel, so
        // it is fetched through the Ref on each pass and not kept as a plain pointer.
        GameObject* i = flying.get();
        if (!i || i->isBeingDestroyed()) co_return;
        NewGamePlayPanel* hud = Display();
        if (!hud || index < 0 || index >= static_cast<int>(hud->_canvas_points.size())) co_return;
        Transform* slot = hud->_canvas_points[static_cast<std::size_t>(index)].get();
        if (!slot) co_return;
        // Read again each frame, so the icon follows a slot that moves.
        const Vector2 target = ScreenCentre(*slot->gameObject());
        // Within five pixels counts as arrived: the slot plays its animation and the icon is
        // removed early, ahead of its time limit.
        if (Vector2::Distance(at, target) <= 5.0f) {
            if (hud->_HUD) hud->_HUD->SetActive(true);
            if (auto* a = slot->gameObject()->GetComponent<engine::Animator>())
                a->SetTrigger("play");
            engine::Destroy(i);
            co_return;
        }
        // The step depends on the frame time, which keeps the speed equal at any frame rate: 40
        // pixels for a 0.02 s frame.
        at = MoveTowards(at, target, 2000.0f * engine::Time::deltaTime());
        PlaceAtScreen(*i, at);
        co_await engine::NextFrame{};
    }
}

Transform* GameManager::LevelStartPoint() {
    GameLevelManagerController* level = GameLevelManagerController::ins.get();
    return level ? level->StartPoint() : nullptr;
}

void GameManager::_bike_spawn() {
    try {
        // The level's objects are put back a second from now. After a crash, crashDelay has
        // already waited one second, so this happens about two seconds after Failed.
        Invoke(&GameManager::ResetPosition, 1.0f);
        StartCoroutine(Checkpoint::Reset());
        // The flags are static and outlive the crash. While isCamDtisance is set, death_camera
        // ends at once, so it has to be cleared for the next crash.
        BodyTrigger::isCamDtisance = false;
        BodyTrigger::isDifferentAngles = false;
        BodyTrigger::reverrseCamera = false;
    } catch (const std::exception&) {
    }
}

// Restores the objects the rider has already changed. Those destroyed since are skipped, as are
// those whose ResetPivotPositions is disabled; the list itself is not emptied.
void GameManager::ResetPosition() {
    for (const engine::Ref<GameObject>& o : resetObjects) {
        GameObject* object = o.get();
        if (!object) continue;
        ResetPivotPositions* pivot = object->GetComponent<ResetPivotPositions>();
        if (pivot && pivot->enabled()) pivot->ResetPosition();
    }
    if (ResetHiddenObjects* hidden = ResetHiddenObjects::ins.get()) hidden->OnObjectsAfterReset();
    GameLevelManagerController* level = GameLevelManagerController::ins.get();
    // Index 11 is the twelfth level. The clamp in the level controller lets the index go that high
    // only in the desert.
    if (level && prefManager && prefManager->lastSelecteLevel == 11)
        for (const engine::Ref<GameObject>& o : level->level11Objects)
            if (GameObject* object = o.get())
                if (auto* r = object->GetComponent<ResetAfterSomeTime>())
                    r->ResetTransformsResetart();
}

void GameManager::_mission_completed() {
    try {
        NewGamePlayPanel* d = Display();
        // May be called more than once: the flag keeps the delayed screen, the win sound and the
        // hiding of the HUD to a single time, while the silencing further down runs on each call.
        // isWin is not set here.
        if (!isCompleteCallDone) {
            isCompleteCallDone = true;
            Invoke(&GameManager::_mission_complete_UI, kCompleteScreenDelay);
            GameLevelManagerController* level = GameLevelManagerController::ins.get();
            if (level && level->stopRain) level->stopRain->SetActive(false);
            if (d && d->_HUD) d->_HUD->SetActive(false);
            auto playing = [&](std::size_t i) {
                return i < _win_sound.size() && _win_sound[i] && _win_sound[i]->isPlaying();
            };
            // Picks a win sound at random unless one of the first two is already playing. The
            // index relies on Range leaving out its upper bound; an empty list is ruled out
            // beforehand.
            if (!playing(0) && !playing(1) && !_win_sound.empty()) {
                const int pick =
                    engine::Random::Shared().Range(0, static_cast<int>(_win_sound.size()));
                if (engine::AudioSource* s = _win_sound[static_cast<std::size_t>(pick)].get())
                    s->Play();
            }
            if (d && d->gamePlayAudio && d->gamePlayAudio->isPlaying()) d->gamePlayAudio->Stop();
        }
        if (d && d->gamePlayAudio) d->gamePlayAudio->Pause();
        // The race is over: the riders fall silent where they are.
        Motorcycle_Controller_AI::StopEverySound();
    } catch (const std::exception&) {
    }
}

void GameManager::_mission_complete_UI() {
    try {
        engine::RenderSettings::SetFog(false);
        if (CameraFollow* follow = Singleton<CameraFollow>::instance.get())
            if (follow->cam) follow->cam->SetEnabled(false);
        if (completePanel) completePanel();
        if (_music_audio_source && !_music_audio_source->isPlaying()) _music_audio_source->Play();
        // From here on Display() finds no panel, so the clock and the progress bar have nothing
        // left to write to.
        if (NewGamePlayPanel* d = Display()) engine::Destroy(d->gameObject());
        // Repeated because riders may have started sounds again during the delay since
        // _mission_completed.
        Motorcycle_Controller_AI::StopEverySound();
    } catch (const std::exception&) {
    }
}

// Starts the whole scene over, unlike _bike_spawn, which goes on with the same run. The crash
// count is cleared so that no earlier crashes carry over.
void GameManager::Death() {
    tutorialCount = 0;
    if (NewGamePlayPanel* d = Display(); d && d->_HUD) d->_HUD->SetActive(false);
    engine::World& world = gameObject()->world();
    world.scenes().LoadScene(world.scenes().activeSceneBuildIndex());
}

void GameManager::InstantiateCompletePanel() {
    if (completePanel) completePanel();
    // The time scale is global; setting it to 1 also ends a pause left by
    // InstantiateRateUsFunction.
    engine::Time::SetTimeScale(1);
}

void GameManager::InstantiateRateUsFunction() {
    if (rateUsPanel) rateUsPanel();
    // Halts game time while the panel is open. Nothing in this method restores it, so whatever
    // closes the panel has to set the scale back.
    engine::Time::SetTimeScale(0);
}

}  // namespace game
