#pragma once
// A world with the animation system and a few helpers shared by the animation tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"

namespace anim_test {

using namespace engine;

struct AnimFixture : ::testing::Test {
    World world;
    AnimationSystem system{world};

    // Runs frames of `dt` seconds until `seconds` have passed.
    void Run(float seconds, float dt = 0.02f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            world.Frame(dt);
    }
};

// A clip of `length` seconds moving the object at `path` along x from x0 to x1.
inline std::shared_ptr<AnimationClip> SlideClip(std::string name, float length, float x0, float x1,
                                                WrapMode wrap = WrapMode::Once,
                                                std::string path = "Child") {
    auto clip = std::make_shared<AnimationClip>(std::move(name), wrap);
    clip->SetLocalPosition(path, {{0, {x0, 0, 0}}, {length, {x1, 0, 0}}}, Interpolation::Linear);
    return clip;
}

// An object named "Root" with a child "Child", and an animator on the root.
struct Rigged {
    GameObject* root;
    Transform* child;
    Animator* animator;
};

inline Rigged MakeAnimated(std::shared_ptr<const AnimatorController> controller) {
    Rigged r;
    r.root = GameObject::Create("Root");
    r.child = GameObject::Create("Child", r.root->transform())->transform();
    r.animator = r.root->AddComponent<Animator>(std::move(controller));
    return r;
}

inline std::string CurrentState(const Animator& a, int layer = 0) {
    AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(layer);
    return info.valid() ? *info.stateName : std::string("<none>");
}

}  // namespace anim_test
