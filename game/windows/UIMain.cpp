/*
 * Labels the main window's two buttons and has each load its scene through SceneMgr; with no
 * SceneMgr a tap loads nothing.
 */
#include "game/windows/UIMain.h"

#include "engine/reflect/Reflect.h"
#include "game/player/PlayerSystem.h"
#include "game/save/PlayerData.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/ui/SceneMgr.h"

void UIMain::Start() {
    const auto& texts = CSVLanguageCommon::Instance();
    if (auto* t = battleBtnText.get()) t->SetText(texts.GetValueByKey("GoBattle").value_or(""));
    if (auto* t = HomeBtnText.get()) t->SetText(texts.GetValueByKey("GoHome").value_or(""));
    if (auto* b = battleBtn.get()) b->onClick.Add([this] { GoBattle(); });
    if (auto* b = HomeBtn.get()) b->onClick.Add([this] { GoHome(); });
}

void UIMain::GoBattle() {
    // The level is chosen before the scene load is requested, so the runner scene can find it
    // already set to the highest level in the player's data.
    PlayerSystem::Instance().curLevel.levelID = PlayerData::Instance().nMaxLevelID;
    if (auto* scenes = SceneMgr::Instance.get()) scenes->LoadScene(ESCENEINDEX::BATTLE);
}

void UIMain::GoHome() {
    if (auto* scenes = SceneMgr::Instance.get()) scenes->LoadScene(ESCENEINDEX::HOME);
}

POPTOWN_REFLECT(UIMain)
