#include "game/ui/UIWindowMgr.h"

#include <algorithm>

#include "engine/core/Log.h"

void UIWindowMgr::OpenUI(int id, EWINDOWOPENMODE) {
    if (std::find(openedWindowList.begin(), openedWindowList.end(), id) == openedWindowList.end())
        openedWindowList.push_back(id);
}

void UIWindowMgr::CloseUI(int id, EWINDOWCLOSEMODE) { std::erase(openedWindowList, id); }
