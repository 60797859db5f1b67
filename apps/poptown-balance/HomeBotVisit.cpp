/*
 * Lets the home bot play the visit: Begin sets its buying switches, and Step drives it until its
 * onVisitDone callback stores the report and ends the visit.
 */
#include "HomeBotVisit.h"

HomeBotVisit::HomeBotVisit(std::shared_ptr<engine::TouchBot> touch, uint64_t seed) : bot_(std::move(touch), seed) {
    bot_.onVisitDone = [this](const HomeBot::VisitReport& r) {
        report_ = r;
        done_ = true;
    };
}

void HomeBotVisit::Begin(Spending spending) {
    const bool greedy = spending == Spending::GREEDY;
    bot_.buyAbilities = greedy;
    bot_.buySkins = greedy;
    done_ = false;
}

bool HomeBotVisit::Step() {
    if (!done_) bot_.Step();
    return done_;
}
