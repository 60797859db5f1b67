#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "game/core/MonoSingleton.h"
#include "game/player/EDEATHCAUSE.h"
#include "game/player/LevelData.h"

#include "engine/anim/Animation.h"
#include "engine/render/Camera.h"
class AbilityModel;
class Control;

// Drives one runner level from the scene load to the way home: track choice, level state, death,
// pause and continue, the won level's count, the level's analytics, and the per-step track move.
class LevelSystem : public MonoSingleton<LevelSystem> {
public:
    enum class ELEVELSTATE : int { NONE = 0, START = 1, GAMING = 2, FAILED = 3, SUCCESS = 4 };
    using LevelData = ::LevelData;
    // Percentages of the level limit, one per gate pair.
    struct DoorPercentageArr {
        std::vector<int> arr;
    };
    using OnGameStateChange = engine::Event<int>;

    static constexpr const char* controllerPath = "Assets/PackResources/Prefab/Player/Controller.prefab";
    static constexpr const char* failSound = "Assets/PackResources/Audio/sfx_fail.ogg";

    engine::Ref<Control> controller;
    engine::Ref<engine::GameObject> startPoint;
    int gameStartTime = 0;
    int gameDuration = 0;
    OnGameStateChange onGameStateChange;
    engine::Event<> onPaused;
    engine::Event<> onContinued;
    AbilityModel* resultextratimes = nullptr;
    ELEVELSTATE curState = ELEVELSTATE::NONE;
    int maxLevel = 0;
    int maxPlateCount = 7;
    int doorNumNoise = 0;
    int levelLimitNum = 0;
    std::vector<DoorPercentageArr> doorPercentageArr;
    engine::Ref<engine::Camera> cam;
    bool isPaused = false;
    // Why the last death happened (the failed window shows it).
    EDEATHCAUSE deathCause = EDEATHCAUSE::NOPOPCORN;
    engine::Ref<engine::Animation> cameraAnim;
    // The end-of-level ability factor is applied once per won level, whoever applies it first.
    bool abilityFactorApplied = false;

    void Awake() override;
    void FixedUpdate() override;

    void InitLevel();
    void StartLevel();
    void InGaming();
    void Dead();
    void Pause();
    void Continued();
    void ResetLevel();
    void SuccessLevel();
    void QuitLevel();
    void FailedLevel();
    void GetLevelLimitNum();
    bool isLoopLevel(int levelID) const { return levelID >= maxLevel; }
    ELEVELSTATE GetCurState() const { return curState; }
    void ResetPlayerState();
    void ResetGameState() { curState = ELEVELSTATE::NONE; }
    void SetPlateData();
    void ResetPlateState() { SetPlateData(); }

    // The track of a level id: its row's plates, or a loop level drawn from the last row.
    std::vector<int> ChoosePlates(int levelID) const;
    // The end-of-level factor: the RESULTEXTRATIMES value as a multiplier (150 gives 1.5).
    float AbilityFactor() const;
    // Multiplies the score by AbilityFactor unless this level already did.
    void ApplyAbilityFactor();
    // Unix time in whole seconds.
    static int UnixSeconds();
    // "V div 100" "." "V mod 100", the remainder without leading zeros.
    static std::string HundredthsText(int v);
    std::string HomeEnteredText() const;

    POPTOWN_COMPONENT(LevelSystem, MonoSingleton<LevelSystem>, startPoint, maxPlateCount, doorNumNoise, levelLimitNum,
                      doorPercentageArr, cam, cameraAnim, InGaming, Dead, Pause, Continued, ResetLevel, SuccessLevel,
                      QuitLevel, FailedLevel)

private:
    void SetState(ELEVELSTATE s, bool announce);
    void HideScoreLabel();
    int Duration() const { return UnixSeconds() - gameStartTime; }
};

POPTOWN_ENUM(LevelSystem::ELEVELSTATE, NONE, START, GAMING, FAILED, SUCCESS)

// A percentage record in content: {"arr": [20, 60]}.
template <>
struct engine::FieldCodec<LevelSystem::DoorPercentageArr> {
    static bool Read(LevelSystem::DoorPercentageArr& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
        if (!j.is_object() || !j.contains("arr")) return err = "expected {\"arr\": [...]}", false;
        return FieldCodec<std::vector<int>>::Read(out.arr, j["arr"], ctx, err);
    }
    static nlohmann::json Write(const LevelSystem::DoorPercentageArr& v) {
        return nlohmann::json{{"arr", FieldCodec<std::vector<int>>::Write(v.arr)}};
    }
};
