#pragma once
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

// The in-game debug console: a Dear ImGui window over the game with the log ring buffer,
// a filter and a copy button. Needs the desktop window's GL context.
class DebugConsole {
public:
    DebugConsole() = default;
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    bool Init(SDL_Window* window, void* glContext);
    // True when the console used the event (typing in its filter box, scrolling its list).
    bool ProcessEvent(const SDL_Event& e);
    void Draw();
    bool visible = true;
    // The lines the filter lets through, one per line, as the copy button copies them.
    std::string FilteredText() const;

private:
    bool ready_ = false;
    char filter_[128] = {};
};

} // namespace engine
