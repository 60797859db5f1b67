#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace engine {

// What a finger did, as a source of touches reports it (reference-screen pixels).
struct TouchEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    int finger = 0;
    glm::vec2 position{0.0f};
};

// A source of touches (pointer, script, bot); Input polls every source once per frame.
class TouchFeeder {
public:
    virtual ~TouchFeeder() = default;
    // Appends what happened since the last poll, in order.
    virtual void Poll(std::vector<TouchEvent>& out) = 0;
};

} // namespace engine
