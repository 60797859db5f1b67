#pragma once
#include "engine/core/Event.h"
#include "engine/reflect/EnumTable.h"
#include "game/tables/CSVSkinConfig.h"

// One skin: progress toward its cost (money paid or waits completed) and whether it is unlocked.
class SkinData {
public:
    enum class ESKINUNLOCKTYPE : int { FREE = 0, MONEY = 1, AD = 2 };
    using Item = CSVSkinConfig::Item;

    int id = 0;
    engine::Event<> onUnlock;
    ESKINUNLOCKTYPE type = ESKINUNLOCKTYPE::FREE;
    engine::Event<> onCurCountChange; // every count change of a locked skin, also by 0
    const Item* config = nullptr;

    // A skin whose cost is already reached (cost 0 among them) is unlocked here.
    SkinData(int id, const Item* config, int cur);

    int CurCount() const { return mCurCount; }
    bool isUnlock() const { return unlock; }

    // Adds progress, never past the cost, and unlocks at the cost.
    void CountChange(int count);
    void SetUnlock();

private:
    int mCurCount = 0;
    bool unlock = false;
};
POPTOWN_ENUM(SkinData::ESKINUNLOCKTYPE, FREE, MONEY, AD)
