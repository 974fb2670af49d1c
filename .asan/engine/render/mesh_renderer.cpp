/*
 * Hands a mesh to the render collector, one draw per sub-mesh and material pairing, and manages
 * which materials belong to this renderer alone. `materials_` and `instanced_` run in parallel, so
 * whatever resizes one must resize the other. Collect and bounds both go through RefreshPose,
 * which caches the matrix, centre, radius and mirroring they read.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/default_materials.h"
#include "engine/render/render_collector.h"

namespace engine {

// A null material leaves the list empty, and Collect then draws with the default one.
MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)) {
    if (material) SetSharedMaterial(std::move(material));
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

// Replaces only the first slot and keeps the others. Clearing its flag makes the next material()
// call copy the new material.
void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        instanced_.push_back(false);
    } else {
        materials_.front() = std::move(material);
        instanced_.front() = false;
    }
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), false);
}

// An empty list first gains a null slot, so the copy of the default material has somewhere to
// live.
std::shared_ptr<Material> MeshRenderer::material() {
    if (materials_.empty()) {
        materials_.push_back(nullptr);
        instanced_.push_back(false);
    }
    if (!instanced_.front()) {
        const auto& source = materials_.front() ? materials_.front() : DefaultMaterials::Lit();
        auto copy = std::make_shared<Material>(*source);
        // `source` may refer to the slot itself, so its name is read before the slot is
        // overwritten.
        copy->name = source->name + " (Instance)";
        materials_.front() = std::move(copy);
        instanced_.front() = true;
    }
    return materials_.front();
}

// Unlike material(), this leaves an empty list empty.
const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (instanced_[i]) continue;
        const auto& source = materials_[i] ? materials_[i] : DefaultMaterials::Lit();
        auto copy = std::make_shared<Material>(*source);
        copy->name = source->name + " (Instance)";
        materials_[i] = std::move(copy);
        instanced_[i] = true;
    }
    return materials_;
}

void MeshRenderer::RefreshPose() const {
    const Transform* t = transform();
    const std::uint64_t stamp = t->changeStamp();
    // The mesh pointer and its version are part of the key because the centre and radius depend on
    // the mesh's bounds as well as on the transform.
    if (stamp == poseStamp_ && mesh_.get() == poseMesh_ &&
        (!mesh_ || mesh_->version() == poseMeshVersion_))
        return;
    poseStamp_ = stamp;
    poseMesh_ = mesh_.get();
    poseMeshVersion_ = mesh_ ? mesh_->version() : 0;
    model_ = t->localToWorldMatrix();
    // The matrix columns are the object's local axes in world space, with scale included.
    const Vector3 ax(model_.at(0, 0), model_.at(1, 0), model_.at(2, 0));
    const Vector3 ay(model_.at(0, 1), model_.at(1, 1), model_.at(2, 1));
    const Vector3 az(model_.at(0, 2), model_.at(1, 2), model_.at(2, 2));
    // A negative determinant means the transform reflects the mesh and reverses its winding. Scale
    // (-1, 1, 1) gives -1.
    mirrored_ = Vector3::Dot(Vector3::Cross(ax, ay), az) < 0;
    if (!mesh_) {
        worldCenter_ = t->position();
        worldRadius_ = 0;
        return;
    }
    const RenderBounds& b = mesh_->bounds();
    worldCenter_ = model_.MultiplyPoint3x4(b.center);
    // The box's half-diagonal, stretched by the largest axis scale.
    const float scale = std::max({ax.magnitude(), ay.magnitude(), az.magnitude()});
    // Extents (1, 2, 2) have length 3, so a largest scale of 2 gives radius 6.
    worldRadius_ = b.extents.magnitude() * scale;
}

RenderBounds MeshRenderer::bounds() const {
    RefreshPose();
    if (!mesh_) return {worldCenter_, Vector3::zero()};
    // Transform the local box's extents by the absolute rotation-scale part.
    const RenderBounds& b = mesh_->bounds();
    // Absolute values pick the farthest corner along each world axis. A unit-extent cube turned 45
    // degrees about Y reaches about 1.41 along X and Z.
    Vector3 e;
    for (int r = 0; r < 3; ++r)
        e[r] = std::fabs(model_.at(r, 0)) * b.extents.x + std::fabs(model_.at(r, 1)) * b.extents.y +
               std::fabs(model_.at(r, 2)) * b.extents.z;
    return {worldCenter_, e};
}

void MeshRenderer::Collect(RenderCollector& out) {
    if (!mesh_ || mesh_->indices().empty()) return;
    RefreshPose();
    // Needs the refreshed centre and radius, and skips all draws of an object out of view.
    if (!out.Visible(worldCenter_, worldRadius_)) return;
    const int subMeshes = mesh_->subMeshCount();
    // Two sub-meshes with three materials give the pairs 0-0, 1-1 and 1-2; three sub-meshes with
    // one material all use material 0.
    const int draws = std::max(subMeshes, static_cast<int>(materials_.size()));
    for (int i = 0; i < draws; ++i) {
        const int sub = std::min(i, subMeshes - 1);
        const Material* m = nullptr;
        if (!materials_.empty())
            m = materials_[static_cast<std::size_t>(
                               std::min(i, static_cast<int>(materials_.size()) - 1))]
                    .get();
        // The default is used for this draw only; the slot stays null.
        if (!m) m = DefaultMaterials::Lit().get();
        if (mesh_->subMesh(sub).indexCount == 0) continue;
        out.AddMesh(mesh_.get(), sub, m, model_, worldCenter_, sortingOrder, mirrored_);
    }
}

}  // namespace engine
