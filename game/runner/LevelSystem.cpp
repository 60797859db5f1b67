/*
 * Runs one parkour level from setup to the return home. Awake creates the runner and calls
 * InitLevel, which resets the player, announces START, picks the plates and hands them to
 * PlateSystem. From there InGaming, Dead, FailedLevel, SuccessLevel, ResetLevel and QuitLevel move
 * curState along, and other parts follow through onGameStateChange, onPaused and onContinued. The
 * level number and plate list live in PlayerSystem's curLevel, the score in ScoreSystem, and the
 * lasting progress in PlayerData. FixedUpdate moves the track and keeps the runner and camera in
 * place sideways.
 */
#include "game/runner/LevelSystem.h"

#include "engine/reflect/Reflect.h"
#include <nlohmann/json.hpp>
#include "game/services/RenderFeatureMgr.h"

#include "engine/anim/Animation.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SaturatingMath.h"
#include "engine/render/Camera.h"
#include "game/assets/ResourceMgr.h"
#include "game/save/AbilityModel.h"
#include "game/home/BuildingSystem.h"
#include "game/player/PlayerSystem.h"
#include "game/runner/character/CharacterModel.h"
#include "game/runner/character/Control.h"
#include "game/runner/track/PlateSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/save/PlayerData.h"
#include "game/services/AudioMgr.h"
#include "game/services/SDKMgr.h"
#include "game/tables/CSVBuildingUnlock.h"
#include "game/tables/CSVLevelConfig.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UIWindowMgr.h"

using engine::Log;

namespace {
// The shared start of the parkour analytics messages; callers append the action's value and then
// further name,value pairs separated by semicolons.
const std::string kParkour = "ud_parkour_action|pk_action,";
void Open(EWINDOWINDEX id) { UIWindowMgr::Instance().OpenUI(static_cast<int>(id), EWINDOWOPENMODE::NORMAL); }
void Close(EWINDOWINDEX id) { UIWindowMgr::Instance().CloseUI(static_cast<int>(id), EWINDOWCLOSEMODE::NORMAL); }
} // namespace

int LevelSystem::UnixSeconds() { return static_cast<int>(engine::WallClock::Current().UtcSeconds()); }

std::string LevelSystem::HundredthsText(int v) { return std::to_string(v / 100) + "." + std::to_string(v % 100); }

// The order matters: InitLevel comes last because ChoosePlates needs maxLevel, and the ability
// pointer must be set before AbilityFactor can use it. If RegisterInstance refuses, nothing is
// created or started.
void LevelSystem::Awake() {
    if (!RegisterInstance()) return;
    GetLevelLimitNum();
    engine::GameObject* ins = ResourceMgr::Instance().SyncInstantiatePrefab(controllerPath, nullptr);
    if (ins) {
        controller = engine::Ref<Control>(ins->GetComponent<Control>());
        // Parented without keeping the world position, then zeroed, so the runner stands exactly
        // on startPoint; without a startPoint it goes to the origin.
        if (startPoint) ins->transform()->SetParent(startPoint->transform(), false);
        ins->transform()->SetLocalPosition({0, 0, 0});
    }
    PlayerSystem::Instance().bucketId = 0;
    // A missing controller is logged but does not stop the level from being set up; FixedUpdate
    // checks for it again.
    if (controller) controller->InitChar();
    else Log::Error("no runner controller in:" + std::string(controllerPath));
    maxLevel = CSVLevelConfig::Instance().Count();
    resultextratimes = &PlayerData::Instance().GetPlayerAbility(EPLAYERABILITY::RESULTEXTRATIMES);
    InitLevel();
}

void LevelSystem::GetLevelLimitNum() {
    const int maxBuild = PlayerData::Instance().nMaxBuildID;
    if (maxBuild == 0) {
        levelLimitNum = 2500;
        return;
    }
    const BuildingData* data = BuildingSystem::Instance().GetBuildingData(maxBuild);
    // The limit is only ever raised here: a building with a lower limit, or one without data,
    // leaves the current value.
    if (data && data->item && data->item->nlevelLimitNum > levelLimitNum) levelLimitNum = data->item->nlevelLimitNum;
}

void LevelSystem::SetState(ELEVELSTATE s, bool announce) {
    // Stored before the event, so a listener that reads curState already sees the new state.
    curState = s;
    if (announce) onGameStateChange.Invoke(static_cast<int>(s));
}

// Ordinary levels use their own row as it is. Loop levels treat the row at maxLevel as a template:
// its first plate opens the track, its last two close it, and the middle is drawn at random. An
// empty list means the row was missing or the template had fewer than two plates.
std::vector<int> LevelSystem::ChoosePlates(int levelID) const {
    if (!isLoopLevel(levelID)) {
        const auto* row = CSVLevelConfig::Instance().GetItem(levelID);
        if (!row) {
            Log::Error("no level config:" + std::to_string(levelID));
            return {};
        }
        return row->listPlate;
    }
    const auto* row = CSVLevelConfig::Instance().GetItem(maxLevel);
    if (!row || row->listPlate.size() < 2) {
        Log::Error("no loop level template:" + std::to_string(maxLevel));
        return {};
    }
    const std::vector<int>& p = row->listPlate;
    const int n = static_cast<int>(p.size());
    // With 6 template plates and a maxPlateCount of 10, the track is position 0, seven draws from
    // positions 1 to 3 (repeats allowed), then positions 4 and 5: 10 plates in all.
    std::vector<int> track{p[0]};
    // The middle draws need positions 1 .. n-3; a shorter template gets none rather than a bad index.
    if (n >= 4)
        for (int i = 0; i < maxPlateCount - 3; ++i) track.push_back(p[static_cast<size_t>(engine::Random::Range(1, n - 2))]);
    track.push_back(p[static_cast<size_t>(n - 2)]);
    track.push_back(p[static_cast<size_t>(n - 1)]);
    return track;
}

// Clearing abilityFactorApplied lets this run's score be multiplied once more at its end. START is
// announced before the plates are chosen, so its listeners cannot count on the new plateIDList.
void LevelSystem::InitLevel() {
    if (auto* audio = AudioMgr::Instance.get()) audio->StopMainBGM();
    Open(EWINDOWINDEX::BATTLE);
    ResetPlayerState();
    curState = ELEVELSTATE::NONE;
    abilityFactorApplied = false;
    StartLevel();
    LevelData& level = PlayerSystem::Instance().curLevel;
    level.plateIDList = ChoosePlates(level.levelID);
    SetPlateData();
}

void LevelSystem::StartLevel() {
    curState = ELEVELSTATE::START;
    gameStartTime = UnixSeconds();
    onGameStateChange.Invoke(static_cast<int>(ELEVELSTATE::START));
    SDKMgr::Instance().SendAnalytics(kParkour + "10;pk_level_number," + std::to_string(PlayerData::Instance().nMaxLevelID) +
                                     ";pk_duration," + std::to_string(Duration()));
}

void LevelSystem::InGaming() {
    if (cameraAnim) cameraAnim->Play("MainCameraBattleBegin_Sideview");
    SetState(ELEVELSTATE::GAMING, true);
}

// Pauses the run and opens the failed window but leaves curState as it is; FailedLevel is what
// sets and announces FAILED.
void LevelSystem::Dead() {
    const ELEVELSTATE noted = curState;
    // A cliff names itself before it calls; otherwise the score ran out, and what took it last says how.
    deathCause = PlayerSystem::Instance().killMeObstacle ? EDEATHCAUSE::CLIFF : ScoreSystem::Instance().lastLoss;
    isPaused = true;
    if (noted == ELEVELSTATE::GAMING) onPaused.Invoke();
    Open(EWINDOWINDEX::FAILED);
    SDKMgr::Instance().SendAnalytics(kParkour + "31;pk_level_number," + std::to_string(PlayerData::Instance().nMaxLevelID) +
                                     ";pk_duration," + std::to_string(Duration()));
    if (auto* audio = AudioMgr::Instance.get()) audio->PlaySoundEffectOnce(failSound, 1, false);
    PlayerSystem::Instance().MakePhoneVibra(0.5f);
}

// isPaused is set in any state, but the event goes out only while GAMING, and Continued mirrors
// this. Listeners therefore hear nothing when the start or the end of a level is paused.
void LevelSystem::Pause() {
    isPaused = true;
    if (curState == ELEVELSTATE::GAMING) onPaused.Invoke();
}

void LevelSystem::Continued() {
    isPaused = false;
    if (curState == ELEVELSTATE::GAMING) onContinued.Invoke();
}

void LevelSystem::HideScoreLabel() {
    PlayerSystem& player = PlayerSystem::Instance();
    if (!player.charRoot) return;
    if (auto* model = player.charRoot->GetComponentInChildren<CharacterModel>(true)) model->ShowScoreLabel(false);
}

// Replays the level with the plateIDList held in curLevel; no plates are drawn again and no state
// change is announced.
void LevelSystem::ResetLevel() {
    HideScoreLabel();
    ResetPlayerState();
    curState = ELEVELSTATE::NONE;
    abilityFactorApplied = false;
    SetPlateData();
}

void LevelSystem::SuccessLevel() {
    // Both finish objects of a tower plate end the level; a level is won once.
    if (curState == ELEVELSTATE::SUCCESS) {
        Log::Info("level already won:" + std::to_string(PlayerSystem::Instance().curLevel.levelID));
        return;
    }
    PlayerSystem& player = PlayerSystem::Instance();
    player.MakePhoneVibra(0.5f);
    HideScoreLabel();
    if (player.bucketPrefab) ResourceMgr::Instance().ReleaseInstanceObject(player.bucketPrefab.get());
    // Dropped after the release so that nobody uses the pile instance again through this
    // reference.
    player.bucketPrefab.Reset();
    curState = ELEVELSTATE::SUCCESS;
    PlayerData& data = PlayerData::Instance();
    // Sent before the level number goes up, so the message names the level just won.
    SDKMgr::Instance().SendAnalytics(kParkour + "30;pk_level_number," + std::to_string(data.nMaxLevelID) +
                                     ";pk_reward_popcorn," + std::to_string(ScoreSystem::Instance().curScore()) +
                                     ";pk_duration," + std::to_string(Duration()));
    // Stays at the integer maximum instead of overflowing. The next level is then copied to
    // curLevel and saved before SUCCESS is announced, so listeners find the progress already
    // advanced.
    data.nMaxLevelID = engine::SaturatingAdd(data.nMaxLevelID, 1);
    player.curLevel.levelID = data.nMaxLevelID;
    data.SavePlayerFile();
    Close(EWINDOWINDEX::BATTLE);
    onGameStateChange.Invoke(static_cast<int>(ELEVELSTATE::SUCCESS));
}

float LevelSystem::AbilityFactor() const {
    const auto* item = resultextratimes ? resultextratimes->curItem() : nullptr;
    // The ability value is in hundredths: 150 gives 1.5, which turns a score of 400 into 600.
    // Without an ability item the factor is 1 and the score keeps its value.
    return item ? static_cast<float>(item->nValue) / 100.0f : 1.0f;
}

void LevelSystem::ApplyAbilityFactor() {
    if (abilityFactorApplied) return;
    // Set before DoMultiply, whose events could lead a listener back here; the second call then
    // returns at once. InitLevel and ResetLevel clear the flag.
    abilityFactorApplied = true;
    ScoreSystem::Instance().DoMultiply(AbilityFactor());
}

std::string LevelSystem::HomeEnteredText() const {
    PlayerData& data = PlayerData::Instance();
    // Gives level and value, or 0 and 0 when the ability has no current item.
    auto lv = [&](EPLAYERABILITY k) {
        const auto* item = data.GetPlayerAbility(k).curItem();
        return std::pair<int, int>{item ? item->nLevel : 0, item ? item->nValue : 0};
    };
    std::string areas;
    for (int id : BuildingSystem::Instance().GetAreaId(true)) areas += (areas.empty() ? "" : " ") + std::to_string(id);
    const auto [l1, v1] = lv(EPLAYERABILITY::STOTRLIMIT);
    const auto [l2, v2] = lv(EPLAYERABILITY::HOMESPEED);
    const auto [l3, v3] = lv(EPLAYERABILITY::COINSPEED);
    // The third pair (COINSPEED) fills the efficiency fields and the second (HOMESPEED) the speed
    // fields, so they appear in swapped order.
    return "ud_tycoon_enter|ty_section," + areas + ";ty_currency_amount," + std::to_string(data.curMoney) +
           ";ty_capacity_level," + std::to_string(l1) + ";ty_capacity_value," + std::to_string(v1) +
           ";ty_efficiency_level," + std::to_string(l3) + ";ty_efficiency_value," + HundredthsText(v3) +
           ";ty_speed_level," + std::to_string(l2) + ";ty_speed_value," + HundredthsText(v2);
}

// The state becomes NONE at once but is announced last, after the ability factor, so listeners to
// that event read the multiplied score. Without a scene manager the error is logged and the
// remaining steps still run.
void LevelSystem::QuitLevel() {
    curState = ELEVELSTATE::NONE;
    Close(EWINDOWINDEX::SUCCESS);
    if (auto* blur = RenderFeatureMgr::Instance.get()) blur->SetBlurState(false);
    if (auto* scenes = SceneMgr::Instance.get()) scenes->LoadScene(ESCENEINDEX::HOME);
    else Log::Error("no scene manager to load the home");
    SDKMgr::Instance().SendAnalytics(HomeEnteredText());
    ApplyAbilityFactor();
    onGameStateChange.Invoke(static_cast<int>(ELEVELSTATE::NONE));
}

void LevelSystem::FailedLevel() { SetState(ELEVELSTATE::FAILED, true); }

void LevelSystem::ResetPlayerState() {
    ScoreSystem::Instance().ResetScore();
    PlayerSystem::Instance().ResetPlayerSystem();
}

void LevelSystem::SetPlateData() { PlateSystem::Instance().SetPlateData(PlayerSystem::Instance().curLevel.plateIDList, true); }

void LevelSystem::FixedUpdate() {
    // The track is updated even while the player has no control; only the camera and the side
    // limits below wait for it.
    PlateSystem::Instance().UpdatePlatePosition();
    if (!PlayerSystem::Instance().canControl || !controller) return;
    engine::Transform* c = controller->transform();
    glm::vec3 p = c->position();
    if (cam) {
        glm::vec3 cp = cam->transform()->position();
        // The camera takes 60 % of the runner's sideways offset, so x = 3 puts it near 1.8; its
        // height and depth stay.
        cp.x = 0.6f * p.x;
        cam->transform()->SetPosition(cp);
    }
    if (p.x > 4 || p.x < -4) {
        p.x = p.x > 4 ? 4.0f : -4.0f;
        c->SetPosition(p);
    }
}

// A percentage record in content: {"arr": [20, 60]}.
template <>
struct engine::FieldCodec<LevelSystem::DoorPercentageArr> {
    static bool Read(LevelSystem::DoorPercentageArr& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
        // The comma operator stores the message first and then returns false. A missing "arr" is
        // an error, not an empty list.
        if (!j.is_object() || !j.contains("arr")) return err = "expected {\"arr\": [...]}", false;
        return FieldCodec<std::vector<int>>::Read(out.arr, j["arr"], ctx, err);
    }
    static void Write(const LevelSystem::DoorPercentageArr& v, nlohmann::json& out) {
        out = nlohmann::json::object();
        FieldCodec<std::vector<int>>::Write(v.arr, out["arr"]);
    }
};

POPTOWN_REFLECT(LevelSystem)
