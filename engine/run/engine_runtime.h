#pragma once
// One world with every runtime service registered in frame order: input, physics steps,
// animation and its IK pass, sound, the interface, then rendering (headless until a window
// gives it a GL renderer). Scene
// tests, the level checker and the game's executable all start from this.
#include <memory>

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "engine/window/input_system.h"

namespace engine {

class EngineRuntime {
  public:
    EngineRuntime();
    ~EngineRuntime();
    EngineRuntime(const EngineRuntime&) = delete;
    EngineRuntime& operator=(const EngineRuntime&) = delete;

    World& world() { return world_; }
    PhysicsWorld& physics() { return physics_; }
    AnimationSystem& animation() { return *animation_; }
    AudioSystem& audio() { return *audio_; }
    RenderSystem& render() { return *render_; }
    InputSystem& input() { return input_; }
    UiSystem& ui() { return *ui_; }

  private:
    // Hands typed text from the window to the focused field and tells the window when text
    // input is wanted.
    class TextBridge : public Subsystem {
      public:
        TextBridge(InputSystem& input, UiSystem*& ui) : input_(input), ui_(ui) {}
        void BeginFrame() override;
        void EndFrame() override;

      private:
        InputSystem& input_;
        UiSystem*& ui_;
    };

    // Lets the content service of the run deliver its notifications at the start of each frame.
    class ContentTicker : public Subsystem {
      public:
        void BeginFrame() override;
    };

    // Declared before the world so it outlives the objects the world destroys on teardown.
    PhysicsWorld physics_;
    World world_;
    InputSystem input_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<AudioSystem> audio_;
    UiSystem* ui_ = nullptr;
    TextBridge text_{input_, ui_};
    ContentTicker content_;
    RenderSystem* render_ = nullptr;
};

}  // namespace engine
