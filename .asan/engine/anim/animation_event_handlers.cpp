/*
 * Keeps named event receivers in one list and calls the matching ones when a clip event is
 * dispatched. The overloads of Add funnel into AddEntry, which gives each receiver its own heap
 * node. Removal only marks entries, and Compact erases them once no dispatch is running, so a
 * handler may remove itself or others, or dispatch again, while the list is being walked.
 */
#include "engine/anim/animation_event_handlers.h"

#include <algorithm>
#include <exception>

#include "engine/base/log.h"

namespace engine {

void AnimationEventHandlers::Add(std::string functionName, std::function<void()> fn) {
    AddEntry(std::move(functionName), nullptr,
             [fn = std::move(fn)](const AnimationEvent&) { fn(); });
}

void AnimationEventHandlers::Add(std::string functionName, Handler fn) {
    AddEntry(std::move(functionName), nullptr, std::move(fn));
}

void AnimationEventHandlers::AddEntry(std::string name, Behaviour* owner, Handler fn) {
    auto e = std::make_unique<Entry>();
    e->name = std::move(name);
    e->owner = owner;
    // Kept apart from the reference so that, at dispatch, a destroyed owner can be told from a
    // plain callable that never had one.
    e->hasOwner = owner != nullptr;
    e->fn = std::move(fn);
    entries_.push_back(std::move(e));
}

void AnimationEventHandlers::Remove(std::string_view functionName) {
    for (auto& e : entries_)
        if (e->name == functionName) e->removed = true;
    dirty_ = true;
    Compact();
}

void AnimationEventHandlers::Clear() {
    for (auto& e : entries_)
        e->removed = true;
    dirty_ = true;
    Compact();
}

bool AnimationEventHandlers::Has(std::string_view functionName) const {
    for (const auto& e : entries_)
        if (!e->removed && e->name == functionName) return true;
    return false;
}

void AnimationEventHandlers::Compact() {
    // Erasing during a dispatch would destroy the callable being run and shift the indices its
    // loop uses. The outermost Dispatch calls this again once its count is back to 0.
    if (dispatching_ > 0 || !dirty_) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry>& e) { return e->removed; }),
                   entries_.end());
    dirty_ = false;
}

void AnimationEventHandlers::Dispatch(const AnimationEvent& event, const Object& source) {
    bool received = false;
    ++dispatching_;
    // Handlers added while this runs land past n and are not called by it; indexing also survives
    // the vector reallocating.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.removed || e.name != event.functionName) continue;
        if (e.hasOwner && !e.owner.get()) continue;  // its behaviour is gone
        received = true;
        try {
            e.fn(event);
        } catch (const std::exception& ex) {
            Log("Exception in animation event " + event.functionName + " of " + source.name() +
                ": " + ex.what());
        } catch (...) {
            Log("Exception in animation event " + event.functionName + " of " + source.name() +
                ": unknown exception");
        }
    }
    --dispatching_;
    Compact();
    if (!received && std::find(reportedMissing_.begin(), reportedMissing_.end(),
                               event.functionName) == reportedMissing_.end()) {
        reportedMissing_.push_back(event.functionName);
        Log("AnimationEvent '" + event.functionName + "' on " + source.name() + " has no receiver");
    }
}

}  // namespace engine
