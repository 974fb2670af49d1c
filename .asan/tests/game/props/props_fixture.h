#pragma once
// A world with every runtime service, a fresh progress record, and a few builders for the
// pieces a prop reacts to: trigger volumes, bodies and a "Player" probe that is moved into them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/run/engine_runtime.h"
#include "game/progress/prefrences_manager.h"

namespace game::test {

class PropWorld : public ::testing::Test {
  public:
    void SetUp() override {
        if (const char* assets = std::getenv("STUNTBIKE_TEST_ASSETS"))
            engine::Paths::SetAssetsDir(assets);
        engine::Prefs::OpenInMemory();
        PrefrencesManager::ResetShared();
    }
    engine::World& world() { return runtime.world(); }
    PrefrencesManager& progress() { return PrefrencesManager::Shared(); }

    // Runs `seconds` of 20 ms frames.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i)
            world().Frame(0.02f);
    }

    // A box at `position`: a trigger volume or a solid, with a kinematic body when asked.
    static engine::GameObject* Box(const char* name, engine::Vector3 position, bool trigger,
                                   bool kinematicBody = false, engine::Vector3 size = {2, 2, 2}) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->transform()->SetPosition(position);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        if (kinematicBody) o->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return o;
    }

    // A small kinematic body with a tag, parked far away until moved into a volume.
    static engine::GameObject* Probe(const char* tag = "Player") {
        engine::GameObject* o = Box("probe", {0, -100, 100}, false, true, {0.5f, 0.5f, 0.5f});
        o->SetTag(tag);
        return o;
    }
    static void MoveTo(engine::GameObject* o, engine::Vector3 p) {
        o->GetComponent<engine::Rigidbody>()->SetPosition(p);
    }

    engine::EngineRuntime runtime;
};

}  // namespace game::test
