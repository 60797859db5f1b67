/*
 * Plays guides as one coroutine over table data. SetGuide starts DoTaskList, which looks up each
 * guide id in CSVGuideConfig, has CreateStateModel build its steps from CSVGuideData, and polls
 * each step until it reports itself finished.
 */
#include "game/guide/UIGuide.h"

#include "engine/reflect/Reflect.h"

#include <glm/glm.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/StringHelper.h"
#include "game/guide/CameraMoveGuide.h"
#include "game/guide/PictureGuideModel.h"
#include "game/player/PlayerSystem.h"
#include "game/tables/CSVGuideConfig.h"
#include "game/tables/CSVGuideData.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/ui/UIWindowMgr.h"


void UIGuide::SetGuide(const std::vector<int>& idList) {
    guideList = idList;
    co = StartCoroutine(DoTaskList(idList));
}

void UIGuide::OpenGuideWindow(const std::vector<int>& idList) {
    auto* window = UIWindowMgr::Instance().OpenUI(EWINDOWINDEX::UIGUIDE, EWINDOWOPENMODE::NORMAL);
    if (auto* guide = dynamic_cast<UIGuide*>(window)) guide->SetGuide(idList);
}

// openGuideWindow is a static member, so no PlayerSystem instance is needed yet.
void UIGuide::RegisterWithHub() { PlayerSystem::openGuideWindow = &UIGuide::OpenGuideWindow; }

std::shared_ptr<GuideStateModel> UIGuide::CreateStateModel(int id) {
    const auto* row = CSVGuideData::Instance().GetItem(id);
    if (!row) return nullptr;
    switch (static_cast<EGUIDETYPE>(row->nBehaviorType)) {
    case EGUIDETYPE::CAMERAMOVE: {
        glm::vec3 position{0};
        // "1|2|3|cap" gives the point (1, 2, 3) and caption key "cap". Without three numbers there
        // is no step, and DoTaskList leaves it out.
        if (!StringHelper::ParsePosition(row->BehaviorValue, position)) return nullptr;
        const auto parts = StringHelper::Split(row->BehaviorValue, '|');
        return std::make_shared<CameraMoveGuide>(position, parts.size() > 3 ? parts[3] : std::string());
    }
    case EGUIDETYPE::CHANGETIPS: {
        std::vector<std::string> images, keys;
        // "a|k1+b|k2" gives images a, b and keys k1, k2. An entry without a key adds an empty one,
        // keeping both lists parallel.
        for (const auto& entry : StringHelper::Split(row->BehaviorValue, '+')) {
            const auto parts = StringHelper::Split(entry, '|');
            images.push_back(parts[0]);
            keys.push_back(parts.size() > 1 ? parts[1] : std::string());
        }
        return std::make_shared<PictureGuideModel>(std::move(images), std::move(keys));
    }
    }
    return nullptr;
}

void UIGuide::ShowCaption(const std::string& key) {
    const auto text = key.empty() ? std::nullopt : CSVLanguageCommon::Instance().GetValueByKey(key);
    if (text && hintText) hintText->SetText(*text);
    if (auto* pill = hint.get()) pill->SetActive(text && !text->empty());
}

void UIGuide::RecordGuide(int id) {
    if (id < 0 || id > 30) return; // its bit would not fit
    // Id 3 adds the value 8. The OR keeps guides recorded earlier, and repeating one changes
    // nothing.
    engine::PlayerPrefs::SetInt(guidePrefKey, engine::PlayerPrefs::GetInt(guidePrefKey, 0) | (1 << id));
}

// Takes the list by value: the coroutine outlives the call, so a reference could dangle after the
// first wait.
engine::Routine UIGuide::DoTaskList(std::vector<int> idList) {
    PlayerSystem::Instance().canControl = false;
    for (int guideId : idList) {
        taskQueue.clear();
        const auto* row = CSVGuideConfig::Instance().GetItem(guideId);
        if (row)
            for (int step : row->nBehavior)
                if (auto model = CreateStateModel(step)) taskQueue.push_back(std::move(model));
        while (!taskQueue.empty()) {
            // A copy of the pointer, so the step stays alive through the wait even if the queue
            // changes.
            const auto step = taskQueue.front();
            const auto* camera = dynamic_cast<const CameraMoveGuide*>(step.get());
            ShowCaption(camera ? camera->captionKey : std::string());
            step->StartGuide();
            while (!step->finishTask()) co_await engine::NextFrame{};
            taskQueue.pop_front();
        }
        // Reached only after the last step, so a guide broken off midway is not recorded. One
        // whose steps could not be built still is.
        if (row) RecordGuide(row->nID);
    }
    UIWindowMgr::Instance().CloseUI(EWINDOWINDEX::UIGUIDE, EWINDOWCLOSEMODE::NORMAL);
    PlayerSystem::Instance().MoveHomeCamera(glm::vec3(0), true);
}

void UIGuide::OnDestroy() {
    UIBaseWindowViewModel::OnDestroy();
    // The coroutine uses this window's members and must not resume once the window is destroyed.
    if (co) StopCoroutine(co);
    co = 0;
}

POPTOWN_REFLECT(UIGuide)
