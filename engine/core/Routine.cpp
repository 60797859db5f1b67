/*
 * Moves control between nested coroutine frames and turns each kind of await into a RoutineWait
 * for the Runtime. Awaiting a routine makes it the task's current frame; when it ends, control
 * goes straight back to the one that awaited it. When the outermost routine ends, its task is
 * marked finished.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/RoutineTask.h"
#include "engine/core/Time.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation && p.task && !p.task->finished) {
        p.task->current = p.continuation;
        return p.continuation;
    }
    // The outermost routine has no continuation. A child that failed has already marked the task
    // finished, so it ends here too and its parent is not resumed.
    if (p.task) p.task->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // A failing routine is logged and ends, with every routine that awaits it.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Error("routine failed with an unknown exception");
    }
    if (task) task->finished = true;
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    auto& p = h_.promise();
    p.continuation = parent;
    // The child joins the parent's task, so a wait inside it suspends the whole chain.
    p.task = parent.promise().task;
    if (p.task) p.task->current = h_;
    return h_;
}

namespace detail {
void Suspend(std::coroutine_handle<Routine::promise_type> h, RoutineWait wait) {
    RoutineTask* t = h.promise().task;
    if (!t) return;
    t->current = h;
    Runtime::Get().Suspend(t, std::move(wait));
}
} // namespace detail

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    // The due time is absolute: 2 seconds awaited at game time 10 are due at 12.
    detail::Suspend(h, {RoutineWait::Kind::GameSeconds, Time::timeAsDouble() + seconds});
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::Suspend(h, {RoutineWait::Kind::RealSeconds, Time::realtimeSinceStartupAsDouble() + seconds});
}
void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::Suspend(h, {RoutineWait::Kind::Frame});
}
void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::Suspend(h, {RoutineWait::Kind::Until, 0, 0, pred});
}
void WaitForFixedUpdate::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::Suspend(h, {RoutineWait::Kind::FixedStep});
}
void WaitForEndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::Suspend(h, {RoutineWait::Kind::EndOfFrame});
}

void AsyncOperation::Finish() {
    progress_ = 1;
    done_ = true;
    // done_ is set and the list moved out first, so a callback that registers another runs it at
    // once and does not change the list being walked.
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& c : callbacks) c();
}

void AsyncOperation::OnCompleted(std::function<void()> fn) {
    if (done_)
        fn();
    else
        completed_.push_back(std::move(fn));
}

} // namespace engine
