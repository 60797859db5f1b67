/*
 * Awake starts a coroutine that waits for time seconds, then has UIWindowMgr close window uiID in
 * NORMAL mode.
 */
#include "game/ui/CloseWindowAfterTime.h"

#include "engine/reflect/Reflect.h"
#include "game/ui/UIWindowMgr.h"

void CloseWindowAfterTime::Awake() { StartCoroutine(CloseUI()); }

engine::Routine CloseWindowAfterTime::CloseUI() {
    co_await engine::WaitForSeconds{time};
    UIWindowMgr::Instance().CloseUI(uiID, EWINDOWCLOSEMODE::NORMAL);
}

POPTOWN_REFLECT(CloseWindowAfterTime)
