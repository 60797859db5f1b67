#pragma once
#include <cstdint>
#include <memory>

#include "HomeVisit.h"
#include "game/bots/HomeBot.h"

// A home visit played by the home bot through the joystick and the windows' buttons, on the same
// touches as the runner bot: the real machine converts the popcorn, the real pads take the money.
class HomeBotVisit : public HomeVisit {
public:
    HomeBotVisit(std::shared_ptr<engine::TouchBot> touch, uint64_t seed);
    void Begin(Spending spending) override;
    bool Step() override;
    const HomeBot::VisitReport& lastReport() const { return report_; }

private:
    HomeBot bot_;
    bool done_ = false;
    HomeBot::VisitReport report_;
};
