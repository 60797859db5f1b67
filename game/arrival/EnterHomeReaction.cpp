#include "game/arrival/EnterHomeReaction.h"

#include "engine/reflect/Reflect.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/assets/ResourceMgr.h"
#include "game/runner/character/CharacterModel.h"
#include "game/player/MainCharacterModel.h"
#include "game/save/PlayerData.h"
#include "game/services/AudioMgr.h"
#include "game/tables/CSVSkinConfig.h"

void EnterHomeReaction::Awake() {
    auto& resources = ResourceMgr::Instance();
    engine::Transform* parent = root ? root->transform() : transform();
    if (const auto* skin = CSVSkinConfig::Instance().GetItem(PlayerData::Instance().curSkinID)) {
        skinPre = resources.SyncInstantiatePrefab(skin->strLoadPath, parent);
        if (auto* model = skinPre.get()) {
            if (auto* anim = model->GetComponent<engine::Animator>()) anim->SetEnabled(false);
            // A model on show, not a second character: it must not answer the player's events.
            if (auto* c = model->GetComponent<CharacterModel>()) engine::Object::Destroy(c);
            if (auto* m = model->GetComponent<MainCharacterModel>()) engine::Object::Destroy(m);
        }
    }
    popcornPre = resources.SyncInstantiatePrefab(fullPilePath, parent);
    if (auto* pile = popcornPre.get()) {
        pile->transform()->SetLocalPosition({0, 0.8f, 1});
        pile->transform()->SetLocalScale({3, 3, 3});
    }
    if (auto* d = director.get()) d->Play();
}

void EnterHomeReaction::OnDestroy() {
    auto& resources = ResourceMgr::Instance();
    if (auto* s = skinPre.get()) resources.ReleaseInstanceObject(s);
    if (auto* p = popcornPre.get()) resources.ReleaseInstanceObject(p);
}

void EnterHomeReaction::OnTimelineEnd() {
    // Once per arrival: the transition's end and the timeline's own end event may both ask.
    if (ended_) return;
    ended_ = true;
    gameObject()->SetActive(false);
    // The machine belongs to the scene, outside the travel template: found by its name when not set.
    if (!popcornMachine)
        if (auto* go = engine::GameObject::Find(machineName)) popcornMachine = go->GetComponentInChildren<PopcornMachine>();
    if (auto* machine = popcornMachine.get()) machine->StartChangeMoney();
    else engine::Log::Error("no popcorn machine in the home");
}

void EnterHomeReaction::PlayAudio(const std::string& path) {
    if (auto* audio = AudioMgr::Instance.get()) audio->PlaySoundEffectOnce(path, 1, false);
}

POPTOWN_REFLECT(EnterHomeReaction)
