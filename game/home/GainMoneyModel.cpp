/*
 * Settles a store of income on demand: no amount grows between calls; each calculation adds the
 * seconds since the last stamp times the speed, then moves the stamp to now. Changing the amount
 * settles first, so income earned up to that moment is counted before the change.
 */
#include "game/home/GainMoneyModel.h"

#include <algorithm>
#include <limits>

#include "engine/core/SaturatingMath.h"
#include "game/core/TimeManager.h"

GainMoneyModel::GainMoneyModel(int maxMoney_, int curMoney, int gainSpeed, int64_t lastTimestamp, bool active_)
    : maxMoney(maxMoney_), lastOpTimestamp(lastTimestamp), nGainSpeed(gainSpeed), active(active_), _curMoney(curMoney) {}

int64_t GainMoneyModel::Now() {
    return static_cast<int64_t>(TimeManager::Instance().GetCurrentTimestamp().count());
}

void GainMoneyModel::CalCurMoney() {
    const int64_t now = Now();
    if (active) {
        // Clamping the elapsed time keeps the product inside 64 bits whatever the clock says.
        const int64_t elapsed =
            std::clamp<int64_t>(engine::SaturatingSub(now, lastOpTimestamp), -(int64_t(1) << 31), int64_t(1) << 31);
        int64_t money = int64_t(_curMoney) + elapsed * int64_t(nGainSpeed);
        // With 90 stored, a speed of 2, 10 seconds and a cap of 100, the sum of 110 becomes 100.
        money = std::min<int64_t>(money, maxMoney);
        money = std::max<int64_t>(money, 0);
        _curMoney = static_cast<int>(money);
    }
    lastOpTimestamp = now;
}

void GainMoneyModel::ActiveGainMoney() {
    active = true;
    // Seconds spent inactive earn nothing, because counting starts here.
    lastOpTimestamp = Now();
}

void GainMoneyModel::ChangeCurMoney(int count) {
    CalCurMoney();
    const int64_t money = std::max<int64_t>(0, int64_t(_curMoney) + count);
    _curMoney = static_cast<int>(std::min<int64_t>(money, std::numeric_limits<int>::max()));
}
