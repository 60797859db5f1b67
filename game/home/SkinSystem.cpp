/*
 * Keeps the skin objects in memory and mirrors their progress in one JSON save file. Creating a
 * skin joins its table row with its saved entry, or with a default entry if it has none; saving
 * reads the file again and replaces just that skin's entry. Wearing a skin changes the player's
 * save first and then notifies listeners.
 */
#include "game/home/SkinSystem.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/save/FileUtils.h"
#include "game/save/PlayerData.h"
#include "game/services/AudioMgr.h"

namespace {

FileUtils::Json DefaultEntry() {
    FileUtils::Json entry;
    entry["IsUnlock"] = false;
    entry["CurCount"] = 0;
    return entry;
}

// Every entry holds whether the skin is unlocked and how much was paid toward it (never negative).
std::string Check(const FileUtils::Json& json) {
    for (const auto& [key, value] : json.items())
        if (!value.is_object() || !FileUtils::GetBool(value, "IsUnlock") ||
            !FileUtils::GetInt(value, "CurCount", 0, std::numeric_limits<int>::max()))
            return "the entry \"" + key + "\" needs a boolean \"IsUnlock\" and an integer \"CurCount\" of at least 0";
    return {};
}

// None for a missing file and for a damaged one (moved aside, replaced from its last good copy if any).
std::optional<FileUtils::Json> ReadSkinFile() {
    // Check runs on what is read, so the code that later dereferences "IsUnlock" and "CurCount"
    // relies on it for both values being present.
    return FileUtils::GetJsonFileData(SkinSystem::skinFileName, FileUtils::extension, Check);
}

} // namespace

void SkinSystem::Init() {
    for (const auto& item : CSVSkinConfig::Instance().Items()) CreateSkinData(item.nID);
}

SkinData* SkinSystem::GetSkinData(int id) {
    // Looking here first matters: creating an id again would replace its object and leave earlier
    // pointers to it dangling.
    if (auto it = skinDataDic.find(id); it != skinDataDic.end()) return it->second.get();
    return CreateSkinData(id);
}

SkinData* SkinSystem::CreateSkinData(int id) {
    const auto* row = CSVSkinConfig::Instance().GetItem(id);
    if (!row) {
        engine::Log::Error("no skin config id:" + std::to_string(id));
        return nullptr;
    }
    const std::string key = std::to_string(id);
    auto json = ReadSkinFile();
    // With no usable file, a new one is started with a default entry for this id alone; ids
    // created later fall back to a default in memory until they are saved.
    if (!json) {
        json = FileUtils::Json::object();
        (*json)[key] = DefaultEntry();
        FileUtils::WriteJsonFile(*json, skinFileName, FileUtils::extension);
    }
    const FileUtils::Json entry = json->contains(key) ? (*json)[key] : DefaultEntry();
    auto data = std::make_unique<SkinData>(id, row, *FileUtils::GetInt(entry, "CurCount"));
    // The constructor unlocks by count alone. The saved flag also covers a skin whose count is
    // below the cost, for example 100 saved as unlocked against a table cost of 200.
    if (*FileUtils::GetBool(entry, "IsUnlock")) data->SetUnlock();
    auto& slot = skinDataDic[id];
    slot = std::move(data);
    return slot.get();
}

void SkinSystem::SaveSkinData(int id) {
    auto it = skinDataDic.find(id);
    if (it == skinDataDic.end()) return;
    const SkinData& data = *it->second;
    // Starting from the stored file keeps the entries of the other skins.
    FileUtils::Json json = ReadSkinFile().value_or(FileUtils::Json::object());
    FileUtils::Json& entry = json[std::to_string(id)];
    // Indexing a missing key inserts a null, which is turned into a proper entry before its fields
    // are set.
    if (!entry.is_object()) entry = DefaultEntry();
    entry["IsUnlock"] = data.isUnlock();
    entry["CurCount"] = data.CurCount();
    FileUtils::WriteJsonFile(json, skinFileName, FileUtils::extension);
}

void SkinSystem::OnChangeSkin(int id) {
    SkinData* data = GetSkinData(id);
    if (!data || !data->isUnlock()) return;
    auto& player = PlayerData::Instance();
    // The new id is set and saved before the event, so listeners already find it in the player
    // data.
    player.curSkinID = id;
    player.SavePlayerFile();
    if (auto* audio = AudioMgr::Instance.get()) audio->PlaySoundEffectOnce(skinChangeSound, 1.0f, false);
    onSkinChange.Invoke();
}
