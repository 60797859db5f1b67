/*
 * Fills the transition window before a load and takes it down afterwards. SetCurScene picks the
 * caption and a random picture, and remembers the target; OnTransEnd uses that target to choose
 * what to wake. One picture is held at a time, and it is released when another replaces it or the
 * window is destroyed.
 */
#include "game/ui/UITranslateScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/assets/ResourceMgr.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UIWindowMgr.h"

const char* UITranslateScene::CaptionKey(ESCENEINDEX scene) {
    // Every scene other than HOME gets the battle caption.
    return scene == ESCENEINDEX::HOME ? "UI_Trans_Home" : "UI_Trans_Battle";
}

void UITranslateScene::SetCurScene(ESCENEINDEX scene) {
    targetScene = scene;
    if (auto* t = captionText.get()) t->SetText(CSVLanguageCommon::Instance().GetValueByKey(CaptionKey(scene)).value_or(""));
    const auto& list = scene == ESCENEINDEX::BATTLE ? battleResList : homeResList;
    // With no picture to choose from, the caption is already set and any earlier picture stays
    // held.
    if (list.empty()) {
        engine::Log::Error("no transition picture for:" + engine::EnumName(scene));
        return;
    }
    const std::string& address = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    // The old picture must be given back before randomSource is overwritten, or its hold could no
    // longer be released.
    ReleasePicture();
    randomSource = ResourceMgr::Instance().SyncLoadAsset<engine::Texture>(address, true);
    if (!randomSource) return;
    randomAddress_ = ResourceMgr::Address(address, true);
    if (auto* image = bgImage.get()) image->sprite = randomAddress_;
}

void UITranslateScene::OnTransEnd() {
    auto& windows = UIWindowMgr::Instance();
    windows.CloseUI(EWINDOWINDEX::TRANSSCENE, EWINDOWCLOSEMODE::NORMAL);
    if (targetScene == ESCENEINDEX::BATTLE) {
        // The battle window hides itself in Start while a transition runs; this shows it again. If
        // it is not open, nothing happens.
        if (auto* battle = windows.GetWindow(EWINDOWINDEX::BATTLE)) battle->gameObject()->SetActive(true);
    } else if (targetScene == ESCENEINDEX::HOME) {
        // The home listens; the transition does not build on the home's code.
        if (auto* scenes = SceneMgr::Instance.get()) scenes->onHomeArrival.Invoke();
    }
}

void UITranslateScene::OnDestroy() {
    UIBaseWindowViewModel::OnDestroy();
    ReleasePicture();
}

void UITranslateScene::ReleasePicture() {
    if (randomSource) ResourceMgr::Instance().Release(randomSource);
    // Cleared so that a second call, such as OnDestroy after a failed load, does not release the
    // same picture twice.
    randomSource = nullptr;
    randomAddress_.clear();
}
