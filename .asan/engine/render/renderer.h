#pragma once
// A drawing backend. The render system calls, once per frame:
//   BeginFrame(width, height) -> DrawPass(pass) for each camera by depth -> DrawOverlay ->
//   EndFrame
// and the windowed runner presents the result. Two backends exist: GlRenderer (OpenGL ES 3.0
// feature set) and NullRenderer (headless). Scene code never sees which one runs.
#include "engine/render/image.h"
#include "engine/render/overlay_list.h"
#include "engine/render/render_frame.h"

namespace engine {

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual const char* name() const = 0;
    // False lets the render system skip building draw lists nobody will look at.
    virtual bool wantsPasses() const { return true; }
    virtual void BeginFrame(int width, int height) = 0;
    virtual void DrawPass(const CameraPass& pass) = 0;
    virtual void DrawOverlay(const OverlayList& overlay) = 0;
    virtual void EndFrame() = 0;
    // Reads back the last finished frame. False (and `out` untouched) when there is none or the
    // backend cannot read.
    virtual bool ReadPixels(Image& out) = 0;
};

}  // namespace engine
