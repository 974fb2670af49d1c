/*
 * Awake takes the renderer's material, Start keeps its horizontal offset, and Update rewrites the
 * vertical one each frame. Without a renderer there is no material and Apply does nothing.
 */
#include "game/props/offset_change_script.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void OffsetChangeScript::Awake() {
    if (auto* r = GetComponent<engine::MeshRenderer>()) movingText = r->material();
}

void OffsetChangeScript::Start() {
    if (!movingText) return;
    tileOffset = {movingText->mainTextureOffset.x, 1};
    Apply();
}

void OffsetChangeScript::Update() {
    // Worked out from total time, not added up frame by frame: at speed 0.1 the offset is 1 after
    // 10 s.
    tileOffset.y = engine::Time::time() * scrollSpeed;
    Apply();
}

void OffsetChangeScript::Apply() {
    if (movingText) movingText->mainTextureOffset = {tileOffset.x, tileOffset.y};
}

}  // namespace game
