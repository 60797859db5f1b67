/*
 * Owns the game objects, scenes, routines and delayed calls, and drives them frame by frame in the
 * order Frame sets. Behaviours live in numbered slots, and a flag byte per slot says which passes
 * they have, whether they are ready and which lists they stand in. Each pass walks its own sorted
 * list of slots. Destroying a behaviour leaves a hole in the slots, which Compact closes at the
 * end of a frame, when no walk is under way.
 */
#include "engine/core/Runtime.h"

#include <nlohmann/json.hpp>
#include <algorithm>
#include <bit>
#include <exception>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/core/RoutineTask.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {
std::unique_ptr<Runtime>& Instance() {
    static std::unique_ptr<Runtime> r;
    return r;
}
// Slack for the due-time tests, because times summed from frame deltas can land a hair short.
constexpr double kTimeEpsilon = 1e-6;

// Logs a std::exception from one callback so that the loop around it goes on to the next. Other
// thrown types pass through.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}
} // namespace

// The pointer is set only once the constructor has returned, so nothing the constructor runs may
// call Get.
Runtime& Runtime::Get() {
    auto& r = Instance();
    if (!r) r = std::make_unique<Runtime>();
    return *r;
}

Runtime::Runtime() {
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    scenes_.push_back(std::make_unique<Scene>("Entry"));
    active_ = scenes_.back().get();
    ++enabledChange_;
}

Runtime::~Runtime() = default;

void Runtime::Reset(const Clock* clock) {
    auto& r = Instance();
    if (r) {
        // Tear down as a scene unload would, so OnDisable / OnDestroy run and Refs go null.
        std::vector<GameObject*> roots;
        // Gathered first, because DestroyNow takes objects out of objects_ and would upset a walk
        // over it.
        for (auto& o : r->objects_)
            if (!o->transform()->parent()) roots.push_back(o.get());
        for (auto* go : roots)
            if (go->IsAlive()) r->DestroyNow(go);
        for (auto& t : r->tasks_)
            if (t->root) t->root.destroy();
        r->tasks_.clear();
        // Only after the callbacks: they can reach the runtime through Get, which would build a
        // new one if this were gone.
        r.reset();
    }
    Time::Reset(clock);
    Get();
}

// ---------------------------------------------------------------- objects

GameObject* Runtime::NewGameObject(std::string name) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    go->SetName(std::move(name));
    go->storeSlot_ = objects_.size();
    objects_.push_back(std::move(go));
    return objects_.back().get();
}

// Gives the behaviour the next slot and a flag byte at the same index. It starts out with all
// three passes and joins their lists once it is ready.
void Runtime::RegisterBehaviour(Behaviour* b) {
    b->slot_ = behaviours_.size();
    behaviours_.push_back(b);
    ready_.push_back(kHas * (Behaviour::kFixedUpdatePass | Behaviour::kUpdatePass | Behaviour::kLateUpdatePass));
    NoteReady(b);
}

// Putting a behaviour to sleep clears only its kHas bit and leaves kListed. If it is woken before
// the next walk it is still in the list, and Rejoin does not add it twice.
void Runtime::SetPassAwake(const Behaviour* b, uint8_t pass, bool awake) {
    if (b->slot_ >= behaviours_.size() || behaviours_[b->slot_] != b) return;
    uint8_t& flags = ready_[b->slot_];
    const auto has = static_cast<uint8_t>(kHas * pass);
    if (!awake) {
        flags &= static_cast<uint8_t>(~has); // leaves the pass when next visited
    } else if (!(flags & has)) {
        flags |= has;
        if (flags & kReady) Rejoin(b->slot_);
    }
}

// Leaves a null hole instead of erasing, so the other slots keep their numbers during a walk. The
// zeroed flags make the walk drop this one, and SIZE_MAX makes a second call do nothing.
void Runtime::UnregisterBehaviour(Behaviour* b) {
    if (b->slot_ < behaviours_.size() && behaviours_[b->slot_] == b) {
        behaviours_[b->slot_] = nullptr;
        ready_[b->slot_] = 0;
        ++holes_;
    }
    b->slot_ = SIZE_MAX;
}

// Builds the list at the first ask; NoteEnabled keeps it current after that. Each list sits behind
// its own pointer, so the returned reference stays good when more types are tracked, though its
// contents change.
const std::vector<Behaviour*>& Runtime::Enabled(const TypeInfo& type) {
    if (auto at = std::find(trackedTypes_.begin(), trackedTypes_.end(), &type); at != trackedTypes_.end())
        return tracked_[static_cast<size_t>(at - trackedTypes_.begin())]->list;
    trackedTypes_.push_back(&type);
    auto t = std::make_unique<Tracked>();
    t->type = &type;
    for (Behaviour* b : behaviours_)
        if (b && b->enableCalled_ && b->GetTypeInfo().IsA(type)) t->list.push_back(b);
    tracked_.push_back(std::move(t));
    ++trackedVersion_;
    ++enabledChange_;
    return tracked_.back()->list;
}

// Bit i is set when IsA holds for tracked type i, so a match with types 0 and 2 gives 0b101. The
// result is cached in the TypeInfo until another type is tracked.
uint64_t Runtime::TrackedMask(const TypeInfo& info) const {
    if (info.trackedVersion != trackedVersion_) {
        uint64_t mask = 0;
        for (size_t i = 0; i < tracked_.size() && i < 64; ++i)
            if (info.IsA(*tracked_[i]->type)) mask |= uint64_t{1} << i;
        info.trackedMask = mask;
        info.trackedVersion = trackedVersion_;
    }
    return info.trackedMask;
}

bool Runtime::Ready(const Behaviour* b) {
    return b->started_ && b->enableCalled_ && !(b->gameObject() && b->gameObject()->destroyQueued_);
}

// Brings the kReady bit in line with Ready, and so must be called after a change to anything Ready
// reads.
void Runtime::NoteReady(Behaviour* b) {
    if (b->slot_ >= behaviours_.size() || behaviours_[b->slot_] != b) return;
    uint8_t& flags = ready_[b->slot_];
    if (!Ready(b)) {
        flags &= static_cast<uint8_t>(~kReady); // its pass entries leave when next visited
    } else if (!(flags & kReady)) {
        flags |= kReady;
        Rejoin(b->slot_);
    }
}

// Queues the slot for each pass it has and is not yet listed in. While slot 7 is being called,
// walkNext_ is 8: slot 12 goes to joiners_ and still runs in this walk, but slot 3 goes to
// deferred_ and waits for the next. Both lists stay sorted for the merge in Pass.
void Runtime::Rejoin(size_t slot) {
    for (size_t k = 0; k < kPasses; ++k) {
        const auto listed = static_cast<uint8_t>(kListed << k);
        if (!(ready_[slot] & (kHas << k)) || (ready_[slot] & listed)) continue;
        ready_[slot] |= listed;
        auto& list = walking_ == k && slot < walkNext_ ? deferred_ : joiners_[k];
        list.insert(std::upper_bound(list.begin(), list.end(), slot), slot);
    }
}

// Adding does not look for an existing entry, so call it with true once per enabling, or the
// behaviour is listed twice.
void Runtime::NoteEnabled(Behaviour* b, bool on) {
    NoteReady(b);
    if (tracked_.empty()) return;
    const TypeInfo& info = b->joinedType() ? *b->joinedType() : b->GetTypeInfo();
    const auto note = [&](std::vector<Behaviour*>& list) {
        if (on) {
            list.push_back(b);
            ++enabledChange_;
        } else if (auto it = std::find(list.begin(), list.end(), b); it != list.end()) {
            *it = list.back();
            list.pop_back();
            ++enabledChange_;
        }
    };
    // Only the lists of the type's tracked ancestors (most types have none): each list is its own.
    for (uint64_t mask = TrackedMask(info); mask; mask &= mask - 1)
        note(tracked_[static_cast<size_t>(std::countr_zero(mask))]->list);
    for (size_t i = 64; i < tracked_.size(); ++i)
        if (info.IsA(*tracked_[i]->type)) note(tracked_[i]->list);
}

void Runtime::QueueStart(Behaviour* b) { pendingStart_.emplace_back(b); }

// The destruction itself waits for EndOfFrame. Without a delay the object is marked at once, which
// takes its own behaviours out of the passes before it is gone.
void Runtime::QueueDestroy(Object* obj, float delay) {
    if (!obj || !obj->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj); go && delay <= 0) {
        go->destroyQueued_ = true;
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) NoteReady(b);
    }
    destroyQueue_.push_back({Ref<Object>(obj), Time::timeAsDouble() + std::max(0.0f, delay)});
}

void Runtime::DestroyNow(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyGameObjectTree(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroy: a Transform goes only with its GameObject");
            return;
        }
        DestroyComponent(c);
    }
}

namespace {
// The lists of trees being destroyed, kept for the next tree (a scene's roots, each coin and plate);
// a callback that destroys another tree meanwhile takes a list of its own.
std::vector<std::vector<GameObject*>>& SpareOrders() {
    static std::vector<std::vector<GameObject*>> spare;
    return spare;
}
void Farewell(Behaviour* b) {
    if (b->isActiveAndEnabled() && b->awakened()) Guarded([&] { b->OnDisable(); });
    if (b->awakened()) Guarded([&] { b->OnDestroy(); });
}
} // namespace

// Works in three walks over one list: gather the tree, run the callbacks, free the objects. The
// list leaves the spare store while in use, so a nested call cannot touch it.
void Runtime::DestroyGameObjectTree(GameObject* root) {
    std::vector<GameObject*> order;
    if (auto& spare = SpareOrders(); !spare.empty()) {
        order = std::move(spare.back());
        spare.pop_back();
    }
    // Children before parents; their behaviours leave the passes below. A scene's objects are all
    // over the heap and each pass below reads every one: ask for them ahead, all siblings at once.
    auto postOrder = [&order](auto& self, GameObject* go) -> void {
        const auto& kids = go->transform()->children();
        for (auto* c : kids) {
            Prefetch(&c->parent_); // near its object's pointer
            Prefetch(&c->children_);
        }
        for (auto* c : kids) self(self, c->gameObject());
        // Set on the whole tree before any callback, so Ready fails for its behaviours even if a
        // callback enables one.
        go->destroyQueued_ = true;
        order.push_back(go);
    };
    postOrder(postOrder, root);
    const size_t n = order.size();
    // Before the object at `k` of a walk over `order`: its successors' components on their way in.
    const auto WarmComponents = [](const std::vector<GameObject*>& list, size_t k) {
        const size_t count = list.size();
        if (k + 4 < count) Prefetch(&list[k + 4]->components_);
        if (k + 2 < count) {
            const auto& cs = list[k + 2]->components_;
            for (size_t i = 0; i < cs.size(); ++i) Prefetch(cs[i].get());
        }
    };
    // Callbacks first (children before parents), while everything still exists.
    for (size_t k = 0; k < n; ++k) {
        WarmComponents(order, k);
        GameObject* go = order[k];
        // By index, with the size read each time, as a callback may add components.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            auto* b = go->components_[i]->asBehaviour();
            if (!b || !b->IsAlive()) continue;
            StopRoutinesOf(b);
            Farewell(b);
            b->MarkEnableCalled(false);
        }
    }
    root->DetachFromParentOrRoots();
    for (size_t k = 0; k < n; ++k) {
        WarmComponents(order, k);
        FreeGameObject(order[k]);
    }
    order.clear();
    SpareOrders().push_back(std::move(order));
}

void Runtime::DestroyComponent(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        StopRoutinesOf(b);
        Farewell(b);
        b->MarkEnableCalled(false);
        UnregisterBehaviour(b);
    }
    c->MarkDestroyed();
    GameObject* go = c->gameObject();
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Runtime::FreeGameObject(GameObject* go) {
    for (auto& c : go->components_) {
        if (auto* b = c->asBehaviour()) {
            b->MarkEnableCalled(false);
            // Stopped a second time, because an OnDestroy may have started a routine after the
            // first.
            StopRoutinesOf(b);
            UnregisterBehaviour(b);
        }
        c->MarkDestroyed();
    }
    go->MarkDestroyed();
    go->transform_.MarkDestroyed(); // a Transform lives and dies with its object
    go->transform_.children_.clear();
    Transform::NoteHierarchyChange();
    go->transform_.parent_ = nullptr;
    auto it = go->storeSlot_ < objects_.size() && objects_[go->storeSlot_].get() == go
                  ? objects_.begin() + static_cast<std::ptrdiff_t>(go->storeSlot_)
                  : std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == go; });
    if (it != objects_.end()) {
        // Swapping with the last entry avoids a shift: freeing slot 1 of 5 moves the object at 4
        // to 1 and updates its slot. The pop deletes go, so it must not be used afterwards.
        std::swap(*it, objects_.back());
        (*it)->storeSlot_ = static_cast<size_t>(it - objects_.begin());
        objects_.pop_back();
    }
}

// ---------------------------------------------------------------- frame

template <class F>
void Runtime::Pass(uint8_t pass, F&& call) {
    // The behaviours that have the pass and are ready, in slot order: the pass's list merged with
    // those that became ready since (joiners, also those that become ready during this walk ahead of
    // it). New behaviours join once started; destroyed ones, those found not ready and those that
    // kept the pass's default (no-op) callback leave the list as it is walked.
    const auto k = static_cast<size_t>(std::countr_zero(pass));
    // Each pass has its own kListed and kHas bit, shifted by k: a pass flag of 4 gives k = 2, and
    // kHas << 2 is the bit SetPassAwake writes as kHas * 4.
    const auto listed = static_cast<uint8_t>(kListed << k);
    const auto has = static_cast<uint8_t>(kHas << k);
    auto& slots = passSlots_[k];
    auto& joiners = joiners_[k];
    walked_.clear();
    walking_ = k;
    walkNext_ = 0;
    const size_t n = slots.size();
    size_t i = 0, j = 0;
    for (;;) {
        size_t slot;
        // Takes the smaller head of the two sorted lists: slots 2, 5, 9 and joiners 3, 7 run as 2,
        // 3, 5, 7, 9. The joiners can grow during a call, so their size is read each time.
        if (j < joiners.size() && (i == n || joiners[j] < slots[i])) slot = joiners[j++];
        else if (i < n) slot = slots[i++];
        else break;
        // Set before the call, so Rejoin can tell whether a newly ready slot is ahead of the walk
        // or behind it.
        walkNext_ = slot + 1;
        // The behaviours are all over the heap: ask for one a few calls ahead while this one runs.
        if (i + 3 < n) __builtin_prefetch(behaviours_[slots[i + 3]]);
        if (!(ready_[slot] & kReady)) { // rejoins when ready again
            ready_[slot] &= static_cast<uint8_t>(~listed);
            continue;
        }
        if (ready_[slot] & has) {
            try {
                call(behaviours_[slot]);
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
            if (ready_[slot] & has) { // not destroyed by the call (that clears the flags), nor left
                walked_.push_back(slot);
                continue;
            }
        }
        ready_[slot] &= static_cast<uint8_t>(~listed);
    }
    walking_ = kPasses;
    slots.swap(walked_);
    // All joiners have been walked by now, so the deferred slots take their place for the next
    // walk of this pass.
    joiners.swap(deferred_);
    deferred_.clear();
}

void Runtime::RunStarts() {
    // Index loop: behaviours created by a Start join this same pass. Started and destroyed ones
    // leave the list as it is walked; the ones left wait, in their order.
    const uint64_t version = activityVersion_;
    // Entries before startsIdle_ were inactive at the last run. If activityVersion_ has not moved
    // they are skipped: with 40 idle entries and 2 new ones, the walk begins at index 40.
    const size_t from = startsVersion_ == version ? startsIdle_ : 0;
    size_t kept = from;
    for (size_t i = from; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i].get();
        if (!b || b->started_) continue;
        if (!b->isActiveAndEnabled()) {
            if (kept != i) pendingStart_[kept] = std::move(pendingStart_[i]);
            ++kept;
            continue;
        }
        // Set before the call, so a Start that throws is not run again.
        b->started_ = true;
        NoteReady(b);
        Guarded([&] { b->Start(); });
    }
    pendingStart_.erase(pendingStart_.begin() + static_cast<std::ptrdiff_t>(kept), pendingStart_.end());
    // What is left was inactive when passed, and still is if nothing changed since.
    startsIdle_ = pendingStart_.size();
    // If some activity changed during the walk, an entry passed over may be active by now, so the
    // next run must look at them all.
    startsVersion_ = activityVersion_ == version ? version : UINT64_MAX;
}

void Runtime::Frame(double realDelta) {
    auto& t = Time::Mutable();
    inFrame_ = true;
    t.frameCount += 1;
    t.unscaledDeltaTime = static_cast<float>(realDelta);
    t.deltaTime = static_cast<float>(realDelta * t.timeScale);
    t.time += realDelta * t.timeScale;
    t.unscaledTime += realDelta;

    onPollInput();

    // Carries leftover game time between frames: with a fixed step of 0.02, a frame of 0.05 runs
    // two steps and leaves 0.01.
    accumulator_ += realDelta * t.timeScale;
    int steps = 0;
    while (t.timeScale > 0 && accumulator_ + kTimeEpsilon >= t.fixedDeltaTime && steps < Time::kMaxFixedStepsPerFrame) {
        t.inFixedStep = true;
        t.fixedTime += t.fixedDeltaTime;
        RunStarts();
        Pass(Behaviour::kFixedUpdatePass, [](Behaviour* b) { b->FixedUpdate(); });
        onPhysicsStep();
        ResumeRoutines(RoutineWait::Kind::FixedStep);
        t.inFixedStep = false;
        accumulator_ -= t.fixedDeltaTime;
        ++steps;
    }
    // After a long stall, time beyond the step cap is dropped, down to one step at most, so slow
    // frames do not pile up more work.
    if (steps == Time::kMaxFixedStepsPerFrame) accumulator_ = std::min<double>(accumulator_, t.fixedDeltaTime);
    if (t.timeScale <= 0) accumulator_ = 0;

    RunStarts();
    Pass(Behaviour::kUpdatePass, [](Behaviour* b) { b->Update(); });
    // Before the routines, so one that has awaited the load since an earlier frame goes on in the
    // frame it finishes.
    StepSceneLoad();
    ResumeRoutines(RoutineWait::Kind::Frame);
    RunInvokes();
    Pass(Behaviour::kLateUpdatePass, [](Behaviour* b) { b->LateUpdate(); });
    onRender();
    EndOfFrame();
    inFrame_ = false;
    onFrameEnd();
}

void Runtime::EndOfFrame() {
    // An object that a callback queues without delay is due at this same time and goes in the next
    // round. The cap of 64 rounds ends a chain that keeps queueing more; the rest waits for a
    // later frame.
    const double now = Time::timeAsDouble();
    // Destroying may queue more destruction; keep going until nothing due is left.
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        // The due ones in queue order; the others stay queued, in theirs.
        std::vector<PendingDestroy> due;
        size_t kept = 0;
        for (size_t i = 0; i < destroyQueue_.size(); ++i) {
            auto& d = destroyQueue_[i];
            if (d.due <= now + kTimeEpsilon) due.push_back(std::move(d));
            else if (kept++ != i) destroyQueue_[kept - 1] = std::move(d);
        }
        destroyQueue_.erase(destroyQueue_.begin() + static_cast<std::ptrdiff_t>(kept), destroyQueue_.end());
        if (due.empty()) break;
        // An object queued twice, or already gone with its parent, reads as null here and is
        // skipped.
        for (auto& d : due)
            if (Object* o = d.obj.get()) DestroyNow(o);
    }
    ResumeRoutines(RoutineWait::Kind::EndOfFrame);
    onEndOfFrame();
    Compact();
}

void Runtime::Compact() {
    // Runs only with at least 64 holes that make up a quarter of the slots: of 400 slots, 100 must
    // be empty.
    if (holes_ < 64 || holes_ * 4 < behaviours_.size()) return;
    size_t w = 0;
    for (size_t r = 0; r < behaviours_.size(); ++r) {
        if (!behaviours_[r]) continue;
        behaviours_[w] = behaviours_[r];
        ready_[w] = ready_[r];
        behaviours_[w]->slot_ = w;
        ++w;
    }
    behaviours_.resize(w);
    ready_.resize(w);
    holes_ = 0;
    // The lists hold old slot numbers, so Rejoin rebuilds them. The kListed bits must be cleared
    // first, or it would skip the slots.
    for (size_t k = 0; k < kPasses; ++k) {
        passSlots_[k].clear();
        joiners_[k].clear();
    }
    for (size_t i = 0; i < w; ++i) {
        ready_[i] &= static_cast<uint8_t>(~(kListed | kListed << 1 | kListed << 2));
        if (ready_[i] & kReady) Rejoin(i);
    }
}

// ---------------------------------------------------------------- routines

RoutineId Runtime::StartRoutine(Behaviour* owner, Routine routine) {
    // Takes over the coroutine frame, which Collect frees later. The routine runs inside this call
    // up to its first wait, and may even be finished on return.
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    auto task = std::make_unique<RoutineTask>();
    task->id = ++nextRoutine_;
    task->owner = owner;
    if (owner) {
        task->ownerLife = owner->LifeFlag();
        owner->startedRoutine_ = true;
    }
    task->root = h;
    task->current = h;
    h.promise().task = task.get();
    RoutineTask* t = task.get();
    tasks_.push_back(std::move(task));
    RoutineId id = t->id;
    Resume(t);
    return id;
}

void Runtime::Suspend(RoutineTask* task, RoutineWait wait) {
    // The frame number keeps a wait from ending in the frame it began: NextFrame awaited during
    // Update of frame 10 is still waiting in that frame's routine phase and resumes in frame 11.
    wait.frame = Time::frameCount();
    task->wait = std::move(wait);
}

// Runs the innermost frame to its next wait or its end. Collect leaves a running routine alone, so
// one that stops itself is freed here, once control is back.
void Runtime::Resume(RoutineTask* t) {
    t->running = true;
    t->current.resume();
    t->running = false;
    if (t->finished || t->stopped) Collect(t);
}

void Runtime::Collect(RoutineTask* t) {
    if (t->running) return; // destroyed once it suspends
    if (t->root) {
        // The handle is cleared before the destroy, because destructors of the frame's locals can
        // call back into the runtime and must not free it twice.
        auto root = t->root;
        t->root = {};
        root.destroy();
    }
    t->finished = true;
}

void Runtime::StopRoutine(RoutineId id) {
    for (auto& t : tasks_)
        if (t->id == id && !t->finished) {
            t->stopped = true;
            Collect(t.get());
        }
}

void Runtime::StopRoutinesOf(const Behaviour* owner) {
    if (owner && !owner->startedRoutine_) return; // most never do: no walk over every routine
    for (size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask* t = tasks_[i].get();
        if (t->owner == owner && !t->finished) {
            t->stopped = true;
            Collect(t);
        }
    }
}

void Runtime::ResumeRoutines(RoutineWait::Kind phase) {
    if (tasks_.empty()) return;
    const int64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    std::optional<double> real; // read once, when a real-time wait first asks
    // Routines started during the walk have already run to their first wait, so this walk leaves
    // them out.
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask* t = tasks_[i].get();
        if (t->finished || t->running) continue;
        if (t->ownerLife && !*t->ownerLife) {
            t->stopped = true;
            Collect(t);
            continue;
        }
        const auto& w = t->wait;
        bool ready = false;
        // These phases do not compare frame numbers, since a routine awaiting fixed steps must go
        // on at each step, even with several in one frame.
        if (phase == RoutineWait::Kind::FixedStep || phase == RoutineWait::Kind::EndOfFrame) {
            ready = w.kind == phase;
        } else if (frame > w.frame) {
            switch (w.kind) {
            case RoutineWait::Kind::Frame: ready = true; break;
            case RoutineWait::Kind::GameSeconds: ready = now + kTimeEpsilon >= w.until; break;
            case RoutineWait::Kind::RealSeconds:
                if (!real) real = Time::realtimeSinceStartupAsDouble();
                ready = *real + kTimeEpsilon >= w.until;
                break;
            case RoutineWait::Kind::Until: {
                try {
                    // An empty predicate counts as true; one that throws ends its routine.
                    ready = !w.pred || w.pred();
                } catch (const std::exception& e) {
                    Log::Exception(e);
                    t->stopped = true;
                    Collect(t);
                    continue;
                }
                break;
            }
            default: break;
            }
        }
        if (ready) Resume(t);
    }
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) { return t->finished && !t->running; });
}

// ---------------------------------------------------------------- delayed calls

void Runtime::ScheduleInvoke(Behaviour* owner, const std::string& method, float seconds) {
    // The frame number holds the call back to a later frame even when seconds is 0.
    invokes_.push_back({Ref<Behaviour>(owner), method, Time::timeAsDouble() + seconds, Time::frameCount()});
}

void Runtime::CancelInvokes(const Behaviour* owner, const std::string* method) {
    std::erase_if(invokes_, [&](const InvokeEntry& e) {
        return e.owner.UnsafePtr() == owner && (!method || e.method == *method);
    });
}

bool Runtime::IsInvoking(const Behaviour* owner, const std::string& method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
        return e.owner.get() == owner && e.method == method;
    });
}

void Runtime::RunInvokes() {
    const double now = Time::timeAsDouble();
    const int64_t frame = Time::frameCount();
    const auto isDue = [&](const InvokeEntry& e) { return frame > e.frame && now + kTimeEpsilon >= e.due; };
    if (std::none_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) { return !e.owner || isDue(e); }))
        return;
    // The due ones are called by due time; the others stay queued in their order; dead owners' go.
    std::vector<InvokeEntry> due;
    // Closes gaps in place: if entry 1 of three is due, entry 2 moves to index 1 and the tail is
    // erased.
    size_t kept = 0;
    for (size_t i = 0; i < invokes_.size(); ++i) {
        auto& e = invokes_[i];
        if (!e.owner) continue;
        if (isDue(e)) due.push_back(std::move(e));
        else if (kept++ != i) invokes_[kept - 1] = std::move(e);
    }
    invokes_.erase(invokes_.begin() + static_cast<std::ptrdiff_t>(kept), invokes_.end());
    // Stable, so calls due at the same time keep the order they were scheduled in.
    std::stable_sort(due.begin(), due.end(), [](const InvokeEntry& a, const InvokeEntry& b) { return a.due < b.due; });
    for (auto& e : due) {
        Behaviour* b = e.owner.get();
        if (!b) continue;
        const MethodInfo* m = b->GetTypeInfo().FindMethod(e.method);
        if (!m) {
            Log::Error("Invoke: no method " + e.method + " on " + b->GetTypeInfo().name);
            continue;
        }
        Guarded([&] { m->call(b, nlohmann::json()); });
    }
}

// ---------------------------------------------------------------- scenes

std::vector<Scene*> Runtime::loadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

AsyncOperationPtr Runtime::LoadScene(const std::string& address) {
    auto op = std::make_shared<AsyncOperation>();
    // A refused request still gets an operation, already finished, so a routine that awaits it is
    // not left waiting forever.
    if (load_) {
        Log::Error("LoadSceneAsync: a scene load is already running: " + load_->address);
        op->Finish();
        return op;
    }
    load_ = std::make_unique<SceneLoad>(SceneLoad{address, op, 0});
    return op;
}

// Takes a load one stage further per frame: a request first seen here in frame 5 unloads the old
// scenes in frame 6 and builds the new one in frame 7.
void Runtime::StepSceneLoad() {
    if (!load_) return;
    SceneLoad& l = *load_;
    if (l.stage == 0) {
        // The request frame: nothing changes yet.
        l.stage = 1;
        l.op->SetProgress(0.1f);
        return;
    }
    FrameStats::Note("scene load " + l.address);
    if (l.stage == 1) {
        // Unload every scene but the persistent one, so registrations of the old scene are gone
        // before the new one's objects wake.
        std::vector<std::unique_ptr<Scene>> old = std::move(scenes_);
        scenes_.clear();
        scenes_.push_back(std::make_unique<Scene>(l.address, l.address));
        active_ = scenes_.back().get();
        active_->loaded_ = false;
        for (auto& s : old) {
            s->loaded_ = false;
            std::vector<Transform*> roots = s->roots_;
            for (auto* r : roots)
                if (r->gameObject()->IsAlive()) DestroyNow(r->gameObject());
        }
        l.stage = 2;
        l.op->SetProgress(0.5f);
        return;
    }
    // Drops the folders and everything from the first dot on: Maps/Town.v2.json becomes Town.
    std::string name = l.address;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.find('.'); dot != std::string::npos) name = name.substr(0, dot);
    active_->name_ = name;
    if (const auto& builder = SceneManager::builder()) {
        if (!builder(l.address, *active_)) Log::Error("LoadSceneAsync: scene not loaded: " + l.address);
    } else {
        Log::Warning("LoadSceneAsync: no scene builder; scene is empty: " + l.address);
    }
    active_->loaded_ = true;
    // Copied out, because l dies with load_. The reset comes before Finish so that a completion
    // callback can start the next load.
    auto op = l.op;
    load_.reset();
    op->Finish();
}

// ---------------------------------------------------------------- SceneManager facade

namespace {
SceneManager::Builder& BuilderSlot() {
    static SceneManager::Builder b;
    return b;
}
} // namespace
void SceneManager::SetBuilder(Builder builder) { BuilderSlot() = std::move(builder); }
const SceneManager::Builder& SceneManager::builder() { return BuilderSlot(); }
AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& address) { return Runtime::Get().LoadScene(address); }
Scene* SceneManager::GetActiveScene() { return Runtime::Get().activeScene(); }
Scene* SceneManager::persistentScene() { return Runtime::Get().persistentScene(); }
std::vector<Scene*> SceneManager::loadedScenes() { return Runtime::Get().loadedScenes(); }
bool SceneManager::isLoading() { return Runtime::Get().loadingScene(); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto* t : roots_) out.push_back(t->gameObject());
    return out;
}

} // namespace engine
