/*
 * Composes a still view: a gradient sky, one light, two unlit shapes and a bike posed on its rear
 * wheel. Depth runs along x, with the camera at -5.4 looking towards +X, the bike at 0, the dune's
 * centre at 6 and the sun disc at 12. The bike's body is made kinematic so that the simulation
 * leaves the pose alone.
 */
#include "game/scenes/icon_scene.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/bike/bike_controller.h"
#include "game/bike/bike_templates.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
namespace mb = engine::MeshBuilders;

namespace {
// With light and fog switched off in the material, the shape shows the plain colour it was given.
GameObject* Unlit(const char* name, std::shared_ptr<engine::Mesh> mesh, Color color) {
    GameObject* o = GameObject::Create(name);
    auto material = std::make_shared<engine::Material>(color);
    material->lit = false;
    material->fog = false;
    o->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}
}  // namespace

void BuildIconScene() {
    engine::RenderSettings::SetSkyGradient(Color::FromBytes(60, 40, 120),
                                           Color::FromBytes(250, 140, 70),
                                           Color::FromBytes(120, 60, 40));
    engine::RenderSettings::SetAmbientSkyColor(Color::FromBytes(200, 170, 160));
    engine::RenderSettings::SetAmbientGroundColor(Color::FromBytes(150, 100, 80));
    engine::RenderSettings::SetFog(false);

    GameObject* light = GameObject::Create("sun light");
    light->transform()->SetRotation(Quaternion::Euler(35, 70, 0));
    light->AddComponent<engine::Light>()->intensity = 1.2f;

    // The setting sun behind the bike, and a dune for it to stand on.
    GameObject* sun =
        Unlit("sun disc", mb::Cylinder(2.6f, 0.1f, 40), Color::FromBytes(255, 215, 90));
    // The 90 degree roll about z turns the disc's y axis onto x, the camera's line of sight.
    sun->transform()->SetPositionAndRotation({12, 2.6f, 0.4f}, Quaternion::Euler(0, 0, 90));
    GameObject* dune = Unlit("dune", mb::Sphere(6, 24, 12), Color::FromBytes(200, 120, 60));
    dune->transform()->SetPosition({6, -6.3f, 0});

    // A wheelie: the bike leans back on its rear wheel, facing left as it does in the game.
    GameObject* bike = BuildBike(0, 0);
    bike->transform()->SetPositionAndRotation({0, 0.55f, 0}, Quaternion::Euler(-28, 180, 0));
    if (auto* rb = bike->GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(true);
    if (auto* controller = bike->GetComponent<BikeController>()) {
        // Hands over the pose set above, so the bike must be placed before this call.
        controller->Enable(bike->transform()->position(), bike->transform()->rotation(), false);
        // Repeated after Enable, so the body ends up kinematic whatever that call does to it.
        if (auto* rb = bike->GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(true);
    }

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPositionAndRotation({-5.4f, 1.5f, 0.15f}, Quaternion::Euler(3, 90, 0));
    auto* camera = cam->AddComponent<engine::Camera>();
    // At the bike's distance of 5.4 m, 30 degrees span about 2 * 5.4 * tan(15°) = 2.9 m.
    camera->fieldOfView = 30;
}

}  // namespace game
