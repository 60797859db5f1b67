/*
 * Pages through a picture guide: Start shows the page at the model's current index, and each press
 * of next moves that index on and redraws until the pages run out, which finishes the guide and
 * closes the window. The page position lives in the shared model, so a window that has no model by
 * Start draws no page.
 */
#include "game/guide/UIPictureTip.h"

#include "engine/reflect/Reflect.h"

#include "engine/core/GameObject.h"
#include "game/assets/ResourceMgr.h"
#include "game/services/AudioMgr.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/ui/UIWindowMgr.h"

void UIPictureTip::Start() {
    if (auto* audio = AudioMgr::Instance.get()) audio->PlaySoundEffectOnce(openSound, 2, false);
    ShowTips();
    if (auto* b = nextBtn.get()) nextToken_ = b->onClick.Add([this] { NextTips(); });
    if (auto* t = housekeeperName.get())
        t->SetText(CSVLanguageCommon::Instance().GetValueByKey("Housekeeper_Name").value_or(""));
}

void UIPictureTip::ShowTips() {
    auto* model = pictureGuideModel.get();
    if (!model) return;
    // A negative index turns into a huge unsigned value here, so the bounds checks below reject it
    // too.
    const auto at = static_cast<size_t>(model->index);
    if (at < model->imagePath.size()) {
        ReleasePicture();
        picture_ = ResourceMgr::Instance().SyncLoadAsset<engine::Texture>(model->imagePath[at], true);
        if (auto* i = image.get()) i->sprite = picture_ ? ResourceMgr::Address(model->imagePath[at], true) : "";
    }
    if (at < model->textKey.size())
        if (auto* t = words.get()) t->SetText(CSVLanguageCommon::Instance().GetValueByKey(model->textKey[at]).value_or(""));
}

void UIPictureTip::NextTips() {
    auto* model = pictureGuideModel.get();
    if (!model || model->finishTask()) return;
    ++model->index;
    const auto at = static_cast<size_t>(model->index);
    // A further page needs both a picture and a caption: with 3 pictures and 2 captions, the press
    // at index 1 gives 2, 2 < 2 fails, and the guide ends.
    if (at < model->imagePath.size() && at < model->textKey.size()) {
        ShowTips();
        return;
    }
    model->FinishGuide();
    if (auto* b = nextBtn.get()) b->onClick.Remove(nextToken_);
    nextToken_ = 0;
    UIWindowMgr::Instance().CloseUI(EWINDOWINDEX::UIPICTURETIPS, EWINDOWCLOSEMODE::NORMAL);
}

void UIPictureTip::OnDestroy() {
    UIBaseWindowViewModel::OnDestroy();
    ReleasePicture();
}

void UIPictureTip::ReleasePicture() {
    if (picture_) ResourceMgr::Instance().Release(picture_);
    picture_ = nullptr;
}

POPTOWN_REFLECT(UIPictureTip)
