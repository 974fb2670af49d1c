/*
 * Owns the objects, drives behaviours and subsystems through a frame, and destroys what is no
 * longer wanted. A new behaviour on an active object is activated at once or, in a batch, when the
 * batch ends: Awake, then OnEnable, then a place in the Start queue. Frame runs starts, fixed
 * steps, updates, routines, delayed calls, rendering and scene loads in that order, with
 * FlushDestroyed near its end. Destroy marks and queues; memory goes in the flush. Callbacks may
 * create or destroy behaviours, so loops over them go by index, and destroyed ones leave null
 * entries that are compacted later.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/core/behaviour.h"

namespace engine {
namespace {
World* g_current = nullptr;

// The objects of a tree being marked or destroyed, gathered into lists kept from one
// destruction to the next (sized when a scene is built), so that destroying mid-ride allocates
// nothing. Destroying one tree runs callbacks that may mark or destroy others: each nesting
// level has its own list, and one nested deeper than the kept lists gets a new one.
constexpr int kKeptTreeLists = 4;
std::vector<GameObject*> g_treeLists[kKeptTreeLists];
int g_treeDepth = 0;

class TreeList {
  public:
    // Depths 0 to 3 use the kept lists and deeper ones use own_. The depth goes up here and down
    // in the destructor, so these must live as nested locals, and on one thread, as the lists have
    // no lock.
    TreeList() : list_(g_treeDepth < kKeptTreeLists ? &g_treeLists[g_treeDepth] : &own_) {
        ++g_treeDepth;
        list_->clear();
    }
    ~TreeList() {
        list_->clear();
        --g_treeDepth;
    }
    TreeList(const TreeList&) = delete;
    TreeList& operator=(const TreeList&) = delete;
    std::vector<GameObject*>& operator*() { return *list_; }

  private:
    std::vector<GameObject*> own_;
    std::vector<GameObject*>* list_;
};
}  // namespace

World::World() : scenes_(*this), routines_(clock_) {
    subsystemLookups_.reserve(16);  // the lookups of warm frames allocate nothing
    // Room for the calls a level queues; the due list always has room for the whole queue.
    calls_.reserve(64);
    dueCalls_.reserve(64);
    // The world that was current before is put back by the destructor, so nested worlds must be
    // destroyed in reverse order of creation.
    previous_ = g_current;
    g_current = this;
}

World::~World() {
    // Everything left is destroyed with its callbacks, as at application exit: the progress
    // store saves in its OnDestroy.
    DestroySceneObjects(0, false);
    calls_.clear();
    if (g_current == this) g_current = previous_;
}

World* World::current() {
    return g_current;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no current world");
    return *g_current;
}

void World::NotifySceneBuilt() {
    // Room, from the count of objects and behaviours now alive, for what a ride queues: every
    // object destroyed (now or on a timer), every behaviour starting or calling later.
    const std::size_t objects = objects_.size();
    const std::size_t behaviours = behaviours_.size();
    timedDestroys_.reserve(objects);
    destroyQueue_.reserve(objects);
    componentDestroyQueue_.reserve(objects);
    pendingStart_.reserve(behaviours);
    calls_.reserve(behaviours);
    dueCalls_.reserve(calls_.capacity());
    for (std::vector<GameObject*>& list : g_treeLists)
        list.reserve(objects);
    for (Subsystem* s : subsystems_)
        s->SceneBuilt();
}

// Adding one twice leaves its place in the call order. Kept lookups are dropped whenever the set
// changes.
void World::AddSubsystem(Subsystem* s) {
    if (std::find(subsystems_.begin(), subsystems_.end(), s) == subsystems_.end())
        subsystems_.push_back(s);
    subsystemLookups_.clear();
}

void World::RemoveSubsystem(Subsystem* s) {
    subsystems_.erase(std::remove(subsystems_.begin(), subsystems_.end(), s), subsystems_.end());
    subsystemLookups_.clear();
}

void World::LogFailure(const Object* who, const char* what, const char* message) {
    Log(std::string("Exception in ") + what + " of " + (who ? who->name() : std::string("?")) +
        ": " + message);
}

GameObject* World::NewObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* o = owned.get();
    o->scene_ = parent ? parent->gameObject()->scene_ : activeScene_;
    objects_.push_back(std::move(owned));
    // A child takes its scene and active state from its parent. The state is set before any
    // component is added because OnComponentAdded decides by it whether to activate.
    o->activeInHierarchy_ = !parent || parent->gameObject()->activeInHierarchy_;
    o->AddComponent<Transform>();
    if (parent) {
        o->transform_->parent_ = parent;
        parent->children_.push_back(o->transform_);
    }
    return o;
}

void World::OnComponentAdded(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        behaviours_.push_back(b);
        // A behaviour stands just in the lists of the callbacks it overrides; DestroyComponentNow
        // uses the same bits to take it out.
        b->frameCallbacks_ = b->OverriddenFrameCallbacks();
        if (b->frameCallbacks_ & Behaviour::kFixedUpdate) fixedUpdaters_.push_back(b);
        if (b->frameCallbacks_ & Behaviour::kUpdate) updaters_.push_back(b);
        if (b->frameCallbacks_ & Behaviour::kLateUpdate) lateUpdaters_.push_back(b);
    }
    if (c->gameObject()->activeInHierarchy()) Activate(c);
}

void World::BeginBatch() {
    ++batchDepth_;
}

void World::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Awake may queue more in a batch of its own, so the size is read each round. A component
    // destroyed since reads as null.
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i)
        if (Component* c = pendingAwake_[i].get())
            if (c->gameObject()->activeInHierarchy() && !c->destroying_) Activate(c);
    pendingAwake_.clear();
}

// May be called again for the same behaviour: each stage has a flag, set before its callback, so a
// callback that leads back here does not run twice.
void World::Activate(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b || c->destroying_) return;
    if (batchDepth_ > 0) {
        if (!b->awoken_) pendingAwake_.push_back(b);
        return;
    }
    if (!b->awoken_) {
        b->awoken_ = true;
        Guard(b, "Awake", [&] { b->Awake(); });
    }
    // Awake may have switched the object off or destroyed it, and then OnEnable must not follow.
    if (!b->gameObject()->activeInHierarchy() || b->destroying_) return;
    if (b->enabled_ && !b->enabledCalled_) {
        b->enabledCalled_ = true;
        Guard(b, "OnEnable", [&] { b->OnEnable(); });
        if (!b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            pendingStart_.push_back(b);
        }
    }
}

void World::Deactivate(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    // Deactivating the object ends its routines; DisableBehaviour leaves them running.
    routines_.StopAll(b->id());
    if (b->enabledCalled_) {
        b->enabledCalled_ = false;
        Guard(b, "OnDisable", [&] { b->OnDisable(); });
    }
}

void World::EnableBehaviour(Behaviour* b) {
    if (b->awoken_ && b->gameObject()->activeInHierarchy()) Activate(b);
}

void World::DisableBehaviour(Behaviour* b) {
    if (b->enabledCalled_) {
        b->enabledCalled_ = false;
        Guard(b, "OnDisable", [&] { b->OnDisable(); });
    }
}

// Works in rounds, since a Start may create behaviours that queue their own. With 3 waiting and 2
// more queued meanwhile, the rounds cover entries 0 to 2 and then 3 to 4.
void World::RunPendingStarts() {
    std::size_t done = 0;
    while (done < pendingStart_.size()) {
        const std::size_t end = pendingStart_.size();
        // Every waiting behaviour hears the creation-time resume before any of them starts, so
        // a store that loads on resume is loaded before the first Start reads it.
        for (std::size_t i = done; i < end; ++i) {
            Behaviour* b = pendingStart_[i].get();
            if (!b || b->resumed_ || !b->enabledCalled_) continue;
            b->resumed_ = true;
            Guard(b, "OnApplicationPause", [&] { b->OnApplicationPause(false); });
        }
        for (std::size_t i = done; i < end; ++i) {
            Behaviour* b = pendingStart_[i].get();
            if (!b) continue;
            // Cleared even if Start is skipped, so a behaviour disabled meanwhile is queued again
            // after its next OnEnable.
            b->startQueued_ = false;
            if (b->started_ || !b->enabledCalled_ || b->destroying_) continue;
            b->started_ = true;
            Guard(b, "Start", [&] { b->Start(); });
        }
        done = end;
    }
    pendingStart_.clear();
}

// While behaviourLoops_ is above 0, FlushDestroyed puts off compaction, so index i keeps its
// meaning even if a callback destroys behaviours. Enabled but not yet started ones are passed
// over.
template <class Fn>
void World::ForEachBehaviour(std::vector<Behaviour*>& list, Fn&& fn) {
    // Behaviours added during the loop are skipped: they have not started yet. Entries of
    // behaviours destroyed meanwhile (a scene loaded now) read as null until the loop ends.
    ++behaviourLoops_;
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b && b->enabledCalled_ && b->started_ && !b->destroying_) fn(b);
    }
    --behaviourLoops_;
}

void World::Frame(float unscaledSeconds) {
    // NaN, infinity and negative times count as 0; one NaN in the sums would never leave them.
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0) unscaledSeconds = 0;
    Clock& c = clock_;
    ++c.frameCount;
    c.unscaledDeltaTime = unscaledSeconds;
    c.unscaledTime += unscaledSeconds;
    // Capped first, then scaled: 0.5 s with a cap of 0.1 and a scale of 0.5 gives 0.05. The cap
    // bounds the number of steps after a long stall.
    const float frameDelta = std::min(unscaledSeconds, c.maximumDeltaTime) * c.timeScale;
    c.deltaTime = frameDelta;
    c.frameTime += frameDelta;
    c.time = c.frameTime;
    c.accumulator += frameDelta;

    for (Subsystem* s : subsystems_)
        s->BeginFrame();
    RunPendingStarts();

    // A step is taken when a whole step length has accumulated; the small tolerance keeps
    // frame times that are exact multiples of the step from drifting a step late.
    const double step = c.fixedDeltaTime;
    // A frame of 0.05 with a step of 0.02 takes two steps and leaves 0.01 for the next frame.
    while (c.accumulator + 1e-9 >= step) {
        c.accumulator -= step;
        c.fixedTime += step;
        // During a step, time and deltaTime are those of the step, so waits and calls begun in
        // FixedUpdate count from fixedTime. Both go back to the frame's values after the loop.
        c.time = c.fixedTime;
        c.deltaTime = c.fixedDeltaTime;
        c.inFixedStep = true;
        ++c.fixedStepCount;
        ForEachBehaviour(fixedUpdaters_,
                         [&](Behaviour* b) { Guard(b, "FixedUpdate", [&] { b->FixedUpdate(); }); });
        for (Subsystem* s : subsystems_)
            s->FixedStep(c.fixedDeltaTime);
        routines_.ResumeFixedStep();
        c.inFixedStep = false;
    }
    c.time = c.frameTime;
    c.deltaTime = frameDelta;

    RunPendingStarts();
    ForEachBehaviour(updaters_, [&](Behaviour* b) { Guard(b, "Update", [&] { b->Update(); }); });
    routines_.ResumeFrame();
    RunDelayedCalls();
    for (Subsystem* s : subsystems_)
        s->Animate(frameDelta);
    ForEachBehaviour(lateUpdaters_,
                     [&](Behaviour* b) { Guard(b, "LateUpdate", [&] { b->LateUpdate(); }); });
    for (Subsystem* s : subsystems_)
        s->Render();
    routines_.ResumeEndOfFrame();
    // The behaviour loops of this frame are over, so a load can replace the scene. The flush after
    // it takes what the frame's callbacks marked.
    scenes_.ApplyPending();
    FlushDestroyed();
    for (Subsystem* s : subsystems_)
        s->EndFrame();
}

// ---- delayed calls ----

void World::QueueCall(const DelayedCall& call, float delay) {
    DelayedCall c = call;
    c.due = clock_.time + std::max(0.0f, delay);
    c.sequence = ++callSequence_;
    // Sorted by due time and then by sequence, so calls due together run in the order they were
    // queued.
    auto pos = std::upper_bound(calls_.begin(), calls_.end(), c, [](const auto& a, const auto& b) {
        return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
    });
    calls_.insert(pos, c);
    // Grown here, where calls are queued (mostly while a level loads), never when they fall due.
    if (dueCalls_.capacity() < calls_.capacity()) dueCalls_.reserve(calls_.capacity());
}

void World::CancelCalls(ObjectId owner, const MethodKey* key) {
    auto match = [&](const DelayedCall& c) {
        return c.owner == owner && (!key || c.method == *key);
    };
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), match), calls_.end());
    // RunDelayedCalls may be in the middle of this list, so entries are blanked rather than
    // erased, which would shift those still to run.
    for (auto& c : dueCalls_)
        if (match(c)) c.owner = {};  // due this frame but not yet run
}

bool World::HasCalls(ObjectId owner, const MethodKey* key) const {
    for (const auto& c : calls_)
        if (c.owner == owner && (!key || c.method == *key)) return true;
    return false;
}

void World::RunDelayedCalls() {
    // Frame times are sums of floats; a call due within a microsecond of now is due now.
    const double now = clock_.time + 1e-6;
    std::size_t n = 0;
    while (n < calls_.size() && calls_[n].due <= now)
        ++n;
    if (n == 0) return;
    // Moved out before any runs, so callbacks can queue and cancel without disturbing the loop. A
    // call that one of them queues with no delay waits for the next frame.
    dueCalls_.assign(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(n));
    calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t i = 0; i < dueCalls_.size(); ++i) {
        // A copy, because QueueCall may make dueCalls_ reallocate.
        DelayedCall call = dueCalls_[i];
        auto* b = static_cast<Behaviour*>(Object::Resolve(call.owner));
        if (!b || b->destroying_) continue;
        // Queued again before it runs, so a cancel from inside the callback also ends the
        // repetition. Counted from the old due time: due 2.0, repeat 0.5, run at 2.03 gives a
        // delay of 0.47 and no drift. If the next turn is already past, QueueCall takes 0 and
        // missed turns are not made up.
        if (call.repeat > 0) {
            DelayedCall again = call;
            QueueCall(again, static_cast<float>(call.due + call.repeat - clock_.time));
        }
        Guard(b, "Invoke", [&] { call.thunk(b, call.method); });
    }
    dueCalls_.clear();
}

// ---- destruction ----

namespace {
void MarkTree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (Transform* child : o->transform()->children())
        MarkTree(child->gameObject(), out);
}
}  // namespace

// The whole tree is marked at once, so its behaviours get no more frame callbacks, while OnDisable
// and OnDestroy wait for FlushDestroyed.
void World::Destroy(GameObject* object, float delay) {
    if (!object || object->destroying_) return;
    if (delay > 0) {
        // Kept by id, so an object gone before the time is simply not found. The time is game time
        // and follows timeScale.
        timedDestroys_.push_back({object->id(), clock_.time + delay});
        return;
    }
    TreeList list;
    std::vector<GameObject*>& tree = *list;
    MarkTree(object, tree);
    for (GameObject* o : tree) {
        o->destroying_ = true;
        for (auto& c : o->components_)
            c->destroying_ = true;
    }
    destroyQueue_.push_back(object);
}

void World::Destroy(Component* component, float delay) {
    if (!component || component->destroying_) return;
    if (dynamic_cast<Transform*>(component)) {
        Log("Destroying the transform of " + component->name() + " is not possible");
        return;
    }
    if (delay > 0) {
        timedDestroys_.push_back({component->id(), clock_.time + delay});
        return;
    }
    component->destroying_ = true;
    componentDestroyQueue_.push_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object->transform()->root()->gameObject();
    std::vector<GameObject*> tree;
    MarkTree(root, tree);
    for (GameObject* o : tree)
        o->scene_ = GameObject::kPersistentScene;
}

// Runs the last callbacks and takes the behaviour out of the lists; the caller frees it. OnDisable
// comes before OnDestroy, and a behaviour that never had Awake gets no OnDestroy.
void World::DestroyComponentNow(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        routines_.StopAll(b->id());
        CancelCalls(b->id(), nullptr);
        if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            Guard(b, "OnDisable", [&] { b->OnDisable(); });
        }
        if (b->awoken_) Guard(b, "OnDestroy", [&] { b->OnDestroy(); });
        const auto clear = [b](std::vector<Behaviour*>& list) {
            // Replaced by null instead of erased, since a loop over the list may be running.
            std::replace(list.begin(), list.end(), b, static_cast<Behaviour*>(nullptr));
        };
        clear(behaviours_);
        if (b->frameCallbacks_ & Behaviour::kFixedUpdate) clear(fixedUpdaters_);
        if (b->frameCallbacks_ & Behaviour::kUpdate) clear(updaters_);
        if (b->frameCallbacks_ & Behaviour::kLateUpdate) clear(lateUpdaters_);
        behavioursDirty_ = true;
    }
}

void World::DestroyNow(GameObject* root) {
    TreeList list;
    std::vector<GameObject*>& tree = *list;
    // Gathered and marked again because children may have joined since Destroy marked the tree.
    MarkTree(root, tree);
    for (GameObject* o : tree) {
        o->destroying_ = true;
        for (auto& c : o->components_)
            c->destroying_ = true;
    }
    // The callbacks of the tree run before its objects are freed, so they can still reach one
    // another.
    for (GameObject* o : tree)
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            DestroyComponentNow(o->components_[i].get());
    // Takes the root out of a parent that lives on. The links inside the tree go next, so none
    // points at an object the erase has already freed.
    root->transform()->DetachFromParent();
    for (GameObject* o : tree)
        o->transform_->children_.clear();
    for (GameObject* o : tree)
        o->transform_->parent_ = nullptr;
    // Delete exactly the objects of this tree.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](const std::unique_ptr<GameObject>& p) {
                                      return std::find(tree.begin(), tree.end(), p.get()) !=
                                             tree.end();
                                  }),
                   objects_.end());
}

void World::FlushDestroyed() {
    if (!timedDestroys_.empty()) {
        for (std::size_t i = 0; i < timedDestroys_.size();) {
            if (timedDestroys_[i].due <= clock_.time) {
                Object* o = Object::Resolve(timedDestroys_[i].target);
                timedDestroys_.erase(timedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
                if (auto* go = dynamic_cast<GameObject*>(o))
                    Destroy(go);
                else if (auto* c = dynamic_cast<Component*>(o))
                    Destroy(c);
            } else {
                ++i;
            }
        }
    }
    // Callbacks run here may destroy more; keep going until nothing is queued.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
            Component* c = componentDestroyQueue_[i].get();
            if (!c || c->gameObject()->destroying_) continue;  // goes with its object
            DestroyComponentNow(c);
            auto& list = c->gameObject()->components_;
            list.erase(std::find_if(list.begin(), list.end(),
                                    [&](const auto& p) { return p.get() == c; }));
        }
        componentDestroyQueue_.clear();
        // A child destroyed on its own may have gone with its parent already; its entry then reads
        // as null.
        for (std::size_t i = 0; i < destroyQueue_.size(); ++i)
            if (GameObject* o = destroyQueue_[i].get()) DestroyNow(o);
        destroyQueue_.clear();
    }
    // Inside a running loop, as with a scene loaded from an Update, the null entries stay and a
    // later flush removes them.
    if (behavioursDirty_ && behaviourLoops_ == 0) CompactBehaviours();
}

void World::CompactBehaviours() {
    for (auto* list : {&behaviours_, &fixedUpdaters_, &updaters_, &lateUpdaters_})
        list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
    behavioursDirty_ = false;
}

void World::DestroySceneObjects(int sceneHandle, bool allButPersistent) {
    (void)sceneHandle;
    // Just roots are destroyed, and their children follow. Destroy without a delay marks and
    // queues but removes nothing from objects_, so the loop stays valid until the flush.
    for (const auto& o : objects_) {
        if (o->transform_->parent_ || o->destroying_) continue;
        if (allButPersistent && o->scene_ == GameObject::kPersistentScene) continue;
        Destroy(o.get());
    }
    FlushDestroyed();
}

// ---- application state ----

void World::SetApplicationPaused(bool paused) {
    for (Subsystem* s : subsystems_)
        s->ApplicationPauseChanged(paused);
    // Counted as a loop so that null entries stay in place. Unlike ForEachBehaviour, it also
    // reaches enabled behaviours that have not started.
    ++behaviourLoops_;
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->enabledCalled_ && !b->destroying_)
            Guard(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
    }
    --behaviourLoops_;
}

void World::SetApplicationFocused(bool focused) {
    for (Subsystem* s : subsystems_)
        s->ApplicationFocusChanged(focused);
    ++behaviourLoops_;
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->enabledCalled_ && !b->destroying_)
            Guard(b, "OnApplicationFocus", [&] { b->OnApplicationFocus(focused); });
    }
    --behaviourLoops_;
}

// These forms act on the current world and throw if there is none.
void Destroy(GameObject* object, float delay) {
    World::Current().Destroy(object, delay);
}
void Destroy(Component* component, float delay) {
    World::Current().Destroy(component, delay);
}
void DontDestroyOnLoad(GameObject* object) {
    World::Current().DontDestroyOnLoad(object);
}

}  // namespace engine
