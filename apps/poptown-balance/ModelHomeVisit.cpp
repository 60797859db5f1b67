/*
 * Plays a home visit by calling the game's models directly. Begin turns the carried popcorn and
 * the buildings' stores into coins, then each Step makes one purchase through BuyCheapest and ends
 * the visit when nothing affordable is left. The money itself lives in the game's singletons; the
 * visit keeps only the spending rule and a log of purchases, both set afresh by Begin, so Begin
 * has to come before Step.
 */
#include "ModelHomeVisit.h"

#include <climits>
#include <functional>

#include "game/home/BuildingData.h"
#include "game/home/BuildingSystem.h"
#include "game/home/SkinData.h"
#include "game/home/SkinSystem.h"
#include "game/player/PlayerSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/save/AbilityModel.h"
#include "game/save/PlayerData.h"
#include "game/tables/CSVAbilityLevel.h"
#include "game/tables/CSVBuildingUnlock.h"
#include "game/tables/CSVSkinConfig.h"

void ModelHomeVisit::Begin(Spending spending) {
    spending_ = spending;
    purchases_.clear();
    auto& player = PlayerSystem::Instance();
    // The popcorn machine: one coin per gram carried.
    if (const int popcorn = ScoreSystem::Instance().curScore(); popcorn > 0) {
        // The score loses exactly what the player gains, so the same popcorn cannot be paid out
        // again on the next visit.
        ScoreSystem::Instance().DoSubstract(popcorn);
        player.OnChangeMoney(popcorn);
    }
    // The producers: each unlocked building's store.
    auto& buildings = BuildingSystem::Instance();
    for (int id : buildings.order()) {
        BuildingData* b = buildings.GetBuildingData(id);
        if (!b || !b->isUnlock()) continue;
        // Called before the store is read, so that any income it credits is part of the amount
        // collected below.
        b->CheckGainMoney();
        if (const int stored = b->CurStoredMoney(); stored > 0) {
            b->ChangeCurStoredMoney(-stored);
            player.OnChangeMoney(stored);
        }
    }
}

bool ModelHomeVisit::Step() {
    // One purchase a frame, so that a visit's spending takes a few frames as it would on the pads.
    return !BuyCheapest();
}

// Scans every candidate and keeps the lowest cost with a closure that would pay for it; nothing is
// spent until the scan is over. The comparison is strict, so on equal costs the earlier candidate
// wins: buildings, then abilities, then skins.
bool ModelHomeVisit::BuyCheapest() {
    auto& player = PlayerSystem::Instance();
    const int money = PlayerData::Instance().curMoney;
    int best = INT_MAX;
    std::function<void()> buy;
    std::string what;
    auto& buildings = BuildingSystem::Instance();
    for (const auto& row : CSVBuildingUnlock::Instance().Items()) {
        BuildingData* b = buildings.GetBuildingData(row.nID);
        if (!b || b->isUnlock() || !buildings.CheckRelativeIDList(row.listID) || row.nADCount > 0) continue;
        if (!BuildingSystem::CheckNumberMeetRequire(PlayerData::Instance().nMaxLevelID - 1, row.nUnlockLevelID)) continue;
        // Only the remainder is due: a target of 500 with 200 already paid in costs 300.
        const int cost = row.nTargetMoney - b->curMoneyForUnlock;
        if (cost <= money && cost < best) {
            best = cost;
            what = "building " + std::to_string(row.nID);
            buy = [b, cost, &buildings, &player] {
                // The payment is booked on the building and taken from the player before the
                // unlock check runs.
                b->ChangeUnlockMoney(cost);
                player.OnChangeMoney(-cost);
                buildings.CheckBuildingUnlock(b->Id);
            };
        }
    }
    if (spending_ == Spending::GREEDY) {
        for (int kind = 1; kind <= 5; ++kind) {
            AbilityModel& a = PlayerData::Instance().GetPlayerAbility(kind);
            if (a.isMax()) continue;
            const int cost = a.targetMoney() - a.curMoney();
            if (cost > 0 && cost <= money && cost < best) {
                best = cost;
                // The text is made during the scan, before paying, so level 2 is logged as "lv 3",
                // the level being bought.
                what = "ability " + std::to_string(kind) + " lv " + std::to_string(a.level() + 1);
                buy = [&a, cost, &player] {
                    player.OnChangeMoney(-cost);
                    a.OnChangeCurMoney(cost);
                    a.SaveFileInfo();
                    // The current item is read after the payment, as the payment left it; without
                    // one the id passed is 0.
                    PlayerData::Instance().AbilityLevelChange(a.curItem() ? a.curItem()->nID : 0);
                };
            }
        }
        auto& skins = SkinSystem::Instance();
        for (const auto& row : CSVSkinConfig::Instance().Items()) {
            SkinData* s = skins.GetSkinData(row.nID);
            if (!s || s->isUnlock() || s->type != SkinData::ESKINUNLOCKTYPE::MONEY) continue;
            const int cost = row.nCost - s->CurCount();
            if (cost <= money && cost < best) {
                best = cost;
                what = "skin " + std::to_string(row.nID);
                buy = [s, cost, &skins, &player] {
                    player.OnChangeMoney(-cost);
                    s->CountChange(cost);
                    skins.SaveSkinData(s->id);
                    skins.OnChangeSkin(s->id); // a bought skin is worn
                };
            }
        }
    }
    // An empty closure means no candidate was affordable, which Step reports as the end of the
    // visit.
    if (!buy) return false;
    buy();
    purchases_ += (purchases_.empty() ? "" : "; ") + what;
    return true;
}
