#include "game/windows/UIHome.h"

#include "engine/reflect/Reflect.h"
#include "game/ui/UIWindowMgr.h"

void UIHome::OnDestroy() {
    UIBaseWindowViewModel::OnDestroy();
    UIWindowMgr::Instance().CloseUI(EWINDOWINDEX::Home, EWINDOWCLOSEMODE::NORMAL);
}

POPTOWN_REFLECT(UIHome)
