/*
 * Keeps a list of named calls with the engine time of each; every handler goes through Note, so a
 * test can compare order and timing afterwards.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

// Receives animation and timeline events by name and notes when each came.
class Recorder : public engine::Behaviour {
public:
    int level = 0;
    struct Call {
        std::string what;
        float time;
    };
    std::vector<Call> calls;
    std::function<void(const std::string&)> then; // runs after each call is noted

    void Note(const std::string& what) {
        calls.push_back({what, engine::Time::time()});
        // Calling an empty std::function throws, so it is tested first. The push comes before it,
        // so a hook already finds its own call in the list.
        if (then) then(what);
    }
    void Say(std::string text) { Note(text); }
    void GoUp0() { Note("GoUp0"); }
    void Win() { Note("Win"); }
    void Tick() { Note("Tick"); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& c : calls) out.push_back(c.what);
        return out;
    }

    POPTOWN_COMPONENT(Recorder, engine::Behaviour, level, Say, GoUp0, Win, Tick)
};
