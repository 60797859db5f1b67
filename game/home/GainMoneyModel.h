#pragma once
#include <cstdint>

// A building's income store: grows at nGainSpeed per second of wall-clock time, up to maxMoney.
class GainMoneyModel {
public:
    int maxMoney = 0;
    // Whole seconds of the time stamp at the last calculation (64-bit: stays right after 2038).
    int64_t lastOpTimestamp = 0;
    int nGainSpeed = 0;
    bool active = false;

    GainMoneyModel(int maxMoney, int curMoney, int gainSpeed, int64_t lastTimestamp, bool active);

    int CurMoney() const { return _curMoney; }
    int64_t lastTimestamp() const { return lastOpTimestamp; }

    // Brings the store up to date; a clock set back lowers it, never below 0.
    void CalCurMoney();
    void ActiveGainMoney();
    // Up to date, then adds `count` (negative when collected), not below 0 and not limited above.
    void ChangeCurMoney(int count);

    static int64_t Now();

private:
    int _curMoney = 0;
};
