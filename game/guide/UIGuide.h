#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/ReflectDecl.h"
#include "engine/core/Routine.h"
#include "engine/reflect/EnumTable.h"
#include "engine/ui/Text.h"
#include "game/guide/GuideStateModel.h"
#include "game/ui/UIBaseWindowViewModel.h"

// The guide runner's window: runs guides one after the other, each as a queue of steps, records
// each finished guide in the preference "guide", then closes and sends the home camera back.
class UIGuide : public UIBaseWindowViewModel {
public:
    enum class EGUIDETYPE : int { CHANGETIPS = 0, CAMERAMOVE = 1 };

    static constexpr const char* guidePrefKey = "guide";

    // The pill saying what a camera step shows; hidden while pictures explain.
    engine::Ref<engine::GameObject> hint;
    engine::Ref<engine::Text> hintText;
    std::vector<int> guideList;
    std::deque<std::shared_ptr<GuideStateModel>> taskQueue;
    engine::RoutineId co = 0;

    void SetGuide(const std::vector<int>& idList);
    // Opens the guide window and runs idList on it (the hub's OpenGuide).
    static void OpenGuideWindow(const std::vector<int>& idList);
    // Lets the hub open guides through OpenGuideWindow.
    static void RegisterWithHub();
    engine::Routine DoTaskList(std::vector<int> idList);
    // The step object of a CSVGuideData row; none for an unknown type or id.
    static std::shared_ptr<GuideStateModel> CreateStateModel(int id);
    // Adds guide id's bit to the preference "guide" (ids 0 to 30 fit).
    static void RecordGuide(int id);
    // Shows the caption of text key `key` in the pill, or hides the pill for an empty or unknown key.
    void ShowCaption(const std::string& key);
    void OnDestroy() override;

    POPTOWN_COMPONENT_DECL(UIGuide, UIBaseWindowViewModel, hint, hintText)
};
POPTOWN_ENUM(UIGuide::EGUIDETYPE, CHANGETIPS, CAMERAMOVE)
