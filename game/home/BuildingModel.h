/*
 * Ties a scene object to one building record by its id. The record is borrowed from BuildingSystem
 * in Awake, and the handlers placed on it there are taken off in OnDestroy.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

class BuildingData;

// A building's view: the locked or unlocked model, and the show when it unlocks.
class BuildingModel : public engine::Behaviour {
public:
    static constexpr const char* unlockSound = "Assets/PackResources/Audio/sfx_area_unlock.ogg";

    // Must be set before Awake, which looks up the record once; a later change would not switch
    // data.
    int buildingID = 1;
    engine::Ref<engine::GameObject> unlockGo;
    engine::Ref<engine::GameObject> lockGo;
    engine::Ref<engine::ParticleSystem> effect;
    // Not owned; null before Awake and when the id has no table row.
    BuildingData* data = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void OnUnlockStateChange(bool unlock);
    void CheckBuildingUnlock();
    void PlayEffect();
    void PlayAudio();
    void OpenGuide();
    void RefeshMaxUnlockID();
    void UploadSDKData();
    // The analytics line of this building's unlock.
    std::string UnlockEventText() const;

    POPTOWN_COMPONENT_DECL(BuildingModel, engine::Behaviour, buildingID, unlockGo, lockGo, effect, PlayEffect, PlayAudio)

private:
    bool WantsGuide() const;
    // One token for each handler added to the record's unlock event, kept for removal.
    std::vector<uint64_t> tokens_;
};
