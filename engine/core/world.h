#pragma once
// The world owns every live object and runs the frame:
//   input -> pending starts -> physics steps (FixedUpdate, subsystems, routines waiting for the
//   step) -> pending starts -> Update -> due routines and delayed calls -> animation ->
//   LateUpdate -> render -> end-of-frame routines -> scene loads -> deferred destruction.
// One world is current at a time; the engine-style statics (Time, GameObject::Find, Destroy)
// act on it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/delayed_call.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"

namespace engine {

class Behaviour;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* current();
    static World& Current();  // throws when there is none

    // Runs one frame of `unscaledSeconds` real time.
    void Frame(float unscaledSeconds);

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Random& random() { return random_; }
    SceneManager& scenes() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }

    void AddSubsystem(Subsystem* s);
    void RemoveSubsystem(Subsystem* s);
    // Tells every subsystem that a scene has been built (the scene manager calls it).
    void NotifySceneBuilt();
    // The first subsystem that is a T. Answers are remembered per type until the list changes:
    // components look their subsystem up every frame.
    template <class T>
    T* GetSubsystem() const {
        const std::type_info& type = typeid(T);
        for (const SubsystemLookup& l : subsystemLookups_)
            if (*l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (Subsystem* s : subsystems_)
            if ((found = dynamic_cast<T*>(s))) break;
        subsystemLookups_.push_back({&type, found});
        return found;
    }

    // Destruction happens at the end of the frame (or after `delay` scaled seconds).
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component, float delay = 0);
    // Marks a root object (and its tree) to survive scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // Application focus and pause, delivered to every active behaviour.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);

    // While a batch is open (scene building), new components are woken only when it closes, so
    // every object of a scene exists before the first Awake runs.
    void BeginBatch();
    void EndBatch();

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->destroying_ || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* c = o->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->destroying_ || (!includeInactive && !o->activeInHierarchy())) continue;
            o->GetComponents<T>(out);
        }
    }

    // Calls `fn` and logs (one line) whatever it throws; the frame goes on.
    template <class Fn>
    void Guard(const Object* who, const char* what, Fn&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogFailure(who, what, e.what());
        } catch (...) {
            LogFailure(who, what, "unknown exception");
        }
    }

    // Delayed calls (used by Behaviour).
    void QueueCall(const DelayedCall& call, float delay);
    void CancelCalls(ObjectId owner, const MethodKey* key);
    bool HasCalls(ObjectId owner, const MethodKey* key) const;

    // Object and component bookkeeping (used by GameObject).
    GameObject* NewObject(std::string name, Transform* parent);
    void OnComponentAdded(Component* c);
    void Activate(Component* c);    // wake and enable as the object becomes active
    void Deactivate(Component* c);  // disable and stop routines
    void EnableBehaviour(Behaviour* b);
    void DisableBehaviour(Behaviour* b);
    int activeSceneHandle() const { return activeScene_; }
    void SetActiveSceneHandle(int h) { activeScene_ = h; }
    // Destroys every object of the given scene handle now (used by scene loading).
    void DestroySceneObjects(int sceneHandle, bool allButPersistent);

  private:
    void RunPendingStarts();
    void RunDelayedCalls();
    void FlushDestroyed();
    void DestroyNow(GameObject* o);
    void DestroyComponentNow(Component* c);
    void LogFailure(const Object* who, const char* what, const char* message);
    template <class Fn>
    void ForEachBehaviour(std::vector<Behaviour*>& list, Fn&& fn);
    void CompactBehaviours();

    Clock clock_;
    Random random_;
    SceneManager scenes_;
    RoutineScheduler routines_;
    std::vector<Subsystem*> subsystems_;
    struct SubsystemLookup {
        const std::type_info* type;
        void* found;  // a T*, or null
    };
    mutable std::vector<SubsystemLookup> subsystemLookups_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;  // every live behaviour, in creation order
    // The behaviours whose class overrides FixedUpdate / Update / LateUpdate, each in creation
    // order (most engine components override none of them).
    std::vector<Behaviour*> fixedUpdaters_;
    std::vector<Behaviour*> updaters_;
    std::vector<Behaviour*> lateUpdaters_;
    std::vector<Ref<Behaviour>> pendingStart_;  // woken, enabled, Start not yet run
    std::vector<Ref<Component>> pendingAwake_;  // created inside a batch
    std::vector<DelayedCall> calls_;            // sorted by (due, sequence)
    std::vector<DelayedCall> dueCalls_;         // scratch, reused every frame
    struct TimedDestroy {
        ObjectId target;
        double due;
    };
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::uint64_t callSequence_ = 0;
    int batchDepth_ = 0;
    int activeScene_ = 0;
    bool behavioursDirty_ = false;  // some entries of the behaviour lists are null
    int behaviourLoops_ = 0;        // frame loops running; lists are compacted only outside them
    World* previous_ = nullptr;
};

// Engine-style statics acting on the current world.
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
