#include "game/ui/UITranslateScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/assets/ResourceMgr.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/ui/UIWindowMgr.h"

namespace {
// The home's arrival is reached by its reflected name ("EnterHome", method "ActiveEnter"), so
// the transition does not build on the home's code.
engine::Component* FindHomeArrival() {
    for (auto& o : engine::Runtime::Get().objects()) {
        if (!o->IsAlive()) continue;
        for (auto& c : o->components())
            if (c->IsAlive() && c->GetTypeInfo().name == "EnterHome") return c.get();
    }
    return nullptr;
}

void ActivateHomeArrival() {
    if (auto* arrival = FindHomeArrival())
        if (const auto* m = arrival->GetTypeInfo().FindMethod("ActiveEnter")) m->call(arrival, nullptr);
}
} // namespace

const char* UITranslateScene::CaptionKey(ESCENEINDEX scene) {
    return scene == ESCENEINDEX::HOME ? "UI_Trans_Home" : "UI_Trans_Battle";
}

void UITranslateScene::SetCurScene(ESCENEINDEX scene) {
    targetScene = scene;
    if (auto* t = captionText.get()) t->SetText(CSVLanguageCommon::Instance().GetValueByKey(CaptionKey(scene)).value_or(""));
    const auto& list = scene == ESCENEINDEX::BATTLE ? battleResList : homeResList;
    if (list.empty()) {
        engine::Log::Error("no transition picture for:" + engine::EnumName(scene));
        return;
    }
    const std::string& address = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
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
        if (auto* battle = windows.GetWindow(EWINDOWINDEX::BATTLE)) battle->gameObject()->SetActive(true);
    } else if (targetScene == ESCENEINDEX::HOME) {
        ActivateHomeArrival();
    }
}

void UITranslateScene::OnDestroy() {
    UIBaseWindowViewModel::OnDestroy();
    ReleasePicture();
}

void UITranslateScene::ReleasePicture() {
    if (randomSource) ResourceMgr::Instance().Release(randomSource);
    randomSource = nullptr;
    randomAddress_.clear();
}
