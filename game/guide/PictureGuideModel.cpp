/*
 * Opens the picture window and hands it this step to show.
 */
#include "game/guide/PictureGuideModel.h"

#include "game/guide/UIPictureTip.h"
#include "game/ui/UIWindowMgr.h"

void PictureGuideModel::StartGuide() {
    auto* window = UIWindowMgr::Instance().OpenUI(EWINDOWINDEX::UIPICTURETIPS, EWINDOWOPENMODE::NORMAL);
    // shared_from_this needs a shared_ptr owner, which CreateStateModel provides through
    // make_shared.
    if (auto* tips = dynamic_cast<UIPictureTip*>(window)) tips->SetData(shared_from_this());
}

void PictureGuideModel::FinishGuide() { m_finishTask = true; }
