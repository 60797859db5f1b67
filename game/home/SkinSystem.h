#pragma once
#include <map>
#include <memory>

#include "engine/core/Event.h"
#include "game/core/Singleton.h"
#include "game/home/SkinData.h"

// The registry of skins; their progress lives in the save file "SkinInfo", one entry per skin id.
class SkinSystem : public Singleton<SkinSystem> {
public:
    static constexpr const char* skinFileName = "SkinInfo";
    static constexpr const char* skinChangeSound = "Assets/PackResources/Audio/sfx_skin.ogg";

    std::map<int, std::unique_ptr<SkinData>> skinDataDic;
    engine::Event<> onSkinChange; // after the worn skin changed

    // Creates every skin of the table, in table order.
    void Init() override;
    // The skin, created on first request; null (logged) for an id without a table row.
    SkinData* GetSkinData(int id);
    SkinData* CreateSkinData(int id);
    void SaveSkinData(int id);
    // Wears an unlocked skin; a locked one is refused silently.
    void OnChangeSkin(int id);
};
