#pragma once
// Timed routines: C++20 coroutines owned by a behaviour. A routine runs at once up to its first
// co_await and is resumed by the world at the point of the frame that its await names:
//   co_await WaitForSeconds{s};          scaled time, resumed with the frame's routines
//   co_await WaitForSecondsRealtime{s};  unscaled time
//   co_await NextFrame{};                after the next frame's updates
//   co_await WaitForFixedUpdate{};       after the next physics step
//   co_await WaitForEndOfFrame{};        after this frame's rendering
//   co_await handle;                     until another routine has finished
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "engine/core/object.h"

namespace engine {

enum class WaitKind : std::uint8_t {
    None,
    Seconds,
    SecondsRealtime,
    NextFrame,
    FixedUpdate,
    EndOfFrame,
    Routine
};

struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 is the empty handle
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;         // for the two Seconds kinds
    std::uint64_t stamp = 0;  // phase counter at suspension (see RoutineScheduler)
    RoutineHandle target;     // for WaitKind::Routine
};

namespace detail {
// Routine frames come from per-size free lists: a routine started again (nitro, a jump) reuses
// the frame its last run left, so a warm frame allocates nothing for it.
void* AllocateRoutineFrame(std::size_t size);
// Fills the frame free lists with a few frames of each common size (once per process).
void StockRoutineFrames();
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

class Routine {
  public:
    struct promise_type {
        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeRoutineFrame(frame, size);
        }
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    Handle handle_;
};

namespace detail {
// Fills the wait of a suspending routine; defined by the scheduler, which knows the clocks.
void SuspendRoutine(Routine::promise_type& p, WaitKind kind, double seconds, RoutineHandle target);
bool RoutineFinished(RoutineHandle h);

template <WaitKind K>
struct SimpleAwait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { SuspendRoutine(h.promise(), K, 0, {}); }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendRoutine(h.promise(), WaitKind::Seconds, seconds, {});
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendRoutine(h.promise(), WaitKind::SecondsRealtime, seconds, {});
    }
    void await_resume() const noexcept {}
};

struct NextFrame : detail::SimpleAwait<WaitKind::NextFrame> {};
struct WaitForFixedUpdate : detail::SimpleAwait<WaitKind::FixedUpdate> {};
struct WaitForEndOfFrame : detail::SimpleAwait<WaitKind::EndOfFrame> {};

// Awaiting a handle waits until that routine has finished or been stopped.
inline auto operator co_await(RoutineHandle target) {
    struct Await {
        RoutineHandle target;
        bool await_ready() const { return detail::RoutineFinished(target); }
        void await_suspend(Routine::Handle h) const {
            detail::SuspendRoutine(h.promise(), WaitKind::Routine, 0, target);
        }
        void await_resume() const noexcept {}
    };
    return Await{target};
}

}  // namespace engine
