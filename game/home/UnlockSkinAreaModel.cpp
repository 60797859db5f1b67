/*
 * Runs a pedestal that shows one skin and lets the player unlock it or put it on by standing
 * there. Entering wakes Update, which advances a payment, an advert count or a wearing timer,
 * depending on the skin's state and type. Events from SkinData and SkinSystem lead back to
 * Refresh, which redraws the labels. A skin change heard while the player is inside also takes
 * control away and schedules SetSkin, which swaps the character's model and its pile.
 */
#include "game/home/UnlockSkinAreaModel.h"

#include "engine/reflect/Reflect.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/assets/ResourceMgr.h"
#include "game/core/StringHelper.h"
#include "game/home/SkinSystem.h"
#include "game/player/MainCharacterModel.h"
#include "game/player/PlayerSystem.h"
#include "game/save/PlayerData.h"
#include "game/tables/CSVLanguageCommon.h"

namespace {
using T = SkinData::ESKINUNLOCKTYPE;
std::string Localized(const char* key) { return CSVLanguageCommon::Instance().GetValueByKey(key).value_or(key); }
} // namespace

bool UnlockSkinAreaModel::isWorn() const { return PlayerData::Instance().curSkinID == skinID; }

void UnlockSkinAreaModel::Awake() {
    data = SkinSystem::Instance().GetSkinData(skinID);
    if (!data) return; // logged by the registry
    ShowModel();
    skinToken_ = SkinSystem::Instance().onSkinChange.Add([this] { OnSkinChanged(); });
    countToken_ = data->onCurCountChange.Add([this] { Refresh(); });
    unlockToken_ = data->onUnlock.Add([this] { OnUnlocked(); });
}

// The pedestal shows the skin's model only: the character's own behaviours would answer the
// player's events as if it were the character.
void UnlockSkinAreaModel::ShowModel() {
    if (!skinRoot || !data->config) return;
    // The root may have been inactive beforehand, so its state is remembered here and put back at
    // the end.
    const bool was = skinRoot->activeSelf();
    skinRoot->SetActive(false); // nothing of the copy wakes before it is stripped
    engine::GameObject* copy =
        ResourceMgr::Instance().SyncInstantiatePrefab(data->config->strLoadPath, skinRoot->transform());
    if (copy) {
        copy->transform()->SetLocalPosition({0, 0, 0});
        // The components are collected first and destroyed afterwards, so none disappears while
        // the hierarchy is being walked.
        std::vector<engine::Component*> views;
        for (auto* c : copy->GetComponentsInChildren<engine::Behaviour>(true))
            if (dynamic_cast<MainCharacterModel*>(c) || c->GetTypeInfo().name == "CharacterModel") views.push_back(c);
        for (auto* c : views) engine::Object::DestroyImmediate(c);
        shown_ = engine::Ref<engine::GameObject>(copy);
    }
    skinRoot->SetActive(was);
}

void UnlockSkinAreaModel::OnDestroy() {
    // Without data Awake subscribed nothing. The handlers capture this, so they must be removed
    // before the pedestal goes away.
    if (data && SkinSystem::Exists()) {
        SkinSystem::Instance().onSkinChange.Remove(skinToken_);
        data->onCurCountChange.Remove(countToken_);
        data->onUnlock.Remove(unlockToken_);
    }
    // The copy may already be gone or no longer registered. Only an instance the asset records
    // still know is handed back.
    if (engine::GameObject* copy = shown_.get(); copy && engine::AssetDatabase::IsInstance(copy))
        ResourceMgr::Instance().ReleaseInstanceObject(copy);
}

void UnlockSkinAreaModel::Start() {
    Refresh();
    // A locked skin plays its progress from the start. An unlocked one plays it only while the
    // player is inside and not wearing it.
    if (data && !data->isUnlock() && progress) progress->StartPlay();
}

void UnlockSkinAreaModel::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || !data) return;
    if (data->isUnlock() && !isWorn() && progress) progress->StartPlay();
    Player = engine::Ref<engine::GameObject>(other.gameObject());
    isInArea = true;
    // Update switches its own pass off while nobody is inside, so it has to be woken here.
    SetPassAwake(kUpdatePass, true);
}

void UnlockSkinAreaModel::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || !data) return;
    if (data->isUnlock() && !isWorn() && progress) {
        progress->SetValue(0);
        progress->StopPlay();
    }
    Player.Reset();
    isInArea = false;
    // Clearing the flag and the timer makes every visit start afresh: a partial wait is lost, and
    // a finished one can be repeated.
    reachGoal = false;
    curTime = 0;
    PlayerSystem::Instance().changeMoneyNumOnce = 0;
}

void UnlockSkinAreaModel::Update() {
    if (!isInArea || !data) return SetPassAwake(kUpdatePass, false); // until the character comes in
    const float dt = engine::Time::deltaTime();
    if (data->isUnlock()) {
        // reachGoal holds until the player leaves, so a visit changes the skin at most once.
        if (isWorn() || reachGoal) return;
        curTime += progressSpeed * dt;
        // With progressSpeed 1 and waitTime 2, half a second inside shows 0.25, and the skin
        // changes after two seconds.
        if (progress) progress->SetValue(curTime / waitTime);
        if (curTime >= waitTime) {
            reachGoal = true;
            SkinSystem::Instance().OnChangeSkin(skinID);
            Refresh();
        }
        return;
    }
    if (data->type == T::MONEY) {
        if (PlayerData::Instance().curMoney <= 0) return;
        // PutDownMoney has already taken this amount from the player, so it has to be credited to
        // the skin here.
        data->CountChange(PlayerSystem::Instance().PutDownMoney(gameObject()));
        SkinSystem::Instance().SaveSkinData(skinID);
    } else if (data->type == T::AD && !reachGoal) {
        curTime += progressSpeed * dt;
        // The advert wait runs the bar down instead of up: half a second of a two-second wait
        // shows 0.75.
        if (progress) progress->SetValue(1 - curTime / waitTime);
        if (curTime >= waitTime) {
            // Set before CountChange, so handlers run by it already see the goal reached. One
            // visit adds one count; the next needs leaving and coming back.
            reachGoal = true;
            data->CountChange(1);
            SkinSystem::Instance().SaveSkinData(skinID);
            Refresh();
        }
    }
}

void UnlockSkinAreaModel::OnUnlocked() {
    SkinSystem::Instance().OnChangeSkin(skinID);
    Refresh();
}

void UnlockSkinAreaModel::OnSkinChanged() {
    Refresh();
    // Each subscribed pedestal hears the change, but only the one with the player inside goes on
    // to swap the model.
    if (!Player) return;
    PlayerSystem::Instance().ChangeControlState(false);
    // SetSkin is called by its name, so the string, the method and its entry in the component
    // declaration must stay in step.
    Invoke("SetSkin", changeSkinTime);
}

void UnlockSkinAreaModel::SetSkin() {
    if (!data || !data->config) return;
    PlayerSystem& player = PlayerSystem::Instance();
    player.LoadPrefab(data->config->strLoadPath); // the controller takes the new model's animator from it
    // Must follow LoadPrefab, because the pile is parented under the new character's anchor. The
    // pile number is kept: bucketId 2 loads the coin pile's "2.prefab", and 0 loads the popcorn
    // pile's "0.prefab".
    player.LoadBucketPrefab(player.bucketId != 0
                                ? std::string(PlayerSystem::coinPilePath) + std::to_string(player.bucketId) + ".prefab"
                                : std::string(PlayerSystem::popcornPilePath) + "0.prefab");
    player.canControl = true;
}

void UnlockSkinAreaModel::Refresh() {
    if (!data || !data->config) return;
    const bool unlocked = data->isUnlock();
    if (goLock) goLock->SetActive(!unlocked);
    if (goUnlock) goUnlock->SetActive(unlocked);
    if (goAD) goAD->SetActive(data->type == T::AD);
    if (textDesc) textDesc->gameObject()->SetActive(unlocked);
    if (textCost) textCost->gameObject()->SetActive(!unlocked);
    if (unlocked) {
        if (textDesc) textDesc->SetText(Localized(isWorn() ? "Using" : "ToUse"));
        return;
    }
    const int cost = data->config->nCost;
    if (data->type == T::MONEY) {
        // A price of 0 shows a full bar; otherwise 250 paid of 1000 shows 0.25.
        if (progress)
            progress->SetValue(cost > 0 ? static_cast<float>(data->CurCount()) / static_cast<float>(cost) : 1.0f);
        if (textCost)
            textCost->SetText("$ " + StringHelper::FormatNumber(data->CurCount()) + "/" +
                              StringHelper::FormatNumber(cost));
    } else if (data->type == T::AD) {
        if (textCost) textCost->SetText(std::to_string(data->CurCount()) + "/" + std::to_string(cost) + " ");
    }
}

POPTOWN_REFLECT(UnlockSkinAreaModel)
