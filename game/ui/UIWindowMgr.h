#pragma once
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/ui/EWINDOWINDEX.h"
#include "game/ui/UIBaseWindowViewModel.h"

// Opens and closes the screen windows by id. Open windows stay registered under their id and
// their ids form a stack in opening order (bottom first); each raised window draws one sorting
// step above the window that was on top.
//
// Two behaviours go beyond the plain stack:
// - Reopening a registered window below the top moves its id to the top of the stack and raises
//   that window, so the window asked for is the one shown and returned, and the stack order
//   stays the drawing order.
// - A registration whose window object is gone (it went with its scene) is dropped the next time
//   the manager is used, so a later open of that id loads a fresh window.
class UIWindowMgr : public Singleton<UIWindowMgr> {
public:
    std::map<int, engine::Ref<UIBaseWindowViewModel>> openedWindowDic;
    std::vector<int> openedWindowList; // the stack: element 0 the bottom, the last the top
    std::vector<int> openedStaticWindowID;

    UIBaseWindowViewModel* OpenUI(int id, EWINDOWOPENMODE mode = EWINDOWOPENMODE::NORMAL);
    UIBaseWindowViewModel* OpenStaticUI(int id, EWINDOWOPENMODE mode = EWINDOWOPENMODE::NORMAL);
    void CloseUI(int id, EWINDOWCLOSEMODE closeMode = EWINDOWCLOSEMODE::NORMAL);
    // Closes every window but the bottom one.
    void CloseAll(bool clearAll);
    void ClearAllUI() { CloseAll(true); }
    void CloseFrontWindow();
    void HideFrontWindow();
    void HideAllWindow();
    void PushWindow(int id) { openedWindowList.push_back(id); }
    UIBaseWindowViewModel* PeekWindow();
    // Unregisters the top window and hands it back as it is (neither released nor hidden).
    UIBaseWindowViewModel* PopWindow();
    int GetCurTopDepth();
    void OnOpenWindow(EWINDOWOPENMODE mode);
    void OnCloseWindow(EWINDOWCLOSEMODE mode);
    bool IsWindowOpened(int id);
    UIBaseWindowViewModel* GetWindow(int id);

    // The same by window name.
    UIBaseWindowViewModel* OpenUI(EWINDOWINDEX id, EWINDOWOPENMODE mode = EWINDOWOPENMODE::NORMAL) {
        return OpenUI(static_cast<int>(id), mode);
    }
    void CloseUI(EWINDOWINDEX id, EWINDOWCLOSEMODE mode = EWINDOWCLOSEMODE::NORMAL) { CloseUI(static_cast<int>(id), mode); }
    bool IsWindowOpened(EWINDOWINDEX id) { return IsWindowOpened(static_cast<int>(id)); }
    UIBaseWindowViewModel* GetWindow(EWINDOWINDEX id) { return GetWindow(static_cast<int>(id)); }

private:
    void DropGone();
    void Unregister(int id);
};
