/*
 * Queues the touches that code asks for and hands them over, in call order, at the next Poll.
 */
#include "engine/input/TouchBot.h"

namespace engine {

void TouchBot::Down(const glm::vec2& position, int finger) { queued_.push_back({TouchEvent::Kind::Down, finger, position}); }
void TouchBot::Move(const glm::vec2& position, int finger) { queued_.push_back({TouchEvent::Kind::Move, finger, position}); }
void TouchBot::Up(const glm::vec2& position, int finger) { queued_.push_back({TouchEvent::Kind::Up, finger, position}); }
// The position stays at zero: a cancel carries no place of its own.
void TouchBot::Cancel(int finger) { queued_.push_back({TouchEvent::Kind::Cancel, finger, {}}); }
void TouchBot::Tap(const glm::vec2& position, int finger) {
    Down(position, finger);
    Up(position, finger);
}

void TouchBot::Poll(std::vector<TouchEvent>& out) {
    out.insert(out.end(), queued_.begin(), queued_.end());
    // Emptied so that each event is delivered once.
    queued_.clear();
}

} // namespace engine
