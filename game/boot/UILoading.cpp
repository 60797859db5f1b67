/*
 * Shows start-up progress by polling the game state once a frame; a state that has already passed
 * when its loop is reached is simply skipped.
 */
#include "game/boot/UILoading.h"

#include "engine/reflect/Reflect.h"
#include "game/boot/GameStateMgr.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/ui/UIWindowMgr.h"

void UILoading::Start() { StartCoroutine(ShowCurState()); }

engine::Routine UILoading::ShowCurState() {
    auto state = [] { return GameStateMgr::Instance().GameState(); };
    while (state() == EGAMESTATE::NONE || state() == EGAMESTATE::START) {
        Show(0, "GameInitialize");
        co_await engine::NextFrame{};
    }
    while (state() == EGAMESTATE::INIT) {
        Show(0.5f, "GameInitialize");
        co_await engine::NextFrame{};
    }
    while (state() == EGAMESTATE::DOWNLOADING) {
        Show(0.6f, "GameDownload");
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    // Compares by the enum's order, so the states that follow the download must stay declared
    // after DOWNLOADING.
    if (state() > EGAMESTATE::DOWNLOADING) Show(1, "GameInitFinish");
}

void UILoading::Show(float value, const char* key) {
    if (auto* s = slid.get()) s->SetValue(value);
    // A key the table lacks gives an empty line, and a window without a slider or text skips that
    // part.
    if (auto* t = textDec.get()) t->SetText(CSVLanguageCommon::Instance().GetValueByKey(key).value_or(""));
}

void UILoading::OnDestroy() {
    UIBaseWindowViewModel::OnDestroy();
    UIWindowMgr::Instance().CloseUI(EWINDOWINDEX::LOADING, EWINDOWCLOSEMODE::NORMAL);
}

POPTOWN_REFLECT(UILoading)
