#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"
#include "engine/ui/TextMesh.h"
#include "game/ui/Progress.h"

class SkinData;

// A skin's pedestal and pad: pay into it (money skins) or stand in it a number of times (advert
// skins) to unlock the skin; stand in it to wear an unlocked one.
class UnlockSkinAreaModel : public engine::Behaviour {
public:
    int skinID = 0;
    engine::Ref<engine::GameObject> goUnlock;
    engine::Ref<engine::GameObject> goLock;
    engine::Ref<engine::GameObject> goAD;
    engine::Ref<engine::TextMesh> textCost;
    engine::Ref<engine::TextMesh> textDesc;
    engine::Ref<engine::GameObject> skinRoot;
    engine::Ref<Progress> progress;
    float progressSpeed = 1;
    float changeSkinTime = 1;
    float waitTime = 2;
    SkinData* data = nullptr;
    bool isInArea = false;
    bool reachGoal = false;
    float curTime = 0;
    engine::Ref<engine::GameObject> Player;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void Refresh();
    void SetSkin();
    bool isWorn() const;

    POPTOWN_COMPONENT_DECL(UnlockSkinAreaModel, engine::Behaviour, skinID, goUnlock, goLock, goAD, textCost, textDesc,
                      skinRoot, progress, progressSpeed, changeSkinTime, waitTime, Refresh, SetSkin)

private:
    void OnSkinChanged();
    void OnUnlocked();
    void ShowModel();
    uint64_t skinToken_ = 0, countToken_ = 0, unlockToken_ = 0;
    engine::Ref<engine::GameObject> shown_; // the skin's model on the pedestal
};
