#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

class Behaviour;
class GameObject;
class Object;
class Clock;
struct TypeInfo;
struct RoutineTask;

// The frame model: object store, callback passes, routines, delayed calls, destruction, scene loads.
class Runtime {
public:
    static Runtime& Get();
    // Destroys every object (with callbacks), scene and routine, and restarts time over `clock`.
    static void Reset(const Clock* clock);

    // One frame of `realDelta` seconds; the order is the one the game relies on.
    void Frame(double realDelta);

    // Hooks for the other engine modules.
    Event<> onPollInput;
    Event<> onPhysicsStep;
    Event<> onRender;
    Event<> onEndOfFrame;
    Event<> onFrameEnd; // the very last thing of a frame, after onEndOfFrame
    // Whether a frame is being run (its callbacks, routines and end included).
    bool inFrame() const { return inFrame_; }

    // --- internals used by the core classes ---
    GameObject* NewGameObject(std::string name);
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    void QueueStart(Behaviour* b);
    // Called whenever a behaviour's enabled flag or an object's activity may turn on: until then the
    // behaviours waiting for Start that were inactive stay so, and RunStarts passes over them.
    static void NoteActivityChange() { ++activityVersion_; }
    // The enabled behaviours of a type (subtypes included), in no particular order: kept as they
    // enable and disable, tracked from the first call, so finding them scans nothing.
    const std::vector<Behaviour*>& Enabled(const TypeInfo& type);
    // Changes whenever a list that Enabled() handed out changes, in any runtime (and when a runtime is
    // made): while it stays the same, every such list holds what it held.
    static uint64_t enabledChange() { return enabledChange_; }
    void NoteEnabled(Behaviour* b, bool on);
    // Whether the frame pass `pass` calls the behaviour (its default callback ran, or it rests).
    void SetPassAwake(const Behaviour* b, uint8_t pass, bool awake);
    void QueueDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    bool constructing() const { return constructionDepth_ > 0; }
    // While constructing, Awake and OnEnable wait until the whole tree is built (prefab loading).
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction() { --constructionDepth_; }

    RoutineId StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Behaviour* owner);
    void ScheduleInvoke(Behaviour* owner, const std::string& method, float seconds);
    void CancelInvokes(const Behaviour* owner, const std::string* method);
    bool IsInvoking(const Behaviour* owner, const std::string& method) const;
    void Suspend(RoutineTask* task, RoutineWait wait);

    Scene* activeScene() { return active_; }
    Scene* persistentScene() { return persistent_.get(); }
    std::vector<Scene*> loadedScenes();
    AsyncOperationPtr LoadScene(const std::string& address);
    bool loadingScene() const { return load_ != nullptr; }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t behaviourCount() const { return behaviours_.size() - holes_; }

    Runtime();
    ~Runtime();

private:
    template <class F>
    void Pass(uint8_t pass, F&& call);
    void RunStarts();
    void ResumeRoutines(RoutineWait::Kind phase);
    void RunInvokes();
    void EndOfFrame();
    void StepSceneLoad();
    void Resume(RoutineTask* t);
    void Collect(RoutineTask* t);
    void DestroyGameObjectTree(GameObject* go);
    void DestroyComponent(class Component* c);
    void FreeGameObject(GameObject* go);
    void Compact();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    // Per slot, so a pass reads only this and the behaviour it calls: kReady when its behaviour has
    // started, is enabled (OnEnable ran) and its object is not queued for destruction; kHas << pass
    // while the pass calls it (not after its default no-op callback ran, nor while it rests
    // (Behaviour::SetPassAwake)); kListed << pass while the
    // slot is in that pass's list or joiners.
    std::vector<uint8_t> ready_;
    enum : uint8_t { kReady = 1, kListed = 2, kHas = 16 };
    static bool Ready(const Behaviour* b);
    void NoteReady(Behaviour* b);
    void Rejoin(size_t slot);
    // Per frame pass (fixed, update, late), ascending slots of the behaviours that have the pass
    // and were ready when last visited. A slot found not ready leaves; when it is ready again it
    // rejoins through joiners_ (ascending), which the walk merges in, so the order stays the slot order.
    static constexpr size_t kPasses = 3;
    std::vector<size_t> passSlots_[kPasses];
    std::vector<size_t> joiners_[kPasses];
    // During a walk: its pass, and the first slot it may still visit; a slot below that rejoins
    // for the next walk (deferred_), as it would have been passed over.
    size_t walking_ = kPasses;
    size_t walkNext_ = 0;
    std::vector<size_t> deferred_;
    std::vector<size_t> walked_;
    struct Tracked {
        const TypeInfo* type;
        std::vector<Behaviour*> list;
    };
    std::vector<std::unique_ptr<Tracked>> tracked_;
    std::vector<const TypeInfo*> trackedTypes_; // tracked_'s types, side by side: found without a miss each
    // Bumped whenever a type starts being tracked, in any runtime, so a type's mask is found again.
    static inline uint64_t trackedVersion_ = 1;
    static inline uint64_t enabledChange_ = 1;
    uint64_t TrackedMask(const TypeInfo& info) const;
    size_t holes_ = 0;
    std::vector<Ref<Behaviour>> pendingStart_;
    static inline uint64_t activityVersion_ = 0;
    // The first entries of pendingStart_, all inactive as of activity version startsVersion_.
    size_t startsIdle_ = 0;
    uint64_t startsVersion_ = UINT64_MAX;
    struct PendingDestroy {
        Ref<Object> obj;
        double due;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    RoutineId nextRoutine_ = 0;
    struct InvokeEntry {
        Ref<Behaviour> owner;
        std::string method;
        double due;
        int64_t frame;
    };
    std::vector<InvokeEntry> invokes_;
    double accumulator_ = 0;
    int constructionDepth_ = 0;
    bool inFrame_ = false;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    struct SceneLoad {
        std::string address;
        AsyncOperationPtr op;
        int stage = 0;
    };
    std::unique_ptr<SceneLoad> load_;
};

} // namespace engine
