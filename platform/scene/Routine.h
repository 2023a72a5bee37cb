#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace gw {

using RoutineId = uint64_t;

/// What a suspended routine waits for.
enum class WaitKind : uint8_t {
    None,           ///< not started, or ready
    NextFrame,      ///< resume in the next frame's routine pass
    GameSeconds,    ///< until the game clock (scaled time) reaches `until`
    RealSeconds,    ///< until the unscaled clock reaches `until`
    Condition,      ///< until the predicate holds, checked once per frame
    Child,          ///< until the nested routine has finished
};

/// Awaitables for routines: `co_await NextFrame{}`, `co_await WaitSeconds{1.5f}`,
/// `co_await WaitRealSeconds{2}`, `co_await WaitUntil{[&] { return ready; }}`, and
/// `co_await SomeOtherRoutine()` to run a nested routine to its end.
struct NextFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};

/// The clock that routines wait on; the World provides it.
struct RoutineClock {
    double gameTime = 0;
    double realTime = 0;
    uint64_t frame = 0;
};

/// A timed routine: a C++20 coroutine owned by a component and resumed by the World.
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        uint64_t frame = 0;
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child;
        const RoutineClock* clock = nullptr;

        /// Coroutine frames come from a pool of free lists by size, so that routines started
        /// during play (speed changes, light cycles, menu timers) allocate nothing once warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size);

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(WaitUntil w);
        /// Runs the nested routine at once up to its first wait; the parent continues when it ends.
        struct ChildAwaiter;
        ChildAwaiter await_transform(Routine&& child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    /// Makes a few coroutine frames (eight) of each small size ahead (at start, before play), so
    /// that a routine first started in play takes no heap memory for its frame.
    static void ReserveFrames();
    bool done() const { return !handle_ || handle_.done(); }

    /// Runs one step when the awaited condition holds; returns true once finished.
    bool Tick(const RoutineClock& clock);
    /// Runs the routine from its start up to its first wait.
    void Begin(const RoutineClock& clock);

private:
    static bool Ready(promise_type& p, const RoutineClock& clock);
    static void Resume(Handle h, const RoutineClock& clock);
    Handle handle_;
};

/// Owns a nested routine for as long as the parent waits on it.
struct Routine::promise_type::ChildAwaiter {
    Routine child;
    promise_type* parent;
    bool await_ready();
    void await_suspend(std::coroutine_handle<promise_type>) {}
    void await_resume() {}
};

} // namespace gw
