#pragma once
// The headless backend: draws nothing. With recording on it keeps a copy of the last frame's
// camera passes and overlay, so tests can check what would have been drawn; off (the default)
// the render system skips building draw lists altogether.
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
  public:
    const char* name() const override { return "null"; }
    bool wantsPasses() const override { return recording_; }
    void BeginFrame(int width, int height) override;
    void DrawPass(const CameraPass& pass) override;
    void DrawOverlay(const OverlayList& overlay) override;
    void EndFrame() override {}
    bool ReadPixels(Image&) override { return false; }

    void SetRecording(bool on) { recording_ = on; }
    int framesBegun() const { return frames_; }
    const std::vector<CameraPass>& lastPasses() const { return passes_; }
    int lastOverlayVertices() const { return overlayVertices_; }

  private:
    bool recording_ = false;
    int frames_ = 0;
    std::vector<CameraPass> passes_;
    int overlayVertices_ = 0;
};

}  // namespace engine
