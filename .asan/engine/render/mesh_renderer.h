#pragma once
// Draws a mesh with one material per sub-mesh (a sub-mesh without its own material uses the
// last one; extra materials draw the last sub-mesh again, as the engine does).
//
// sharedMaterial(s) are the materials as assigned, possibly shared with other renderers;
// material()/materials() give this renderer its own copies on first use (so changing them
// changes this renderer only) and return those from then on.
#include <memory>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_bounds.h"
#include "engine/render/renderer_component.h"

namespace engine {

class MeshRenderer : public RendererComponent {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    // The first material (null when there is none).
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of the first material (made from the shared one, or a new
    // default material when there is none).
    std::shared_ptr<Material> material();
    // Own copies of every material.
    const std::vector<std::shared_ptr<Material>>& materials();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

    // World-space box around the mesh (empty at the object's position without a mesh).
    RenderBounds bounds() const;

  private:
    void Collect(RenderCollector& out) override;
    void RefreshPose() const;

    std::shared_ptr<Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;  // which entries are this renderer's own copies
    // The world pose, recomputed only when the transform's change stamp moves.
    mutable std::uint64_t poseStamp_ = 0;
    mutable const Mesh* poseMesh_ = nullptr;
    mutable std::uint64_t poseMeshVersion_ = 0;
    mutable Matrix4x4 model_;
    mutable Vector3 worldCenter_;
    mutable float worldRadius_ = 0;
    mutable bool mirrored_ = false;
};

}  // namespace engine
