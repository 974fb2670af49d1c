/*
 * Counts frames and copies passes while recording; results stay readable until the next BeginFrame
 * clears them.
 */
#include "engine/render/null/null_renderer.h"

namespace engine {

void NullRenderer::BeginFrame(int, int) {
    ++frames_;
    passes_.clear();
    overlayVertices_ = 0;
}

void NullRenderer::DrawPass(const CameraPass& pass) {
    if (recording_) passes_.push_back(pass);
}

void NullRenderer::DrawOverlay(const OverlayList& overlay) {
    overlayVertices_ = static_cast<int>(overlay.vertices().size());
}

}  // namespace engine
