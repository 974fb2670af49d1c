/*
 * Keeps the lists of enabled Animation and Animator components and steps them each time Animate is
 * called. Components enter through Register, from the constructor's sweep or as they are enabled,
 * and leave through Unregister. While a pass runs, iterating_ makes a removal blank its entry
 * instead of erasing it, and dirty_ remembers that Compact has gaps to close once the pass ends.
 * Additions go to the back, beyond the size the pass took at its start.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"

namespace engine {

// Components enabled before this system existed found nothing to register with, so the sweep picks
// them up here.
AnimationSystem::AnimationSystem(World& world) : world_(world) {
    world_.AddSubsystem(this);
    std::vector<Animator*> animators;
    world_.FindObjectsOfType(animators);
    for (Animator* a : animators)
        if (a->isActiveAndEnabled()) Register(a);
    std::vector<Animation*> animations;
    world_.FindObjectsOfType(animations);
    for (Animation* a : animations)
        if (a->isActiveAndEnabled()) Register(a);
}

AnimationSystem::~AnimationSystem() {
    world_.RemoveSubsystem(this);
}

namespace {

template <class T>
void Add(std::vector<Ref<T>>& list, T* item) {
    // A component already listed is left alone, so registering twice cannot step it twice in a
    // frame.
    for (const auto& r : list)
        if (r.get() == item) return;
    list.emplace_back(item);
}

// Returns true when an entry was only emptied (during a pass) and needs compacting.
template <class T>
bool Remove(std::vector<Ref<T>>& list, T* item, bool iterating) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item) {
            // Erasing here would shift later entries down under the running loop: with entry 2
            // erased while i is 2, the old entry 3 would be passed over until the next frame.
            if (iterating) {
                list[i].reset();
                return true;
            }
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return false;
        }
    return false;
}

}  // namespace

void AnimationSystem::Register(Animator* a) {
    Add(animators_, a);
}
void AnimationSystem::Register(Animation* a) {
    Add(animations_, a);
}
void AnimationSystem::Unregister(Animator* a) {
    // Or-ing keeps an earlier true: a later removal that finds nothing to blank must not cancel
    // the pending Compact.
    dirty_ |= Remove(animators_, a, iterating_);
}
void AnimationSystem::Unregister(Animation* a) {
    dirty_ |= Remove(animations_, a, iterating_);
}

std::size_t AnimationSystem::animatorCount() const {
    return static_cast<std::size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](const auto& r) { return r.get(); }));
}

std::size_t AnimationSystem::animationCount() const {
    return static_cast<std::size_t>(std::count_if(animations_.begin(), animations_.end(),
                                                  [](const auto& r) { return r.get(); }));
}

void AnimationSystem::SceneBuilt() {
    std::vector<Animator*> animators;
    world_.FindObjectsOfType(animators, true);
    for (Animator* a : animators)
        world_.Guard(a, "Animator", [&] { a->Prepare(); });
    animators_.reserve(animators.size());
    std::vector<Animation*> animations;
    world_.FindObjectsOfType(animations, true);
    animations_.reserve(animations.size());
}

float AnimationSystem::DeltaFor(bool unscaled, float scaledDt) const {
    if (!unscaled) return scaledDt;
    const Clock& c = world_.clock();
    // Unscaled time still obeys the clock's maximum step: after a 2 s stall with a maximum of 0.1,
    // the component moves on by 0.1.
    return std::min(c.unscaledDeltaTime, c.maximumDeltaTime);
}

void AnimationSystem::Compact() {
    if (!dirty_) return;
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                    [](const auto& r) { return !r.get(); }),
                     animators_.end());
    animations_.erase(std::remove_if(animations_.begin(), animations_.end(),
                                     [](const auto& r) { return !r.get(); }),
                      animations_.end());
    dirty_ = false;
}

void AnimationSystem::Animate(float dt) {
    iterating_ = true;
    // Components enabled by a handler during the pass wait for the next frame.
    const std::size_t clips = animations_.size();
    for (std::size_t i = 0; i < clips; ++i)
        if (Animation* a = animations_[i].get())
            world_.Guard(a, "Animation", [&] { a->Step(DeltaFor(a->unscaledTime, dt)); });
        else
            dirty_ = true;  // destroyed without being disabled first
    const std::size_t machines = animators_.size();
    for (std::size_t i = 0; i < machines; ++i)
        if (Animator* a = animators_[i].get())
            world_.Guard(a, "Animator", [&] {
                a->Evaluate(DeltaFor(a->updateMode == Animator::UpdateMode::UnscaledTime, dt));
            });
        else
            dirty_ = true;
    // IK has its own loop so that every animator's pose is written before the first handler runs;
    // a handler may aim at a bone of another character. Entries blanked since the loop above are
    // skipped.
    for (std::size_t i = 0; i < machines; ++i)
        if (Animator* a = animators_[i].get())
            world_.Guard(a, "OnAnimatorIK", [&] { a->ApplyIK(); });
    iterating_ = false;
    Compact();
}

}  // namespace engine
