/*
 * Turns the money paid into an ability into a level and keeps the paid totals of the kinds
 * together in one JSON file. The constructor gathers the kind's rows, reads its total and calls
 * CalculateValue, as OnChangeCurMoney does after a payment. A payment changes memory alone; the
 * SaveFileInfo functions write it, and they read the file first so that the keys of other kinds
 * survive.
 */
#include "game/save/AbilityModel.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/save/FileUtils.h"

namespace {

// Keys are ability kinds in decimal holding paid totals (never negative); other keys are left as they are.
std::string Check(const FileUtils::Json& json) {
    for (const auto& [key, value] : json.items()) {
        const bool kindKey = !key.empty() && key.find_first_not_of("0123456789") == std::string::npos;
        if (!kindKey) continue;
        // An unsigned value is compared in its own type, because one above the int64_t range would
        // turn negative there.
        const bool ok = value.is_number_unsigned()
                            ? value.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                            : value.is_number_integer() && value.get<int64_t>() >= 0 &&
                                  value.get<int64_t>() <= std::numeric_limits<int>::max();
        if (!ok) return "the value of \"" + key + "\" is not an integer of at least 0";
    }
    return {};
}

// None for a missing file and for a damaged one (moved aside, replaced from its last good copy if any).
std::optional<FileUtils::Json> ReadAbilityFile() {
    return FileUtils::GetJsonFileData(AbilityModel::fileName, FileUtils::extension, Check);
}

// Callers add in 64 bits, so a sum beyond int stops at the limit instead of wrapping.
int Saturate(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

AbilityModel::AbilityModel(int kind) : type(kind) {
    for (const auto& item : CSVAbilityLevel::Instance().Items())
        if (item.nType == kind) csvList.push_back(&item);
    // CalculateValue and maxLevel need ascending levels; rows of equal level keep their table
    // order.
    std::stable_sort(csvList.begin(), csvList.end(), [](const Item* a, const Item* b) { return a->nLevel < b->nLevel; });
    if (csvList.empty())
        engine::Log::Error("no ability level rows for type:" + std::to_string(kind));
    else
        maxLevel = csvList.back()->nLevel;

    auto json = ReadAbilityFile();
    if (!json) json = SaveFileInfo(); // a new game: the file starts with this kind's key
    // A kind without a key has paid nothing yet.
    m_curMoney = Saturate(int64_t(m_curMoney) + FileUtils::GetInt(*json, std::to_string(type)).value_or(0));
    CalculateValue();
}

void AbilityModel::OnChangeCurMoney(int count) {
    m_curMoney = Saturate(int64_t(m_curMoney) + count);
    CalculateValue();
}

// nCost is the price of one step, not a total: costs 0, 100 and 200 add up to 0, 100 and 300, so
// 150 paid reaches the second row with a target of 300.
void AbilityModel::CalculateValue() {
    // With no row reached yet 1 is assumed, so arriving at level 1 first raises no event.
    const int previous = reachItem ? reachItem->nLevel : 1;
    int64_t target = 0;
    for (const Item* row : csvList) {
        target += row->nCost;
        if (m_curMoney < target) break;
        reachItem = row;
    }
    m_targetMoney = Saturate(target);
    if (reachItem && reachItem->nLevel != previous) OnLevelChange.Invoke(reachItem->nID);
}

// Null at the top level and where the table skips a level; before a row is reached it looks for
// level 1.
const AbilityModel::Item* AbilityModel::FindNextLevelItem() const {
    const int next = level() + 1;
    for (const Item* row : csvList)
        if (row->nLevel == next) return row;
    return nullptr;
}

FileUtils::Json AbilityModel::SaveFileInfo() {
    FileUtils::Json json = ReadAbilityFile().value_or(FileUtils::Json::object());
    json[std::to_string(type)] = m_curMoney;
    FileUtils::WriteJsonFile(json, fileName, FileUtils::extension);
    return json;
}

void AbilityModel::SaveFileInfo(const std::vector<std::unique_ptr<AbilityModel>>& models) {
    std::vector<std::pair<int, int>> paid;
    paid.reserve(models.size());
    for (const auto& model : models) paid.emplace_back(model->type, model->m_curMoney);
    SaveFileInfo(paid);
}

void AbilityModel::SaveFileInfo(const std::vector<std::pair<int, int>>& paid) {
    if (paid.empty()) return;
    FileUtils::Json json = ReadAbilityFile().value_or(FileUtils::Json::object());
    for (const auto& [kind, money] : paid) json[std::to_string(kind)] = money;
    FileUtils::WriteJsonFile(json, fileName, FileUtils::extension);
}
