/*
 * Runs coroutines from slots in a vector and takes their frames from pooled free lists. Start puts
 * a routine in a slot and runs it to its first await, where Suspend writes into the promise what
 * it waits for and from which frame or step on. The world then calls the three phase methods, and
 * ResumeWhere picks the records whose wait is over. Resume and Finish share the end of a routine,
 * because a running frame cannot be destroyed. Handles carry a generation, so one kept past its
 * routine's end matches nothing in a reused slot.
 */
#include "engine/core/routine_scheduler.h"

#include <array>
#include <mutex>
#include <string>

#include "engine/base/log.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

// Emptying the source leaves one owner per frame; without the self test, a move onto itself would
// destroy the frame it keeps.
Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

namespace detail {
namespace {
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 64;  // frames up to 4 KiB are pooled

// The link lies in the first bytes of the free frame itself, so a list needs no memory of its own.
struct FreeFrame {
    FreeFrame* next;
};
std::mutex g_frameMutex;
std::array<FreeFrame*, kFrameClasses> g_freeFrames{};

// Rounds up to 64-byte grains: 64 gives class 0, 65 gives 1, 4096 gives 63. Size 0 wraps to the
// largest value and so goes to the heap.
std::size_t FrameClass(std::size_t size) {
    return (size + kFrameGrain - 1) / kFrameGrain - 1;
}
}  // namespace

void StockRoutineFrames() {
#if !defined(__SANITIZE_ADDRESS__)
    // Once per process, when the first world is made: the first jump or nitro of a ride then
    // takes its frame from here. Small frames are the common ones.
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::size_t c = 0; c < kFrameClasses / 2; ++c) {
            const int count = c < 16 ? 4 : 1;
            for (int i = 0; i < count; ++i) {
                auto* f = static_cast<FreeFrame*>(::operator new((c + 1) * kFrameGrain));
                std::lock_guard<std::mutex> lock(g_frameMutex);
                f->next = g_freeFrames[c];
                g_freeFrames[c] = f;
            }
        }
    });
#endif
}

void* AllocateRoutineFrame(std::size_t size) {
#if !defined(__SANITIZE_ADDRESS__)  // sanitizer builds keep frames on the checked heap
    if (const std::size_t c = FrameClass(size); c < kFrameClasses) {
        {
            std::lock_guard<std::mutex> lock(g_frameMutex);
            if (FreeFrame* f = g_freeFrames[c]) {
                g_freeFrames[c] = f->next;
                return f;
            }
        }
        // The whole class size is requested, not the asked size, because once freed this block may
        // serve a larger frame of the same class.
        return ::operator new((c + 1) * kFrameGrain);
    }
#endif
    return ::operator new(size);
}

// The size must be the one the frame was allocated with: it alone tells pool from heap and picks
// the list.
void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    if (!frame) return;
#if !defined(__SANITIZE_ADDRESS__)
    if (const std::size_t c = FrameClass(size); c < kFrameClasses) {
        auto* f = static_cast<FreeFrame*>(frame);
        std::lock_guard<std::mutex> lock(g_frameMutex);
        f->next = g_freeFrames[c];
        g_freeFrames[c] = f;
        return;
    }
#endif
    ::operator delete(frame);
}

void SuspendRoutine(Routine::promise_type& p, WaitKind kind, double seconds, RoutineHandle target) {
    World::Current().routines().Suspend(p, kind, seconds, target);
}
bool RoutineFinished(RoutineHandle h) {
    return !World::Current().routines().IsRunning(h);
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
    for (auto& r : records_)
        if (r.alive && r.handle) r.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* owner) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[slot];
    r.handle = h;
    r.owner = owner ? owner->id() : ObjectId{};
    r.alive = true;
    ++running_;
    // Taken before Resume, which may move the vector or end the routine; if it ended, the
    // generation no longer matches and an empty handle is returned.
    RoutineHandle handle{slot, r.generation};
    Resume(slot);
    return IsRunning(handle) ? handle : RoutineHandle{};
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    if (!h || h.slot >= records_.size()) return false;
    const Record& r = records_[h.slot];
    return r.alive && r.generation == h.generation;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (IsRunning(h)) Finish(h.slot);
}

void RoutineScheduler::StopAll(ObjectId owner) {
    for (std::uint32_t i = 0; i < records_.size(); ++i)
        if (records_[i].alive && records_[i].owner == owner) Finish(i);
}

void RoutineScheduler::Finish(std::uint32_t slot) {
    Record& r = records_[slot];
    if (!r.alive) return;
    r.alive = false;
    --running_;
    // Outdates the handles given out for this slot; 0 is skipped on wraparound.
    if (++r.generation == 0) r.generation = 1;
    if (r.resuming) return;  // the resume in progress destroys the frame when it returns
    r.handle.destroy();
    r.handle = {};
    free_.push_back(slot);
}

void RoutineScheduler::Resume(std::uint32_t slot) {
    Record& r = records_[slot];
    auto& promise = r.handle.promise();
    promise.wait = {};
    r.resuming = true;
    r.handle.resume();
    Record& after = records_[slot];  // resuming may have started routines and grown the vector
    after.resuming = false;
    if (!after.alive) {  // stopped from inside itself
        after.handle.destroy();
        after.handle = {};
        free_.push_back(slot);
        return;
    }
    if (auto error = after.handle.promise().error) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        Object* owner = Object::Resolve(after.owner);
        Log("Exception in routine of " + (owner ? owner->name() : std::string("?")) + ": " + what);
        Finish(slot);
        return;
    }
    if (after.handle.done()) Finish(slot);
}

void RoutineScheduler::Suspend(Routine::promise_type& p, WaitKind kind, double seconds,
                               RoutineHandle target) {
    p.wait.kind = kind;
    p.wait.target = target;
    switch (kind) {
        case WaitKind::Seconds:
            p.wait.until = clock_.time + seconds;
            break;
        case WaitKind::SecondsRealtime:
            p.wait.until = clock_.unscaledTime + seconds;
            break;
        default:
            break;
    }
    switch (kind) {
        case WaitKind::FixedUpdate:
            // Inside a fixed phase the stamp is one ahead: with fixedPhase_ at 7 it is 8, so the
            // running sweep passes it over and the next step takes it.
            p.wait.stamp = fixedPhase_ + (inFixedPhase_ ? 1 : 0);
            break;
        case WaitKind::EndOfFrame:
            p.wait.stamp = clock_.frameCount + (inEndPhase_ ? 1 : 0);
            break;
        default:
            p.wait.stamp = clock_.frameCount;
            break;
    }
}

template <class Pred>
void RoutineScheduler::ResumeWhere(Pred&& pred) {
    // Routines started while resuming are appended and wait for a later phase.
    const std::size_t n = records_.size();
    // A new routine can also land in a reused slot this loop has yet to visit; its stamp then
    // keeps it out of the phase. Records are looked up by index each round because Resume may grow
    // the vector.
    for (std::uint32_t i = 0; i < n; ++i) {
        Record& r = records_[i];
        if (!r.alive || r.resuming) continue;
        const RoutineWait& w = r.handle.promise().wait;
        if (!pred(w)) continue;
        Object* owner = Object::Resolve(r.owner);
        // An owner id of generation 0 means no owner, and such a routine runs on; one whose owner
        // is gone ends here.
        if (r.owner.generation != 0 && !owner) {
            Finish(i);
            continue;
        }
        Resume(i);
    }
}

void RoutineScheduler::ResumeFrame() {
    inFramePhase_ = true;
    const std::uint64_t frame = clock_.frameCount;
    ResumeWhere([&](const RoutineWait& w) {
        if (w.stamp >= frame) return false;  // suspended during this frame
        switch (w.kind) {
            case WaitKind::NextFrame:
                return true;
            case WaitKind::Seconds:
                return w.until <= clock_.time + 1e-6;
            case WaitKind::SecondsRealtime:
                return w.until <= clock_.unscaledTime + 1e-6;
            // If the target ends in this sweep, a waiter in a later slot goes on at once and one
            // in an earlier slot goes on next frame.
            case WaitKind::Routine:
                return !IsRunning(w.target);
            default:
                return false;
        }
    });
    inFramePhase_ = false;
}

void RoutineScheduler::ResumeFixedStep() {
    inFixedPhase_ = true;
    const std::uint64_t phase = fixedPhase_;
    ResumeWhere(
        [&](const RoutineWait& w) { return w.kind == WaitKind::FixedUpdate && w.stamp <= phase; });
    inFixedPhase_ = false;
    // Counted after the sweep, so a wait begun between two steps already carries the number of the
    // next one.
    ++fixedPhase_;
}

void RoutineScheduler::ResumeEndOfFrame() {
    inEndPhase_ = true;
    const std::uint64_t frame = clock_.frameCount;
    ResumeWhere(
        [&](const RoutineWait& w) { return w.kind == WaitKind::EndOfFrame && w.stamp <= frame; });
    inEndPhase_ = false;
}

}  // namespace engine
