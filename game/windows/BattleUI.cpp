/*
 * Prepares the runner's window and connects its two buttons. Start fills the texts and adds the
 * click handlers; the settings button then halts the game behind the settings window, and the wall
 * button starts the run. Level, audio and scene managers may be absent, and each step that needs
 * one is then skipped.
 */
#include "game/windows/BattleUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/player/PlayerSystem.h"
#include "game/runner/LevelSystem.h"
#include "game/services/AudioMgr.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UIWindowMgr.h"

void BattleUI::Start() {
    // Under the transition screen the window waits; the scene manager shows it when the runner is in.
    if (auto* scenes = SceneMgr::Instance.get(); scenes && scenes->ishowTrans) gameObject()->SetActive(false);
    // Runs even when the window has just hidden itself: Start is called once, so the texts and
    // handlers must be ready when it is shown again.
    ShowText();
    if (auto* b = settingButton.get()) b->onClick.Add([this] { OnClickSetting(); });
    if (auto* b = transparentWall.get())
        b->onClick.Add([this] {
            if (auto* audio = AudioMgr::Instance.get()) audio->StartCoroutine(audio->PlaySound(buttonSound, 1, false));
            StartBattle();
        });
}

void BattleUI::OnClickSetting() {
    if (auto* audio = AudioMgr::Instance.get()) audio->PlaySoundEffectOnce(buttonSound, 1, false);
    UIWindowMgr::Instance().OpenUI(EWINDOWINDEX::CONFIG, EWINDOWOPENMODE::NORMAL);
    if (auto* level = LevelSystem::Instance.get()) level->Pause();
    // Stops game time in addition to pausing the level, so anything driven by scaled time stands
    // still too.
    engine::Time::SetTimeScale(0);
}

void BattleUI::StartBattle() {
    if (auto* level = LevelSystem::Instance.get()) level->InGaming();
    // The wall goes with the first click, so further taps cannot start the run again and reach
    // what lies behind it.
    if (auto* b = transparentWall.get()) b->gameObject()->SetActive(false);
}

void BattleUI::ShowText() {
    // The caption in the player's language ("Level 3", "关卡 3"); the plain word without the table.
    const std::string word = CSVLanguageCommon::Instance().GetValueByKey("UI_Battle_Level").value_or("level");
    if (auto* t = levelNumText.get()) t->SetText(word + " " + std::to_string(PlayerSystem::Instance().curLevel.levelID));
    // Without a table entry this label is left empty, whereas the level caption falls back to a
    // word.
    if (auto* t = settingText.get()) t->SetText(CSVLanguageCommon::Instance().GetValueByKey("setting").value_or(""));
}
