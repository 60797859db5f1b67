#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/reflect/EnumTable.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {

class TimelineAsset;

enum class DirectorWrapMode { Hold, Loop, None };
enum class DirectorUpdateMode { GameTime, UnscaledGameTime };
POPTOWN_ENUM(DirectorWrapMode, Hold, Loop, None)
POPTOWN_ENUM(DirectorUpdateMode, GameTime, UnscaledGameTime)

// Plays a timeline: activations, keyframed tracks and method events by name, each at its time.
class PlayableDirector : public Behaviour {
public:
    std::string playableAsset; // timeline address
    bool playOnAwake = false;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;

    // From the start, or on from a pause. Events at the starting time fire at once.
    void Play();
    void Pause();
    void Resume();
    // Back to the start; activation tracks apply their post-playback state.
    void Stop();
    bool isPlaying() const { return playing_; }
    double time() const { return time_; }
    double duration() const;
    // The object a track animates, instead of the one at its path.
    void SetGenericBinding(const std::string& trackName, GameObject* target);

    Event<> stopped;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    POPTOWN_COMPONENT_DECL(PlayableDirector, Behaviour, playableAsset, playOnAwake, extrapolationMode, timeUpdateMode,
                      Pause, Resume, Stop)

private:
    void Load();
    GameObject* TargetOf(size_t track);
    // Applies the state at `to` and fires what lies in (from, to].
    void Evaluate(double from, double to);

    const TimelineAsset* asset_ = nullptr;
    std::map<std::string, Ref<GameObject>> bindings_;
    std::map<size_t, bool> activityBefore_; // activation tracks, for "revert"
    double time_ = 0;
    bool playing_ = false;
    bool started_ = false; // Play ran since the last Stop
};

} // namespace engine
