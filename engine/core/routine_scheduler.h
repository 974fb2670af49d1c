#pragma once
// Keeps the running routines and resumes each at the point of the frame its await names.
// Resuming never allocates: records live in one vector whose slots are reused.
#include <cstdint>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Behaviour;
struct Clock;

class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {
        // Room for the routines a level runs at once, so starting one does not grow the lists.
        records_.reserve(64);
        free_.reserve(64);
        detail::StockRoutineFrames();
    }
    ~RoutineScheduler();

    // Runs the routine up to its first await; returns an empty handle if it finished at once.
    RoutineHandle Start(Routine routine, Behaviour* owner);
    void Stop(RoutineHandle h);
    void StopAll(ObjectId owner);
    bool IsRunning(RoutineHandle h) const;
    std::size_t runningCount() const { return running_; }

    // Phases of the frame.
    void ResumeFrame();       // NextFrame, WaitForSeconds(Realtime), waits on other routines
    void ResumeFixedStep();   // WaitForFixedUpdate
    void ResumeEndOfFrame();  // WaitForEndOfFrame

    // Called by the awaitables.
    void Suspend(Routine::promise_type& p, WaitKind kind, double seconds, RoutineHandle target);

  private:
    struct Record {
        Routine::Handle handle;
        ObjectId owner;
        std::uint32_t generation = 1;
        bool alive = false;
        bool resuming = false;  // inside resume: a stop only marks it
    };
    template <class Pred>
    void ResumeWhere(Pred&& pred);
    void Resume(std::uint32_t slot);
    void Finish(std::uint32_t slot);

    const Clock& clock_;
    std::vector<Record> records_;
    std::vector<std::uint32_t> free_;
    std::size_t running_ = 0;
    // Phase counters: a routine suspended during a phase is not resumed by the same phase.
    std::uint64_t fixedPhase_ = 0;
    bool inFixedPhase_ = false;
    bool inEndPhase_ = false;
    bool inFramePhase_ = false;
};

}  // namespace engine
