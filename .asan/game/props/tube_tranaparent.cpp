/*
 * Swaps the tube's material and starts its sound when an object tagged Player enters; a missing
 * renderer does not stop the sound, nor the reverse.
 */
#include "game/props/tube_tranaparent.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void tubeTranaparent::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    if (engine::MeshRenderer* r = meshRenderer.get()) r->SetSharedMaterial(transparentMaterial);
    if (engine::AudioSource* a = inssideLoopAudio.get()) a->Play();
}

}  // namespace game
