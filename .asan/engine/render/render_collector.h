#pragma once
// Gathers one camera's draws: renderers ask it whether they are in view and add their meshes
// or quads. Used by the render system; renderers see it in their Collect().
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"
#include "engine/render/render_frame.h"

namespace engine {

class RenderCollector {
  public:
    // Starts a camera: clears the pass's lists and takes the frustum from its matrices.
    void Begin(CameraPass& pass, Vector3 cameraRight, Vector3 cameraUp);

    // Whether a sphere in world space touches the view.
    bool Visible(Vector3 center, float radius) const;

    void AddMesh(const Mesh* mesh, int subMesh, const Material* material, const Matrix4x4& model,
                 Vector3 worldCenter, int sortingOrder, bool mirrored);
    // Room for `quadCount` camera-facing or world quads (four vertices each, in order around
    // the quad) drawn with `material` and `texture`; write the vertices through the pointer
    // before the next Add call.
    DynamicVertex* AddQuads(int quadCount, const Material* material, const Texture2D* texture,
                            Color tint, Vector3 worldCenter, int sortingOrder);

    // Sorts the lists for drawing.
    void Finish();

    const CameraPass& pass() const { return *pass_; }
    Vector3 cameraRight() const { return right_; }
    Vector3 cameraUp() const { return up_; }
    float Depth(Vector3 worldPoint) const;

  private:
    CameraPass* pass_ = nullptr;
    Vector3 right_, up_;
    float planes_[6][4] = {};
    std::uint32_t sequence_ = 0;
};

}  // namespace engine
