#pragma once
#include <vector>

#include "game/core/Singleton.h"
#include "game/ui/EWINDOWINDEX.h"

// Stand-in until the window manager lands: remembers which ids were opened.
class UIWindowMgr : public Singleton<UIWindowMgr> {
public:
    std::vector<int> openedWindowList;
    void OpenUI(int id, EWINDOWOPENMODE mode);
    void CloseUI(int id, EWINDOWCLOSEMODE closeMode);
};
