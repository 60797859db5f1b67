/*
 * Loads, stacks, shows and releases the screen windows. Opening first applies the mode to the
 * windows already there, then loads or raises the wanted one and sets its layer. Closing
 * unregisters the window, releases its object and only then applies its mode to those left. The
 * dictionary finds a window by id while the list gives the order, so Unregister removes an id from
 * both.
 */
#include "game/ui/UIWindowMgr.h"

#include <algorithm>
#include <string>

#include "engine/core/FrameStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/assets/ResourceMgr.h"
#include "game/tables/CSVUIWindow.h"
#include "game/ui/CameraMgr.h"

namespace {
void Show(UIBaseWindowViewModel* w, bool on) {
    if (w) w->gameObject()->SetActive(on);
}
} // namespace

UIBaseWindowViewModel* UIWindowMgr::OpenUI(int id, EWINDOWOPENMODE mode) {
    if (engine::FrameStats::enabled()) engine::FrameStats::Note("window open " + engine::EnumName(static_cast<EWINDOWINDEX>(id)));
    // The mode runs before the lookup: CLOSEFRONT on a window that is already on top closes it and
    // loads a fresh one. If the open then fails, the others stay closed or hidden.
    OnOpenWindow(mode);
    DropGone();
    // Read before the id goes onto the stack, because afterwards the top would be the new window
    // itself. A top at layer 3 puts this one at 4.
    const int depth = GetCurTopDepth();
    if (!openedWindowDic.contains(id)) {
        const auto* row = CSVUIWindow::Instance().GetItem(id);
        if (!row) {
            engine::Log::Error("no window id:" + std::to_string(id));
            return nullptr;
        }
        engine::GameObject* go = ResourceMgr::Instance().SyncLoadWindowInstance(row->strLoadPath, true);
        if (!go) return nullptr; // the asset door has said why
        auto* window = go->GetComponent<UIBaseWindowViewModel>();
        if (!window) {
            engine::Log::Error("no window component in: " + row->strLoadPath);
            // The instance is not registered yet, so CloseUI could not find it; it has to be
            // released here.
            ResourceMgr::Instance().ReleaseInstanceObject(go);
            return nullptr;
        }
        // Done only for a freshly loaded window; a reopened one keeps the camera it was given.
        if (auto* cameras = CameraMgr::Instance.get(); cameras && window->mCanvas)
            window->mCanvas->worldCamera = cameras->GetUICamera();
        openedWindowDic[id] = window;
        openedWindowList.push_back(id);
    } else if (openedWindowList.empty() || openedWindowList.back() != id) {
        // Reopened below the top: it comes to the top.
        std::erase(openedWindowList, id);
        openedWindowList.push_back(id);
    }
    UIBaseWindowViewModel* top = PeekWindow();
    if (!top) return nullptr;
    top->SetLayer(depth + 1);
    top->SetWindowIndex(id);
    Show(top, true);
    return top;
}

UIBaseWindowViewModel* UIWindowMgr::OpenStaticUI(int id, EWINDOWOPENMODE mode) {
    // The id is listed once however often the window is opened, and Unregister takes it out again.
    if (std::find(openedStaticWindowID.begin(), openedStaticWindowID.end(), id) == openedStaticWindowID.end())
        openedStaticWindowID.push_back(id);
    return OpenUI(id, mode);
}

void UIWindowMgr::CloseUI(int id, EWINDOWCLOSEMODE closeMode) {
    DropGone();
    auto it = openedWindowDic.find(id);
    // For an id that is not open the close mode is skipped as well.
    if (it == openedWindowDic.end()) return;
    // Copied out because Unregister erases the entry the iterator points to.
    engine::Ref<UIBaseWindowViewModel> window = it->second;
    // Comes before the close mode, so that OPENFRONT finds the window beneath and not the one
    // being closed.
    Unregister(id);
    if (auto* w = window.get()) ResourceMgr::Instance().ReleaseInstanceObject(w->gameObject());
    OnCloseWindow(closeMode);
}

void UIWindowMgr::CloseAll(bool clearAll) {
    // The flag affects only the list of static ids; the same windows are closed either way.
    if (clearAll) openedStaticWindowID.clear();
    DropGone();
    // CloseUI edits the stack, so the loop walks a copy.
    const std::vector<int> ids = openedWindowList;
    // Goes from the top down and stops above element 0: of 5, 7, 9 it closes 9, then 7, and leaves
    // 5. An empty stack ends the loop at once.
    for (size_t i = ids.size(); i-- > 1;) CloseUI(ids[i], EWINDOWCLOSEMODE::NORMAL);
}

// Unlike CloseAll, this also closes the bottom window when it is the only one.
void UIWindowMgr::CloseFrontWindow() {
    DropGone();
    if (!openedWindowList.empty()) CloseUI(openedWindowList.back(), EWINDOWCLOSEMODE::NORMAL);
}

// The hidden window stays registered and on top, so OPENFRONT can show it again. Show accepts the
// null of an empty stack.
void UIWindowMgr::HideFrontWindow() { Show(PeekWindow(), false); }

void UIWindowMgr::HideAllWindow() {
    DropGone();
    for (int id : openedWindowList) Show(GetWindow(id), false);
}

UIBaseWindowViewModel* UIWindowMgr::PeekWindow() {
    DropGone();
    return openedWindowList.empty() ? nullptr : GetWindow(openedWindowList.back());
}

UIBaseWindowViewModel* UIWindowMgr::PopWindow() {
    DropGone();
    if (openedWindowList.empty()) return nullptr;
    const int id = openedWindowList.back();
    // Fetched before Unregister, which would leave nothing to look up.
    UIBaseWindowViewModel* window = GetWindow(id);
    Unregister(id);
    return window;
}

// Gives 0 for an empty stack, so the first window is placed on layer 1.
int UIWindowMgr::GetCurTopDepth() {
    UIBaseWindowViewModel* top = PeekWindow();
    return top ? top->GetLayer() : 0;
}

void UIWindowMgr::OnOpenWindow(EWINDOWOPENMODE mode) {
    switch (mode) {
    case EWINDOWOPENMODE::NORMAL: break;
    case EWINDOWOPENMODE::CLOSEALL: CloseAll(false); break;
    case EWINDOWOPENMODE::CLOSEFRONT: CloseFrontWindow(); break;
    case EWINDOWOPENMODE::HIDEFRONT: HideFrontWindow(); break;
    case EWINDOWOPENMODE::HIDEALL: HideAllWindow(); break;
    }
}

void UIWindowMgr::OnCloseWindow(EWINDOWCLOSEMODE mode) {
    switch (mode) {
    case EWINDOWCLOSEMODE::NORMAL: break;
    case EWINDOWCLOSEMODE::OPENFRONT: Show(PeekWindow(), true); break;
    case EWINDOWCLOSEMODE::OPENREMIND:
        // Leaves at most the bottom window, which the loop then shows.
        CloseAll(false);
        // Activating a window can run handlers that open or close others, so the loop walks a
        // copy.
        for (int id : std::vector<int>(openedWindowList)) Show(GetWindow(id), true);
        break;
    }
}

// A hidden window still counts as opened.
bool UIWindowMgr::IsWindowOpened(int id) {
    DropGone();
    return openedWindowDic.contains(id);
}

// Returns null both for an unknown id and for a window whose object is gone; it does not prune, so
// callers do that first where it matters.
UIBaseWindowViewModel* UIWindowMgr::GetWindow(int id) {
    auto it = openedWindowDic.find(id);
    return it == openedWindowDic.end() ? nullptr : it->second.get();
}

void UIWindowMgr::DropGone() {
    // Ids are collected first because Unregister erases from the map being walked.
    std::vector<int> gone;
    for (auto& [id, window] : openedWindowDic)
        if (!window) gone.push_back(id);
    for (int id : gone) Unregister(id);
}

void UIWindowMgr::Unregister(int id) {
    openedWindowDic.erase(id);
    std::erase(openedWindowList, id);
    std::erase(openedStaticWindowID, id);
}
