/*
 * Converts the score into coins on the machine's stack over a timed routine, then lets the player
 * collect them. The routine fixes the amount per tick at the start, and each tick takes score,
 * adds the same amount to the machine's money and stacks coins for it. When the score is gone the
 * wall drops, which opens collection, and guides that were due are shown.
 */
#include "game/player/CoinPool.h"
#include "game/home/PopcornMachine.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/save/PlayerData.h"
#include "game/services/AudioMgr.h"

void PopcornMachine::Start() {
    if (wall && !converted_) wall->SetActive(true);
}

void PopcornMachine::StartChangeMoney() { StartCoroutine(ExChangePopcorn()); }

engine::Routine PopcornMachine::ExChangePopcorn() {
    converting_ = true;
    PlayerSystem& player = PlayerSystem::Instance();
    using G = PlayerSystem::EGUIDETYPE;
    std::vector<int> wanted{static_cast<int>(G::HOMEGUIDE), static_cast<int>(G::PICKMONEY)};
    if (PlayerData::Instance().nMaxLevelID > 3) wanted.push_back(static_cast<int>(G::ABILITYLEVELUP));
    // The guides are looked up once, here: with none due the player gets control at once,
    // otherwise the same list is opened after the last tick.
    const std::vector<int> guides = player.CheckGuide(wanted);
    if (guides.empty()) player.canControl = true;
    const int d = PlayerData::Instance().denomination;
    // A score of 1000 with a gain time of 2 and an interval of 0.1 gives 50 per tick.
    const float perTick = static_cast<float>(ScoreSystem::Instance().curScore()) / gainTime * makeMoneyInterval;
    // The upper limit is tested before the cast, since converting a float outside the int range is
    // undefined. The lower limit of one denomination lets every tick make at least one coin while
    // the score covers it.
    const int percecond = std::max(perTick >= 2147483647.0f ? 2147483647 : static_cast<int>(perTick), d);
    if (auto* audio = AudioMgr::Instance.get()) audio->PlaySoundEffectOnce(convertSound, 1, false);
    player.MakePhoneVibra(0.5f);
    while (Tick(percecond, guides)) co_await engine::WaitForSeconds{makeMoneyInterval};
    converting_ = false;
}

bool PopcornMachine::Tick(int percecond, const std::vector<int>& guides) {
    ScoreSystem& score = ScoreSystem::Instance();
    const int s = score.curScore();
    const int d = PlayerData::Instance().denomination;
    if (s <= 0 || d <= 0) {
        converted_ = true;
        if (wall) wall->SetActive(false);
        PlayerSystem& player = PlayerSystem::Instance();
        player.CheckMoneyChangeBucket();
        if (!guides.empty()) player.OpenGuide(guides);
        return false;
    }
    // A rest of 7 with a denomination of 10 cannot make a coin; the wall comes down on a later
    // tick, once the score reads 0.
    if (s < d) {
        score.DoSubstract(s); // less than a coin: dropped
        return true;
    }
    // Only whole coins are moved: with 50 per tick and a denomination of 20, k is 2, so 40 leaves
    // the score and 10 waits for later ticks.
    const int k = std::min(s, percecond) / d;
    score.DoSubstract(k * d);
    moneyNumInMachine += k * d;
    for (int i = 0; i < k; ++i) {
        engine::GameObject* coin = CoinPool::Instance().Take(makeMoneyArea ? makeMoneyArea->transform() : transform());
        if (coin && troopMatrix) troopMatrix->AddItem(coin, true);
    }
    return true;
}

void PopcornMachine::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || !troopMatrix) return;
    // While the wall stands, nothing is paid out, even if the player is already in the trigger.
    if (wall && wall->activeSelf()) return;
    moneyNumInMachine -=
        PlayerSystem::Instance().PickUpMoney(moneyNumInMachine, *troopMatrix, PlayerData::Instance().denomination);
}

void PopcornMachine::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    PlayerSystem& player = PlayerSystem::Instance();
    player.changeMoneyNumOnce = 0;
    const int areaUnlock = static_cast<int>(PlayerSystem::EGUIDETYPE::AREAUNLOCK);
    if (PlayerData::Instance().curMoney > 0 && !player.CheckGuide({areaUnlock}).empty()) player.OpenGuide({areaUnlock});
}

POPTOWN_REFLECT(PopcornMachine)
