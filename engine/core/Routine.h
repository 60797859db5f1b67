/*
 * Defines the coroutine type for frame routines, the wait types they can co_await, and an
 * operation that finishes later. A Routine owns its coroutine frame until Release hands it to the
 * Runtime, which wraps it in a RoutineTask. Each wait type suspends the routine and leaves a
 * RoutineWait in that task; the Runtime tests it in later phases and resumes the innermost frame.
 */
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using RoutineId = uint64_t;
struct RoutineTask;

// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind { Frame, GameSeconds, RealSeconds, Until, FixedStep, EndOfFrame };
    Kind kind = Kind::Frame;
    double until = 0;
    int64_t frame = 0; // frame of the suspension: only later frames resume it
    std::function<bool()> pred;
};

// A frame routine (C++20 coroutine). Start it with Behaviour::StartCoroutine, or co_await it
// from another routine to run it to its end first.
class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        // One task serves a whole chain of awaits: StartRoutine sets it on the outermost promise,
        // and await_suspend copies it from parent to child.
        RoutineTask* task = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // The body does not run until it is started or awaited, so the promise can get its task
        // before the first wait inside.
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            // Stopping at the end keeps the frame alive until its owner destroys it, so done() can
            // still be asked.
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    // A routine awaited inside another is held by the outer frame, so destroying the outermost
    // frame takes the whole chain with it.
    ~Routine() {
        if (h_) h_.destroy();
    }
    // The caller now owns the frame and must destroy it, as Runtime::Collect does.
    Handle Release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine inside a routine runs it at once, in the same task.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle h_;
};

namespace detail {
void Suspend(std::coroutine_handle<Routine::promise_type> h, RoutineWait wait);
}

// await_ready is false even for zero seconds, so the routine always pauses until a later frame.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

// A long operation (a scene load) that routines can await and callers can poll.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    void SetProgress(float p) { progress_ = p; }
    void Finish();
    void OnCompleted(std::function<void()> fn);

private:
    bool done_ = false;
    float progress_ = 0;
    std::vector<std::function<void()>> completed_;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

// The lambda holds its own shared pointer, which keeps the operation alive while it is awaited. A
// null operation counts as done, and even a finished one lets the routine go on only in a later
// frame.
inline WaitUntil operator co_await(const AsyncOperationPtr& op) {
    return WaitUntil{[op] { return !op || op->isDone(); }};
}

} // namespace engine
