#include "game/bike/input.h"

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "game/bike/bike_controller.h"
#include "game/level/game_manager.h"
#include "game/level/new_game_play_panel.h"

namespace game {

void _Input::Reset() {
    forward_ = false;
    brake_ = false;
    backlean_ = false;
    frontlean_ = false;
}

void _Input::ForceStop() {
    forward_ = false;
    brake_ = true;
    backlean_ = false;
    frontlean_ = false;
}

void _Input::Start() {
    // The garage shows the bike without a level run: no wiring there.
    if (GameManager::instance) Invoke(&_Input::Add_listeners, 1.0f);
}

void _Input::Add_listeners() {
    NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get();
    BikeController* bike = Singleton<BikeController>::instance.get();
    if (!hud || !bike) return;
    engine::Ref<_Input> self(this);
    engine::Ref<BikeController> bikeRef(bike);
    // Each handler ignores the event and calls one stored action on this control state. The
    // actions stay in a table and a handler holds a pointer to its own, so it is small enough
    // to live inside its function object: this runs a second into the ride.
    using Action = void (_Input::*)();
    static constexpr Action kActions[] = {
        &_Input::AccelerateDown,  &_Input::AccelerateUp,  &_Input::BrakeDown,
        &_Input::BrakeUp,         &_Input::LeanBackDown,  &_Input::LeanBackUp,
        &_Input::LeanForwardDown, &_Input::LeanForwardUp,
    };
    auto wire = [&](engine::Ref<engine::EventTrigger>& widget, const Action* actions) {
        if (!widget) return;
        widget->onPointerDown.AddListener(
            [self, down = &actions[0]](const engine::PointerEventData&) {
                if (_Input* in = self.get()) (in->**down)();
            });
        widget->onPointerUp.AddListener([self, up = &actions[1]](const engine::PointerEventData&) {
            if (_Input* in = self.get()) (in->**up)();
        });
    };
    wire(hud->accelerate, &kActions[0]);
    wire(hud->brake, &kActions[2]);
    wire(hud->left, &kActions[4]);
    wire(hud->right, &kActions[6]);
    if (hud->N2O)
        hud->N2O->onClick.AddListener([bikeRef] {
            if (BikeController* b = bikeRef.get()) b->Start_Nos();
        });
    for (std::size_t i = 0; i < hud->jump.size() && i < 2; ++i)
        if (hud->jump[i])
            hud->jump[i]->onClick.AddListener([bikeRef] {
                if (BikeController* b = bikeRef.get()) b->Jump_Up();
            });
}

void _Input::Update() {
    GameManager* run = GameManager::instance.get();
    if (!run) return;
    if (run->isWin) ForceStop();
    if (!Key_Input) return;
    if (!bike_) bike_ = GetComponent<BikeController>();  // looked up once, not every frame
    BikeController* bike = bike_.get();
    if (!bike) return;
    // The exhaust follows the throttle; the engine sounds follow in the sound behaviour.
    engine::ParticleSystem* drive = bike->exhaust_vfx.get();
    engine::ParticleSystem* idle = bike->exhaust_vfxOnIdle.get();
    if (forward_) {
        if (drive && !drive->isPlaying()) drive->Play();
        if (idle && idle->isPlaying()) idle->Pause();
    } else {
        if (drive && drive->isPlaying()) drive->Pause();
        if (idle && !idle->isPlaying()) idle->Play();
    }
}

}  // namespace game
