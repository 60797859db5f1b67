/*
 * Drives the home overlay. The balance is polled every frame through SetCur, while the building
 * progress is redrawn at start and then whenever BuildingSystem announces an unlock. The two
 * buttons open the settings and leave for the next runner level.
 */
#include "game/windows/UIHome.h"

#include "engine/reflect/Reflect.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "game/home/BuildingSystem.h"
#include "game/home/NextLevel.h"
#include "game/save/PlayerData.h"
#include "game/services/AudioMgr.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/ui/UIWindowMgr.h"

namespace {
std::string Text(const std::string& key) { return CSVLanguageCommon::Instance().GetValueByKey(key).value_or(""); }

void PlayButtonSound() {
    if (auto* audio = AudioMgr::Instance.get()) audio->PlaySoundEffectOnce(UIHome::buttonSound, 1, false);
}
} // namespace

void UIHome::Start() {
    ShowText();
    if (auto* b = settingButton.get())
        b->onClick.Add([] {
            PlayButtonSound();
            UIWindowMgr::Instance().OpenUI(EWINDOWINDEX::CONFIG, EWINDOWOPENMODE::NORMAL);
        });
    if (auto* b = btnGoto.get()) {
        b->onClick.Add([this] {
            PlayButtonSound();
            GotoBattle();
        });
        if (auto* anim = b->GetComponent<engine::Animation>()) anim->Play();
    }
    SetBuildState();
    // The callback captures this window, so the token is kept for OnDestroy to remove it;
    // otherwise an unlock could call into a destroyed object.
    unlockToken_ = BuildingSystem::Instance().onBuildingUnlock.Add([this](int id) { SetBuildState(id); });
    SetCur();
}

void UIHome::Update() { SetCur(); }

void UIHome::OnDestroy() {
    UIBaseWindowViewModel::OnDestroy();
    UIWindowMgr::Instance().CloseUI(EWINDOWINDEX::Home, EWINDOWCLOSEMODE::NORMAL);
    // Exists is asked first so that Instance is not called when there is no building system left.
    if (BuildingSystem::Exists()) BuildingSystem::Instance().onBuildingUnlock.Remove(unlockToken_);
}

void UIHome::ShowText() {
    if (auto* t = settingText.get()) t->SetText(Text("setting"));
}

void UIHome::SetCur() {
    auto& data = PlayerData::Instance();
    // No current item for this ability counts as a limit of 0.
    const auto* limit = data.GetPlayerAbility(EPLAYERABILITY::STOTRLIMIT).curItem();
    const int money = data.curMoney, most = limit ? limit->nValue : 0;
    // Asked every frame: the text is made again only when one of its numbers changed.
    if (curText_.empty() || money != curMoney_ || most != curLimit_) {
        // A balance of 150 with a limit of 500 reads "150/500".
        curText_ = std::to_string(money) + "/" + std::to_string(most);
        curMoney_ = money;
        curLimit_ = most;
    }
    if (auto* t = textCurMoney.get(); t && t->text != curText_) t->SetText(curText_);
}

// The id of the unlocked building is ignored, since the text is counted afresh each time.
void UIHome::SetBuildState(int) {
    if (auto* t = textBuildState.get()) t->SetText(BuildStateText());
}

// With 2 of 5 areas unlocked, and the last of them having nAreaID 1 and 3 of its 4 buildings
// unlocked, the first line ends in "2/5" and the second is the text of UI_Home_BuildData_2
// followed by "3/4".
std::string UIHome::BuildStateText() {
    auto& buildings = BuildingSystem::Instance();
    const auto unlocked = buildings.GetArea(true);
    const auto all = buildings.GetArea(false);
    std::string text = Text("UI_Home_BuildData_0") + std::to_string(unlocked.size()) + "/" + std::to_string(all.size());
    // Must come before back(), which is undefined on an empty list.
    if (unlocked.empty()) return text;
    const BuildingData* last = unlocked.back();
    const auto& list = last->item->nAreaBuildId;
    size_t done = 0;
    // An id with no building data is not counted as done but stays in the total, so its area keeps
    // showing the second line.
    for (int id : list)
        if (const BuildingData* b = buildings.GetBuildingData(id); b && b->isUnlock()) ++done;
    if (done == list.size()) return text;
    return text + "\n" + Text("UI_Home_BuildData_" + std::to_string(last->item->nAreaID + 1)) + std::to_string(done) +
           "/" + std::to_string(list.size());
}

void UIHome::GotoBattle() { NextLevel::LeaveHome(); }

POPTOWN_REFLECT(UIHome)
