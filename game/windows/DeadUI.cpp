/*
 * Handles the failed window: it shows why the run ended, then either restarts the level or
 * continues it. Both ways out report an analytics line, close the window and only then touch
 * LevelSystem, which may be absent.
 */
#include "game/windows/DeadUI.h"

#include "game/runner/LevelSystem.h"
#include "game/save/PlayerData.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/services/AudioMgr.h"
#include "game/services/SDKMgr.h"
#include "game/ui/UIWindowMgr.h"

namespace {
void ButtonSound() {
    if (auto* audio = AudioMgr::Instance.get()) audio->StartCoroutine(audio->PlaySound(DeadUI::buttonSound, 1, false));
}
} // namespace

const char* DeadUI::CauseKey(EDEATHCAUSE cause) {
    switch (cause) {
    case EDEATHCAUSE::RIVAL: return "UI_Dead_Rival";
    case EDEATHCAUSE::CLIFF: return "UI_Dead_Cliff";
    // Leaves the switch for the final return, so a value outside the enum also gets the no-popcorn
    // text.
    case EDEATHCAUSE::NOPOPCORN: break;
    }
    return "UI_Dead_NoPopcorn";
}

const char* DeadUI::CausePicture(EDEATHCAUSE cause) {
    switch (cause) {
    case EDEATHCAUSE::RIVAL: return "Assets/PackResources/Texture/UI/dead_rival.png";
    case EDEATHCAUSE::CLIFF: return "Assets/PackResources/Texture/UI/dead_cliff.png";
    case EDEATHCAUSE::NOPOPCORN: break;
    }
    return "Assets/PackResources/Texture/UI/dead_empty.png";
}

void DeadUI::ShowCause(EDEATHCAUSE cause) {
    // A key missing from the language table gives an empty line.
    if (auto* t = causeText.get()) t->SetText(CSVLanguageCommon::Instance().GetValueByKey(CauseKey(cause)).value_or(""));
    if (auto* i = causeImage.get()) i->sprite = CausePicture(cause);
}

void DeadUI::Start() {
    // The cause is read once here, so deathCause must be set before the window starts.
    if (auto* level = LevelSystem::Instance.get()) ShowCause(level->deathCause);
    if (auto* b = restart.get())
        b->onClick.Add([this] {
            ButtonSound();
            ReStart();
        });
    if (auto* b = reborn.get())
        b->onClick.Add([this] {
            ButtonSound();
            Continue();
        });
}

// With action 32, highest level 7, a start at second 1000 and the clock at 1045, the result is
// "ud_parkour_action|pk_action,32;pk_level_number,7;pk_duration,45". Without a level the start is
// taken as the present time, so the duration is about 0.
std::string DeadUI::ActionText(int action) {
    const int start = LevelSystem::Instance ? LevelSystem::Instance->gameStartTime : LevelSystem::UnixSeconds();
    return "ud_parkour_action|pk_action," + std::to_string(action) + ";pk_level_number," +
           std::to_string(PlayerData::Instance().nMaxLevelID) + ";pk_duration," +
           std::to_string(LevelSystem::UnixSeconds() - start);
}

void DeadUI::ReStart() {
    // Sent before ResetLevel, so the duration is measured from the start time the failed run left
    // behind.
    SDKMgr::Instance().SendAnalytics(ActionText(32));
    UIWindowMgr::Instance().CloseUI(EWINDOWINDEX::FAILED, EWINDOWCLOSEMODE::NORMAL);
    LevelSystem* level = LevelSystem::Instance.get();
    if (!level) return;
    level->ResetLevel();
    level->isPaused = false;
    level->InGaming();
}

void DeadUI::Continue() {
    SDKMgr::Instance().SendAnalytics(ActionText(33));
    UIWindowMgr::Instance().CloseUI(EWINDOWINDEX::FAILED, EWINDOWCLOSEMODE::NORMAL);
    if (auto* level = LevelSystem::Instance.get()) level->Continued();
}
