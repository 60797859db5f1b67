#pragma once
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

    void Say(std::string text) { calls.push_back({text, engine::Time::time()}); }
    void GoUp0() { calls.push_back({"GoUp0", engine::Time::time()}); }
    void Win() { calls.push_back({"Win", engine::Time::time()}); }
    void Tick() { calls.push_back({"Tick", engine::Time::time()}); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& c : calls) out.push_back(c.what);
        return out;
    }

    POPTOWN_COMPONENT(Recorder, engine::Behaviour, level, Say, GoUp0, Win, Tick)
};
