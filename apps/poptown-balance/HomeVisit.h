#pragma once
#include <string>

// What a simulated player does in the home between two runner levels. The balance run calls Begin
// once the home is shown, then Step before every frame until it says the visit is over; it reads
// what the visit earned and spent from the game's own records, so a visit only has to act.
class HomeVisit {
public:
    // How a player spends: everything it can afford, cheapest first, or only on buildings.
    enum class Spending { GREEDY, BUILDINGS_ONLY };

    virtual ~HomeVisit() = default;
    virtual void Begin(Spending spending) = 0;
    // True when the player has done what it came for; the runner bot then takes it to the next level.
    virtual bool Step() = 0;
    // What the visit bought, for the report ("building 4; ability 1 lv 3; skin 2").
    virtual std::string Purchases() const = 0;
};
