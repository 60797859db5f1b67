#pragma once

// What a simulated player does in the home between two runner levels. The balance run calls Begin
// when the home's arrival happens, then Step before every frame until it says the visit is over; it
// reads what the visit earned and spent from the game's own records, so a visit only has to act.
class HomeVisit {
public:
    // How a player spends: on everything it can afford, or only on buildings.
    enum class Spending { GREEDY, BUILDINGS_ONLY };

    virtual ~HomeVisit() = default;
    virtual void Begin(Spending spending) = 0;
    // True once the player has left the home (the runner scene is loading).
    virtual bool Step() = 0;
};
