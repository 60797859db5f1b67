#pragma once
#include <vector>

#include "engine/input/TouchFeeder.h"

namespace engine {

// Touches made by code (bots, tests, the desktop pointer): what is asked shows from the next frame.
class TouchBot final : public TouchFeeder {
public:
    void Down(const glm::vec2& position, int finger = 0);
    void Move(const glm::vec2& position, int finger = 0);
    void Up(const glm::vec2& position, int finger = 0);
    void Cancel(int finger = 0);
    // Down and up at one spot: Began in the next frame, Ended in the one after.
    void Tap(const glm::vec2& position, int finger = 0);

    void Poll(std::vector<TouchEvent>& out) override;

private:
    std::vector<TouchEvent> queued_;
};

} // namespace engine
