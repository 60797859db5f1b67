#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/tables/CSVAbilityLevel.h"

// One ability: its table rows, the money paid into it so far and the level that money reached.
class AbilityModel {
public:
    using Item = CSVAbilityLevel::Item;
    static constexpr const char* fileName = "Ability";

    std::vector<const Item*> csvList; // the rows of this kind, by level
    int type = 0;
    int maxLevel = 0;
    engine::Event<int> OnLevelChange; // the reached row's nID

    // Reads the paid total from "Ability"; writes the file with this kind's key when there is none.
    explicit AbilityModel(int kind);

    int curMoney() const { return m_curMoney; }
    int targetMoney() const { return m_targetMoney; }
    const Item* curItem() const { return reachItem; }
    int level() const { return reachItem ? reachItem->nLevel : 0; }
    bool isMax() const { return level() >= maxLevel; }

    void OnChangeCurMoney(int count);
    void CalculateValue();
    const Item* FindNextLevelItem() const;
    // Writes this ability's paid total into "Ability" and returns the file's object.
    nlohmann::ordered_json SaveFileInfo();
    // The same for several models with one read and one write; the file ends as after one save each.
    static void SaveFileInfo(const std::vector<std::unique_ptr<AbilityModel>>& models);
    // The same from (kind, paid total) pairs taken earlier.
    static void SaveFileInfo(const std::vector<std::pair<int, int>>& paid);

private:
    int m_curMoney = 0;
    int m_targetMoney = 0;
    const Item* reachItem = nullptr;
};
