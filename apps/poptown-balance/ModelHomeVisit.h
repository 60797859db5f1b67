#pragma once
#include <string>

#include "HomeVisit.h"

// A home visit through the home's own model operations, the ones its areas call: the popcorn
// brought home becomes coins, every building's stored income is collected, then the money goes into
// unlock areas, ability levels and money skins by the spending rule, the cheapest first.
class ModelHomeVisit : public HomeVisit {
public:
    void Begin(Spending spending) override;
    bool Step() override;
    std::string Purchases() const override { return purchases_; }

private:
    bool BuyCheapest();
    Spending spending_ = Spending::GREEDY;
    std::string purchases_;
};
