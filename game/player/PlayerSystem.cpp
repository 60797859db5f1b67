/*
 * Holds the player's shared state: the character and pile models, cached effects, control,
 * vibration and the coins moving in and out. The character has to be loaded first, because piles
 * and effects hang on its anchors. PickUpMoney and PutDownMoney turn a speed into whole coins
 * through the running total changeMoneyNumOnce, pass each coin through OnChangeMoney and send a
 * visible coin flying. bucketId records the pile number last chosen, for popcorn and coins alike,
 * so a model is reloaded only when the number changes.
 */
#include "game/player/CoinPool.h"
#include "game/player/PlayerSystem.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"
#include "game/assets/ResourceMgr.h"
#include "game/player/MainCharacterModel.h"
#include "game/player/ScoreSystem.h"
#include "game/player/SocreTipsFX.h"
#include "game/player/MoneyModel.h"
#include "game/player/TroopMatrix.h"
#include "game/save/PlayerData.h"
#include "game/services/AudioMgr.h"
#include "game/services/MonoFuncMgr.h"
#include "game/services/PlatformFuncMgr.h"

namespace {
// Guards the pile sums below, where a small limit divided by 4 or 3 becomes 0.
int Div(int a, int b) { return b == 0 ? 0 : a / b; }
// An effect may already have released itself (its record gone, its object waiting for the end
// of the frame); only a still registered instance is released here.
void Release(engine::Ref<engine::GameObject>& ref) {
    if (ref && engine::AssetDatabase::IsInstance(ref.get())) ResourceMgr::Instance().ReleaseInstanceObject(ref.get());
    ref.Reset();
}
} // namespace

engine::GameObject* PlayerSystem::BucketRoot() const {
    if (!charPrefab) return nullptr;
    auto* model = charPrefab->GetComponentInChildren<MainCharacterModel>(true);
    // Without a bucket anchor the pile is parented to the character itself.
    return model && model->bucketRoot ? model->bucketRoot.get() : charPrefab.get();
}

void PlayerSystem::LoadPrefab(const std::string& path) {
    Release(charPrefab);
    engine::GameObject* ins =
        ResourceMgr::Instance().SyncInstantiatePrefab(path, charRoot ? charRoot->transform() : nullptr);
    if (!ins) return; // the asset door logged it
    ins->transform()->SetLocalPosition({0, 0, 0});
    charPrefab = engine::Ref<engine::GameObject>(ins);
    auto* model = ins->GetComponentInChildren<MainCharacterModel>(true);
    // MainCharacterModel::OnDestroy compares this anchor with its own to tell whether a newer
    // character has taken over, so it must follow each loaded character.
    effectRoot = model ? model->effectRoot : engine::Ref<engine::GameObject>();
    onCharacterLoaded.Invoke();
}

void PlayerSystem::LoadBucketPrefab(const std::string& path) {
    Release(bucketPrefab);
    // The parent is looked up from the present character, so after a character change the pile has
    // to be loaded again.
    engine::GameObject* root = BucketRoot();
    engine::GameObject* ins = ResourceMgr::Instance().SyncInstantiatePrefab(path, root ? root->transform() : nullptr);
    if (!ins) return;
    ins->transform()->SetLocalPosition({0, 0, 0});
    bucketPrefab = engine::Ref<engine::GameObject>(ins);
}

void PlayerSystem::LoadEffectPrefab(const std::string& path, bool follow) {
    if (path.empty() || !effectRoot) return;
    auto cached = effectDic.find(path);
    if (cached != effectDic.end() && cached->second) {
        engine::GameObject* ins = cached->second.get();
        // An effect that follows is a child of the anchor and moves with it. A free one stays
        // where it was last shown and must be placed again.
        if (!follow) ins->transform()->SetPosition(effectRoot->transform()->position());
        // Off first, so a still-showing effect starts its display time again.
        ins->SetActive(false);
        ins->SetActive(true);
        return;
    }
    // A cached effect gone with its parent (a replaced character) is built again.
    if (cached != effectDic.end()) std::erase(effetPathList, path);
    engine::GameObject* ins =
        ResourceMgr::Instance().SyncInstantiatePrefab(path, follow ? effectRoot->transform() : nullptr);
    if (!ins) return;
    if (!follow) ins->transform()->SetPosition(effectRoot->transform()->position());
    effetPathList.push_back(path);
    effectDic[path] = engine::Ref<engine::GameObject>(ins);
}

SocreTipsFX* PlayerSystem::LoadScoreEffectPrefab(const std::string& path, const std::string& text, bool) {
    if (path.empty() || !effectRoot) return nullptr;
    engine::GameObject* ins = ResourceMgr::Instance().SyncInstantiatePrefab(path, effectRoot->transform());
    if (!ins) return nullptr;
    auto* tip = ins->GetComponentInChildren<SocreTipsFX>(true);
    if (!tip || !tip->textMesh) return nullptr;
    tip->textMesh->SetText(text);
    // Measured after SetText, so the background fits the new text plus a margin of 0.7: a text 2
    // wide gets 2.7.
    if (tip->textBG) tip->textBG->size.x = tip->textMesh->size().x + 0.7f;
    return tip;
}

void PlayerSystem::ClearEffects() {
    for (auto& [path, ins] : effectDic) Release(ins);
    effectDic.clear();
    effetPathList.clear();
}

std::vector<int> PlayerSystem::CheckGuide(const std::vector<int>& ids) const {
    const int shown = engine::PlayerPrefs::GetInt("guide", 0);
    std::vector<int> out;
    // Bit n of the stored number marks guide n as shown. With 5 stored (bits 0 and 2), the ids 0,
    // 1, 2 and 40 give back 1 and 40, since ids outside 0 to 30 have no bit and count as not
    // shown.
    for (int id : ids)
        if (id < 0 || id > 30 || (shown & (1 << id)) == 0) out.push_back(id);
    return out;
}

void PlayerSystem::OpenGuide(const std::vector<int>& ids) {
    if (openGuideWindow) openGuideWindow(ids);
    else engine::Log::Error("no guide window for guides");
}

void PlayerSystem::MoveHomeCamera(const glm::vec3& position, bool isBack) { onHomeCameraMove.Invoke(position, isBack); }

void PlayerSystem::OnChangeMoney(int count) {
    PlayerData& data = PlayerData::Instance();
    // Added in 64 bits and capped, so a large gain cannot wrap round to a negative sum. Payments
    // pass a negative count.
    data.curMoney = static_cast<int>(std::min<int64_t>(int64_t{data.curMoney} + count, INT_MAX));
    onCurMoneyChangeAction.Invoke(data.curMoney);
    data.SavePlayerFileSoon(); // coins move one after another: one write for the run
}

void PlayerSystem::Destroy() { Release(charPrefab); }

void PlayerSystem::ResetPlayerSystem() {
    if (charPrefab && charPrefab->transform()->parent()) charPrefab->transform()->parent()->SetLocalPosition({0, 0, 0});
}

int PlayerSystem::ScorePileNumber(int score, int limit) {
    if (score == 0 || limit <= 0) return 0;
    // With a limit of 100 each step is 25: score 10 gives pile 1, 30 gives 2, 60 gives 3, and 100
    // would give 5 but is held at 4. A limit below 4 always gives pile 1 for a positive score.
    return std::clamp(Div(score, limit / 4) + 1, 1, 4);
}

int PlayerSystem::MoneyPileNumber(int money, int storeLimit) {
    if (money == 0) return 0;
    // Divided by thirds, so with a limit of 300, 50 gives pile 1, 150 gives 2, 250 gives 3 and
    // only a full 300 gives 4.
    return std::clamp(Div(money, storeLimit / 3) + 1, 1, 4);
}

void PlayerSystem::CheckScoreChangeBucket(int levelLimit, bool levelWon) {
    const int n = ScorePileNumber(ScoreSystem::Instance().curScore(), levelLimit);
    if (n == bucketId) return;
    bucketId = n;
    // After a won level the new number is recorded, but the pile on show is not swapped.
    if (levelWon) return;
    LoadBucketPrefab(std::string(popcornPilePath) + std::to_string(n) + ".prefab");
}

void PlayerSystem::CheckMoneyChangeBucket() {
    const auto* item = PlayerData::Instance().GetPlayerAbility(EPLAYERABILITY::STOTRLIMIT).curItem();
    const int n = MoneyPileNumber(PlayerData::Instance().curMoney, item ? item->nValue : 0);
    if (n == bucketId) return;
    bucketId = n;
    // There is no separate empty coin pile in use here: number 0 shows the popcorn pile's
    // "0.prefab".
    LoadBucketPrefab(n == 0 ? std::string(popcornPilePath) + "0.prefab"
                            : std::string(coinPilePath) + std::to_string(n) + ".prefab");
}

void PlayerSystem::ChangeControlState(bool b) {
    // Listeners hear real changes only, so repeated calls with the same state are harmless to
    // them.
    if (canControl == b) return;
    canControl = b;
    onChangeControlState.Invoke(b);
}

void PlayerSystem::MakePhoneVibra(float seconds) {
    PlatformFuncMgr& vibrator = PlatformFuncMgr::Instance();
    // One buzz per cool-down: when several coins move in one frame, the requests after the first
    // are dropped while the flag is set.
    if (!canVibra || vibrator.isVibration) return;
    vibrator.isVibration = true;
    if (auto* timer = MonoFuncMgr::Instance.get())
        timer->StartVibrationCooldown();
    else
        vibrator.isVibration = false; // no timer to end the cool-down
    vibrator.SetVibrator(seconds);
}

void PlayerSystem::ApplyFrameRate() const { engine::Application::targetFrameRate = saveBattery ? 30 : 60; }

namespace {
int StoreLimit() {
    const auto* item = PlayerData::Instance().GetPlayerAbility(EPLAYERABILITY::STOTRLIMIT).curItem();
    return item ? item->nValue : 0;
}
void PlayCoinSound(const std::string& path) {
    if (auto* audio = AudioMgr::Instance.get()) audio->PlaySoundEffectOnce(path, 1, false);
}
// Made once: a coin sound plays with every coin.
const std::string& CollectSound() {
    static const std::string path = PlayerSystem::coinCollectSound;
    return path;
}
const std::string& PutSound() {
    static const std::string path = PlayerSystem::coinPutSound;
    return path;
}
// Whole money of one step at `perSecond`: the fraction is cut.
int StepMoney(float perSecond) {
    // Computed in double and compared with INT_MAX before the cast, because converting an
    // out-of-range value to int is undefined. At 100 per second, a frame of 0.016 s yields 1.6,
    // cut to 1.
    const double v = static_cast<double>(perSecond) * engine::Time::deltaTime();
    return v >= INT_MAX ? INT_MAX : (v <= 0 ? 0 : static_cast<int>(v));
}
} // namespace

// Coins cross multiples of the denomination in the running total. A step of one denomination or
// more can ask for more coins than the stack shows or the carry limit leaves room for: it moves
// what there is, the rest of the total stays counted.
int PlayerSystem::PickUpMoney(int money, TroopMatrix& stack, int denomination) {
    if (stack.Count() == 0 || denomination <= 0) return 0;
    PlayerData& data = PlayerData::Instance();
    const int step = std::min(money, StepMoney(data.PlayerPickUpMoneySpeedOneMinute()));
    const int limit = StoreLimit();
    // Stops before the total is touched when not even one more coin fits under the limit.
    if (int64_t{data.curMoney} + denomination > limit) return 0;
    const int acc = changeMoneyNumOnce;
    const int64_t total = int64_t{acc} + std::max(step, 0);
    // Counts the multiples crossed in this step. With denomination 10 and a total of 27, adding 5
    // reaches 32 and moves one coin, while adding 2 reaches 29 and moves none.
    int n = static_cast<int>(total / denomination - acc / denomination);
    changeMoneyNumOnce = static_cast<int>(std::min<int64_t>(total, INT_MAX));
    // The coins due are cut to what the stack holds and what fits: with a limit of 100 and 85
    // carried, only one coin of 10 fits.
    n = std::min({n, stack.Count(), static_cast<int>((int64_t{limit} - data.curMoney) / denomination)});
    // Coins aim at the pile's parent, because the pile itself is replaced whenever its number
    // changes. Without a pile they aim at the character.
    engine::GameObject* anchor = bucketPrefab && bucketPrefab->transform()->parent()
                                     ? bucketPrefab->transform()->parent()->gameObject()
                                     : charPrefab.get();
    for (int i = 0; i < n; ++i) {
        // The money counts as soon as the coin leaves the stack, not when it lands.
        OnChangeMoney(denomination);
        if (engine::GameObject* coin = stack.RemoveItem()) {
            coin->transform()->SetParent(nullptr, true); // flies free of a stack that may be hidden
            if (auto* flight = coin->GetComponent<MoneyModel>()) flight->Move(anchor);
        }
        MakePhoneVibra(0.01f);
        PlayCoinSound(CollectSound());
    }
    // Shown only when coins moved in this call and the sum is exactly at the limit.
    if (n > 0 && data.curMoney == limit) LoadEffectPrefab(maxEffectPath, false);
    return n * denomination;
}

int PlayerSystem::PutDownMoney(engine::GameObject* target) {
    PlayerData& data = PlayerData::Instance();
    const int d = data.denomination;
    // Less than one full coin cannot be paid; the remainder stays with the player.
    if (d <= 0 || data.curMoney < d) return 0;
    const int step = std::min(data.curMoney, StepMoney(data.PlayerPutDownMoneySpeedOneMinute()));
    const int acc = changeMoneyNumOnce;
    const int64_t total = int64_t{acc} + step;
    // Same crossing count as in PickUpMoney, held to the coins the player can cover: 25 carried in
    // tens allows at most two.
    const int n = std::min(static_cast<int>(total / d - acc / d), data.curMoney / d);
    changeMoneyNumOnce = static_cast<int>(std::min<int64_t>(total, INT_MAX));
    engine::GameObject* anchor = bucketPrefab && bucketPrefab->transform()->parent()
                                     ? bucketPrefab->transform()->parent()->gameObject()
                                     : charPrefab.get();
    // Read once before the loop, so all coins of this step start from the same place.
    const glm::vec3 from = anchor ? anchor->transform()->position() : glm::vec3(0);
    for (int i = 0; i < n; ++i) {
        OnChangeMoney(-d);
        // The payment has already been made, so it stands even if no coin object can be had.
        if (engine::GameObject* coin = CoinPool::Instance().Take(nullptr)) {
            // Must come before Move, which reads the coin's position to shape the arc.
            coin->transform()->SetPosition(from);
            if (auto* flight = coin->GetComponent<MoneyModel>()) flight->Move(target);
        }
        MakePhoneVibra(0.01f);
        PlayCoinSound(PutSound());
    }
    // The money has left the player by now, so the caller has to credit exactly this amount to
    // whatever is being paid for.
    return n * d;
}
