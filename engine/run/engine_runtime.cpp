#include "engine/run/engine_runtime.h"

#include "engine/platform/content_service.h"

namespace engine {

EngineRuntime::EngineRuntime() {
    // The interface reads the input system's events in the same frame only when input comes
    // first.
    world_.AddSubsystem(&input_);
    world_.AddSubsystem(&content_);
    world_.AddSubsystem(&physics_);
    animation_ = std::make_unique<AnimationSystem>(world_);
    audio_ = std::make_unique<AudioSystem>(world_);
    world_.AddSubsystem(&text_);
    ui_ = &UiSystem::Of(world_);
    render_ = &RenderSystem::Of(world_);
}

EngineRuntime::~EngineRuntime() {
    // Scene objects go first, while the services they leave are still there.
    world_.DestroySceneObjects(0, false);
}

void EngineRuntime::TextBridge::BeginFrame() {
    if (ui_ && !input_.state().text().empty()) ui_->HandleTextInput(input_.state().text());
}

void EngineRuntime::TextBridge::EndFrame() {
    if (ui_) input_.state().SetTextInputWanted(ui_->wantsTextInput());
}

}  // namespace engine

namespace engine {

void EngineRuntime::ContentTicker::BeginFrame() {
    if (ContentService* s = ContentService::Current()) s->Tick();
}

}  // namespace engine
