#include "engine/run/engine_runtime.h"

namespace engine {

EngineRuntime::EngineRuntime() {
    world_.AddSubsystem(&physics_);
    animation_ = std::make_unique<AnimationSystem>(world_);
    audio_ = std::make_unique<AudioSystem>(world_);
    render_ = &RenderSystem::Of(world_);
}

EngineRuntime::~EngineRuntime() {
    // Scene objects go first, while the services they leave are still there.
    world_.DestroySceneObjects(0, false);
}

}  // namespace engine
